#include "engine/data/TypeInfo.h"

#include "engine/data/Registry.h"

namespace bh {

const TypeInfo* TypeInfo::base() const {
    return baseName_.empty() ? nullptr : detail::Registration::registry().find(baseName_);
}

bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base())
        if (t == &other) return true;
    return false;
}

Field& TypeInfo::addField(Field f) {
    indexed_ = false;
    fields_.push_back(std::move(f));
    return fields_.back();
}

void TypeInfo::index() const {
    // Built on first use rather than at registration: bases may register later than derived
    // types, as static initialisation order across files is not fixed.
    all_.clear();
    byName_.clear();
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t && chain.size() < 64; t = t->base()) chain.push_back(t);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const Field& f : (*it)->fields_) {
            // A derived type may register a field again under the same name; it wins.
            auto [pos, fresh] = byName_.emplace(f.name, &f);
            if (fresh) {
                all_.push_back(&f);
            } else {
                for (auto& p : all_)
                    if (p == pos->second) p = &f;
                pos->second = &f;
            }
        }
    indexed_ = true;
}

const std::vector<const Field*>& TypeInfo::fields() const {
    if (!indexed_ || detail::Registration::registry().generation() != indexGeneration_) {
        index();
        indexGeneration_ = detail::Registration::registry().generation();
    }
    return all_;
}

const Field* TypeInfo::findField(std::string_view name) const {
    fields();
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

}  // namespace bh

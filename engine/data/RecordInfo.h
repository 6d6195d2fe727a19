#pragma once
// A registered plain record (a struct held by value in component fields and lists), with its
// fields in registration order.
#include <deque>
#include <string>
#include <string_view>

#include "engine/data/Field.h"

namespace bh {

class RecordInfo {
  public:
    explicit RecordInfo(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    const std::deque<Field>& fields() const { return fields_; }
    const Field* findField(std::string_view name) const {
        for (const Field& f : fields_)
            if (f.name == name) return &f;
        return nullptr;
    }
    Field& addField(Field f) {
        fields_.push_back(std::move(f));
        return fields_.back();
    }

  private:
    std::string name_;
    std::deque<Field> fields_;
};

}  // namespace bh

#pragma once
// What a field setter needs besides the JSON value: the ids of the file being built (to resolve
// references) and a place to leave the reason for a rejected value.
#include <string>
#include <string_view>

#include "engine/data/IdTable.h"

namespace bh {

class ReadContext {
  public:
    /// A context without ids: reference values are rejected.
    ReadContext() = default;
    /// References resolve as `prefix + id` in `ids` (ids inside a template instance are local
    /// to it and carry the instance's prefix, e.g. "cooker1/").
    ReadContext(const IdTable* ids, std::string_view prefix) : ids_(ids), prefix_(prefix) {}

    /// Records why a value was rejected (the first reason wins) and returns false.
    bool fail(std::string message);
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    /// Where inside the field the failure is: "" for the field itself, "[2].count" inside a
    /// list of records.
    const std::string& errorPath() const { return errorPath_; }
    void clearError() {
        error_.clear();
        errorPath_.clear();
    }

    /// Finds the object or component named by `id`; fails with "dangling reference" otherwise.
    bool resolve(std::string_view id, IdTarget& out);
    /// As resolve, then narrows to the first component on the object that is a `typeName`.
    bool resolveComponent(std::string_view id, std::string_view typeName, IdTarget& out);

    // Element path inside a field, kept for error messages.
    size_t mark() const { return where_.size(); }
    void pushIndex(size_t i);
    void pushField(std::string_view name);
    void popTo(size_t mark) { where_.resize(mark); }

  private:
    const IdTable* ids_ = nullptr;
    std::string prefix_;
    std::string key_;  // reused buffer for prefix + id
    std::string where_;
    std::string error_;
    std::string errorPath_;
};

}  // namespace bh

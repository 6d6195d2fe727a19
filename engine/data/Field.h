#pragma once
// One registered field of a component type or record type: its name, what it holds, and how to
// read it from JSON, write it to JSON and copy it between two instances.
#include <functional>
#include <string>

#include "engine/data/FieldKind.h"
#include "engine/data/Json.h"

namespace bh {

class ReadContext;
class WriteContext;
class CopyContext;

/// `owner` is the instance the field belongs to: for component types the Component* (passed as
/// void*), for records a pointer to the record itself.
struct Field {
    std::string name;
    FieldKind kind = FieldKind::Int;
    /// Readable type, e.g. "int", "list<RawMaterial>", "Ref<ProductReciever_Base>".
    std::string typeName;
    std::function<Json(const void* owner, WriteContext&)> get;
    /// False on a bad value; the context then holds the reason.
    std::function<bool(void* owner, const Json& value, ReadContext&)> set;
    std::function<void(void* dst, const void* src, CopyContext&)> copy;
};

}  // namespace bh

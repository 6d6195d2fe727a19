/*
 * Turns a path of JSON keys and list indices into a text naming an object, component and field.
 * The walk starts at the document's root for a template, or at an entry of "objects" for a scene,
 * and goes down through "children" until a component, an override or a plain field ends it.
 * Lookups that miss give null instead of failing, so a path reaching past the part of the document
 * that was read still yields a shorter or plainer description.
 */
#include "engine/data/FilePlace.h"

#include <charconv>

namespace bh {

namespace {

/// The child of `j` that `token` names (a key, or a list index), or null.
const Json* child(const Json* j, const std::string& token) {
    // Taking null lets lookups be chained, with a single check on the last result.
    if (!j) return nullptr;
    if (j->is_object()) {
        auto it = j->find(token);
        return it == j->end() ? nullptr : &*it;
    }
    if (j->is_array()) {
        size_t i = 0;
        auto r = std::from_chars(token.data(), token.data() + token.size(), i);
        // The whole token must be a number inside the list: "2x" stops before its end and "3" is
        // past a list of three, so both give null.
        if (r.ec != std::errc() || r.ptr != token.data() + token.size() || i >= j->size())
            return nullptr;
        return &(*j)[i];
    }
    return nullptr;
}

/// The name the loader gives an object node: its "name", else its template's last segment.
std::string nodeName(const Json& node) {
    if (!node.is_object()) return "GameObject";
    if (auto n = node.find("name"); n != node.end() && n->is_string()) return n->get<std::string>();
    if (auto t = node.find("template"); t != node.end() && t->is_string()) {
        const std::string& s = t->get_ref<const std::string&>();
        size_t slash = s.rfind('/');
        return slash == std::string::npos ? s : s.substr(slash + 1);
    }
    return "GameObject";
}

/// The object path segment of `list[index]`: "Name", or "Name#2" for the second of that name.
std::string segment(const Json& list, size_t index) {
    // Only earlier siblings are counted: in Box, Tray, Box the entry at index 2 becomes "Box#2"
    // and the one at index 0 stays "Box".
    std::string name = nodeName(list[index]);
    int same = 1;
    for (size_t i = 0; i < index; ++i)
        if (nodeName(list[i]) == name) ++same;
    return same == 1 ? name : name + "#" + std::to_string(same);
}

/// "key[2].other" from the tokens from `from` on, walking `j` to tell keys from indices.
std::string fieldPath(const Json* j, const std::vector<std::string>& path, size_t from) {
    std::string out;
    for (size_t i = from; i < path.size(); ++i) {
        // Here j is still the container of path[i], so the last value itself need not exist. For
        // steps, 2, time the text grows from "steps" to "steps[2]" to "steps[2].time". After a
        // failed lookup j is null and further tokens are joined with dots.
        if (j && j->is_array())
            out += "[" + path[i] + "]";
        else
            out += (out.empty() ? "" : ".") + path[i];
        j = child(j, path[i]);
    }
    return out;
}

bool isIndex(const std::string& token) {
    return !token.empty() && token.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

std::string FilePlace::describe(const Json& doc, const std::vector<std::string>& path,
                                std::string_view templateName) {
    const Json* list = nullptr;  // the list holding the current object node
    size_t index = 0;
    size_t i = 0;
    std::string object;
    const Json* node = nullptr;
    // A template path is relative to the root object, so i stays 0; a scene path spends its first
    // two tokens on "objects" and the index.
    if (!templateName.empty()) {
        node = &doc;
        object = nodeName(doc);
        // An unnamed template root takes the template's name (its last path segment).
        if (doc.is_object() && !doc.contains("name") && !doc.contains("template"))
            object = std::string(templateName.substr(templateName.rfind('/') + 1));
    } else {
        const Json* objects = child(&doc, "objects");
        // The digit check and the lookup both come before std::stoul, which would throw on a token
        // that is no number or is too large.
        if (path.size() < 2 || path[0] != "objects" || !objects || !objects->is_array() ||
            !isIndex(path[1]) || !child(objects, path[1]))
            return "top level";
        list = objects;
        index = std::stoul(path[1]);
        node = &(*list)[index];
        object = segment(*list, index);
        i = 2;
    }
    std::string component, field;
    // A pass either goes down one child, using up two tokens, or leaves the loop.
    while (i < path.size()) {
        const std::string& key = path[i];
        if (key == "children" && i + 1 < path.size()) {
            const Json* kids = child(node, "children");
            const Json* kid = child(kids, path[i + 1]);
            if (!kid || !kids->is_array()) break;
            index = std::stoul(path[i + 1]);
            object += "/" + segment(*kids, index);
            node = kid;
            i += 2;
            continue;
        }
        if (key == "components" && i + 1 < path.size()) {
            const Json* c = child(child(node, "components"), path[i + 1]);
            if (const Json* t = child(c, "type"); t && t->is_string())
                component = t->get<std::string>();
            // With components, 0, fields, speed the field is "speed"; for a key beside "fields",
            // that key is the field.
            if (i + 3 < path.size() && path[i + 2] == "fields")
                field = fieldPath(child(c, "fields"), path, i + 3);
            else if (i + 2 < path.size())
                field = path[i + 2];
            break;
        }
        if (key == "overrides" && i + 1 < path.size()) {
            // The override's key is appended as it stands, without looking up the object it names.
            object += "/" + path[i + 1];
            const Json* target = child(child(node, "overrides"), path[i + 1]);
            if (i + 2 < path.size()) {
                const Json* value = child(target, path[i + 2]);
                // An object with more tokens below it is taken as a component and its fields.
                // Anything else belongs to the target object, so position, 1 over a list reads
                // "position[1]".
                if (value && value->is_object() && i + 3 < path.size()) {
                    component = path[i + 2];
                    field = fieldPath(value, path, i + 3);
                } else {
                    field = fieldPath(target, path, i + 2);
                }
            }
            break;
        }
        // A "children" or "components" that is the last token also ends here, as a plain field.
        field = fieldPath(node, path, i);
        break;
    }
    std::string out = "object \"" + object + "\"";
    if (!component.empty()) out += ", component \"" + component + "\"";
    if (!field.empty()) out += ", field \"" + field + "\"";
    return out;
}

}  // namespace bh

/*
 * Hands the static calls to the PrefStore of the context that is current at that moment; nothing
 * is kept here. Two calls made under different contexts therefore reach different stores, and the
 * values, the bound folder and the dirty mark all belong to the context.
 */
#include "engine/platform/PlayerPrefs.h"

#include "engine/core/Context.h"

namespace bh {

namespace {
// Not to be cached in a static: the reference is good for the current context only.
PrefStore& store() {
    return Context::current().prefs();
}
}  // namespace

void PlayerPrefs::open(const std::filesystem::path& folder) {
    store().open(folder);
}
void PlayerPrefs::close() {
    store().close();
}
bool PlayerPrefs::isOpen() {
    return store().isOpen();
}
const std::filesystem::path& PlayerPrefs::folder() {
    return store().folder();
}

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) {
    return store().GetInt(key, defaultValue);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return store().GetFloat(key, defaultValue);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return store().GetString(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, int32_t value) {
    store().SetInt(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    store().SetFloat(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    store().SetString(key, value);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return store().HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    store().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    store().DeleteAll();
}

bool PlayerPrefs::Save() {
    return store().Save();
}
bool PlayerPrefs::flushIfDirty() {
    return store().flushIfDirty();
}
bool PlayerPrefs::isDirty() {
    return store().isDirty();
}

std::vector<std::pair<std::string, PlayerPrefs::Value>> PlayerPrefs::entries() {
    return store().entries();
}
size_t PlayerPrefs::count() {
    return store().count();
}
bool PlayerPrefs::typeOf(std::string_view key, Type& out) {
    return store().typeOf(key, out);
}
// A fixed name per type, so this one needs no current context.
std::string_view PlayerPrefs::typeName(Type type) {
    return PrefStore::typeName(type);
}

}  // namespace bh

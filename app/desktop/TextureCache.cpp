/*
 * Keeps one GL texture per run-time picture, keyed by the picture's address, and hands out its
 * name as an ImTextureID. get() creates and refreshes the copy, while collect() and the destructor
 * delete it, so all three need the GL context current. The weak pointer in each entry tells a
 * living picture from a reused address.
 */
#include "app/desktop/TextureCache.h"

namespace app::desktop {

TextureCache::~TextureCache() {
    for (auto& [key, e] : entries_)
        if (e.id) glDeleteTextures(1, &e.id);
}

ImTextureID TextureCache::get(const std::shared_ptr<bh::Texture2D>& t) {
    Entry& e = entries_[t.get()];
    // The same address can come back for a new texture after the old one went.
    if (e.id && e.source.expired()) e.version = ~0ull;
    e.source = t;
    if (!e.id) {
        glGenTextures(1, &e.id);
        glBindTexture(GL_TEXTURE_2D, e.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        e.version = ~0ull;
    }
    // A buffer that is not exactly width * height * 4 bytes is skipped and the old version kept,
    // so the next get() tries again.
    if (e.version != t->version &&
        t->rgba.size() == static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4) {
        glBindTexture(GL_TEXTURE_2D, e.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // Storage is allocated again only when the size changes; a new entry has size 0 x 0.
        if (e.width == t->width && e.height == t->height)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width, t->height, GL_RGBA, GL_UNSIGNED_BYTE,
                            t->rgba.data());
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, t->rgba.data());
        e.width = t->width;
        e.height = t->height;
        e.version = t->version;
    }
    return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(e.id));
}

void TextureCache::collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace app::desktop

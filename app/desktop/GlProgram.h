#pragma once
// A linked GLSL program; compile errors come back as text.
#include <epoxy/gl.h>

#include <string>

namespace app::desktop {

class GlProgram {
  public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    /// Compiles and links; on failure returns false with the driver's log in `error`.
    bool build(const char* vertexSource, const char* fragmentSource, std::string& error);
    GLuint id() const { return id_; }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    void use() const { glUseProgram(id_); }

  private:
    GLuint id_ = 0;
};

}  // namespace app::desktop

#pragma once
#include <string>
#include <string_view>

#include <epoxy/gl.h>

namespace eng {

// Shaders are written in the GLSL ES 3.00 subset; only the first lines differ between desktop GL 3.3
// core and GLES 3.0, so a phone or web port swaps this header and nothing else.
std::string ShaderHeader(bool gles);

// A linked program; 0 and `error` set when compiling or linking failed.
GLuint BuildProgram(std::string_view vertexBody, std::string_view fragmentBody, std::string& error,
                    bool gles = false);

// RAII owner of a GL program.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram() { Reset(); }
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool Build(std::string_view vs, std::string_view fs, std::string& error);
    void Reset();
    GLuint id() const { return id_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

private:
    GLuint id_ = 0;
};

}  // namespace eng

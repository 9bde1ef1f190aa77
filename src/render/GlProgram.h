#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <epoxy/gl.h>

namespace eng {

// Shaders are written in the GLSL ES 3.00 subset; only the first lines differ between desktop GL 3.3
// core and GLES 3.0, so a phone or web port swaps this header and nothing else.
std::string ShaderHeader(bool gles);

// Where linked programs are kept between runs, as the driver's own binaries. A program the driver takes
// back from there is not compiled at all, which spares the start its time and the driver's shader
// compiler, whose built-in function library alone is several megabytes kept for the whole run. An
// entry holds the driver's name and the sources it was made from, so another driver or a changed shader
// finds no match; one the driver refuses (an update) is compiled afresh and written anew. Either
// function may be empty, and a store that fails costs only the compile.
struct ProgramStore {
    std::function<std::optional<std::string>(const std::string& name)> read;
    std::function<void(const std::string& name, std::string bytes)> write;
};
// The store for programs built from now on (for the context current on this thread); `driver` names the
// driver and its version. An empty store keeps nothing.
void SetProgramStore(ProgramStore store, std::string driver);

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

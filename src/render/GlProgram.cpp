#include "render/GlProgram.h"

#include <vector>

namespace eng {

namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint len = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &len);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> buf(static_cast<size_t>(std::max(len, 1)));
    if (program)
        glGetProgramInfoLog(object, len, nullptr, buf.data());
    else
        glGetShaderInfoLog(object, len, nullptr, buf.data());
    return std::string(buf.data());
}

GLuint Compile(GLenum type, const std::string& src, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader does not compile: " + InfoLog(s, false);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

std::string ShaderHeader(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n"
                : "#version 330 core\n";
}

GLuint BuildProgram(std::string_view vertexBody, std::string_view fragmentBody, std::string& error,
                    bool gles) {
    std::string header = ShaderHeader(gles);
    GLuint vs = Compile(GL_VERTEX_SHADER, header + std::string(vertexBody), error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header + std::string(fragmentBody), error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    glLinkProgram(prog);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "shader program does not link: " + InfoLog(prog, true);
        glDeleteProgram(prog);
        return 0;
    }
    return prog;
}

bool GlProgram::Build(std::string_view vs, std::string_view fs, std::string& error) {
    Reset();
    id_ = BuildProgram(vs, fs, error);
    return id_ != 0;
}

void GlProgram::Reset() {
    if (id_) glDeleteProgram(id_);
    id_ = 0;
}

}  // namespace eng

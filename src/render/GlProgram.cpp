/*
 * Builds GL programs from a vertex and a fragment body, compiling when no stored binary fits.
 * BuildProgram puts the version header before both bodies, names an entry after the driver and
 * full sources, and tries the store; on a miss it compiles, links and hands the new binary over.
 * Store and driver name sit in one process-wide slot, so SetProgramStore has to run before the
 * builds that should use it.
 */
#include "render/GlProgram.h"

#include <cstring>
#include <vector>

namespace eng {

namespace {

struct StoreSlot {
    ProgramStore store;
    std::string driver;
};

// Made at first use, so a program built before SetProgramStore finds an empty store and is simply
// compiled.
StoreSlot& Store() {
    static StoreSlot slot;
    return slot;
}

// An entry: its magic, the binary's format, the lengths of the driver name and the two sources, then
// those three strings and the binary.
constexpr char kEntryMagic[4] = {'H', 'P', 'G', '1'};

// Written byte for byte: 4 + 4 + 3 * 4 = 20 bytes, in the machine's own byte order. A changed
// layout needs a new kEntryMagic, or old entries would be read into the wrong fields.
struct EntryHeader {
    char magic[4];
    uint32_t format;
    uint32_t driverBytes, vertexBytes, fragmentBytes;
};

std::string EntryName(const std::string& driver, const std::string& vs, const std::string& fs) {
    // The zero bytes keep the parts apart, so "ab" + "c" differs from "a" + "bc". The hash only
    // picks the name: LoadKept compares the full strings, so a collision costs a compile and does
    // not yield the wrong program.
    const size_t h = std::hash<std::string>{}(driver + '\0' + vs + '\0' + fs);
    char name[40];
    std::snprintf(name, sizeof name, "program-%016llx.bin", static_cast<unsigned long long>(h));
    return name;
}

bool CanKeepBinaries() {
    GLint formats = 0;
    // The query is made only where the context should know the enum; elsewhere formats stays 0. A
    // driver may also support the calls yet report no formats, which leaves nothing to store.
    if (epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_get_program_binary") ||
        epoxy_is_desktop_gl() == 0)
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

// The program kept for these sources, or 0.
GLuint LoadKept(const std::string& name, const std::string& vs, const std::string& fs) {
    const StoreSlot& slot = Store();
    if (!slot.store.read) return 0;
    const std::optional<std::string> file = slot.store.read(name);
    EntryHeader h{};
    if (!file || file->size() < sizeof h) return 0;
    std::memcpy(&h, file->data(), sizeof h);
    const size_t strings = size_t(h.driverBytes) + h.vertexBytes + h.fragmentBytes;
    // With strings of 10, 200 and 300 bytes after the 20-byte header, the file must be longer than
    // 530 bytes, so that some binary follows and no substr below starts past the end.
    if (std::memcmp(h.magic, kEntryMagic, 4) != 0 || file->size() - sizeof h <= strings) return 0;
    const std::string_view rest = std::string_view(*file).substr(sizeof h);
    if (rest.substr(0, h.driverBytes) != slot.driver || rest.substr(h.driverBytes, h.vertexBytes) != vs ||
        rest.substr(size_t(h.driverBytes) + h.vertexBytes, h.fragmentBytes) != fs)
        return 0;
    const std::string_view binary = rest.substr(strings);
    GLuint prog = glCreateProgram();
    glProgramBinary(prog, h.format, binary.data(), static_cast<GLsizei>(binary.size()));
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        glDeleteProgram(prog);
        return 0;
    }
    return prog;
}

void Keep(GLuint prog, const std::string& name, const std::string& vs, const std::string& fs) {
    const StoreSlot& slot = Store();
    GLint length = 0;
    glGetProgramiv(prog, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    EntryHeader h{};
    std::memcpy(h.magic, kEntryMagic, 4);
    h.driverBytes = static_cast<uint32_t>(slot.driver.size());
    h.vertexBytes = static_cast<uint32_t>(vs.size());
    h.fragmentBytes = static_cast<uint32_t>(fs.size());
    std::string binary(static_cast<size_t>(length), '\0');
    GLsizei got = 0;
    GLenum format = 0;
    glGetProgramBinary(prog, length, &got, &format, binary.data());
    if (got <= 0) return;
    // The entry has no length for the binary, since LoadKept takes all that follows the strings;
    // an unused tail must therefore be cut.
    binary.resize(static_cast<size_t>(got));
    h.format = format;
    std::string entry(reinterpret_cast<const char*>(&h), sizeof h);
    entry += slot.driver;
    entry += vs;
    entry += fs;
    entry += binary;
    slot.store.write(name, std::move(entry));
}

std::string InfoLog(GLuint object, bool program) {
    GLint len = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &len);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed byte, so an empty log still ends in a terminator.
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
    const std::string header = ShaderHeader(gles);
    const std::string vsSource = header + std::string(vertexBody),
                      fsSource = header + std::string(fragmentBody);
    const bool keeps = (Store().store.read || Store().store.write) && CanKeepBinaries();
    const std::string entry = keeps ? EntryName(Store().driver, vsSource, fsSource) : std::string();
    if (keeps)
        if (GLuint kept = LoadKept(entry, vsSource, fsSource)) return kept;
    GLuint vs = Compile(GL_VERTEX_SHADER, vsSource, error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fsSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint prog = glCreateProgram();
    // The hint takes effect at linking, so it has to come before glLinkProgram.
    if (keeps && Store().store.write) glProgramParameteri(prog, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    glLinkProgram(prog);
    // Attached shaders are only marked for deletion here; they go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "shader program does not link: " + InfoLog(prog, true);
        glDeleteProgram(prog);
        return 0;
    }
    if (keeps && Store().store.write) Keep(prog, entry, vsSource, fsSource);
    return prog;
}

void SetProgramStore(ProgramStore store, std::string driver) {
    Store() = {std::move(store), std::move(driver)};
}

bool GlProgram::Build(std::string_view vs, std::string_view fs, std::string& error) {
    // The old program goes first, so after a failed build the object holds 0, not the earlier
    // program.
    Reset();
    id_ = BuildProgram(vs, fs, error);
    return id_ != 0;
}

void GlProgram::Reset() {
    if (id_) glDeleteProgram(id_);
    id_ = 0;
}

}  // namespace eng

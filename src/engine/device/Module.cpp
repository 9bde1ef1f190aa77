/*
 * Finds a shared library by file name, loads it and looks up functions in it. The first folder
 * that holds the file decides: if that copy fails to load, the other folder is not tried. Failures
 * return null with the reason in `why`, which success leaves untouched.
 */
#include "engine/device/Module.h"

#include <filesystem>
#include <system_error>

#include <dlfcn.h>

namespace eng {

namespace {

void* Open(const std::filesystem::path& path, std::string& why) {
    // Never unloaded: threads and exit handlers of its libraries may run to the very end.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!module) {
        // dlerror also clears the stored message, so it is called once and its result kept.
        const char* err = dlerror();
        why = err ? err : "cannot be loaded";
    }
    return module;
}

}  // namespace

void* LoadProgramModule(const std::string& file, std::string& why) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path beside = self.parent_path() / file;
        if (std::filesystem::exists(beside, ec)) return Open(beside, why);
    }
#ifdef HOTEL_MODULE_DIR
    const std::filesystem::path built = std::filesystem::path(HOTEL_MODULE_DIR) / file;
    if (std::filesystem::exists(built, ec)) return Open(built, why);
#endif
    why = file + " is not beside the program";
    return nullptr;
}

void* ModuleFunction(void* module, const char* name, std::string& why) {
    void* fn = dlsym(module, name);
    if (!fn) why = std::string("the module has no ") + name;
    return fn;
}

}  // namespace eng

#pragma once
// Parts of the program kept in modules of their own (the window front end, the HTTP client) so that
// a run that does not need them does not load their libraries at start.
#include <string>

namespace eng {

// Loads the module `file` from the program's own folder (where it is installed), else from the folder
// the build puts modules in (test programs run from elsewhere). The module stays loaded until exit.
// Null with `why` set when neither has it or it cannot be loaded.
void* LoadProgramModule(const std::string& file, std::string& why);

// The function `name` of a module loaded by LoadProgramModule; null with `why` set when it has none.
void* ModuleFunction(void* module, const char* name, std::string& why);

}  // namespace eng

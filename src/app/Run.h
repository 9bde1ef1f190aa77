#pragma once
#include "app/Options.h"

namespace app {

// Runs the game with parsed options and returns the process exit code.
int Run(const Options& options);

}  // namespace app

#pragma once
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace testsupport {

struct ProcessResult {
    int exitCode = -1;  // -1 when the process did not exit normally
    std::string output;  // stdout and stderr together
};

// Runs a program directly (no shell) and collects its output.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& extraEnv = {});

std::string ReadAll(const std::string& path);

}  // namespace testsupport

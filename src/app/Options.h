#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct Options {
    bool help = false;
    bool headless = false;
    bool checkScene = false;
    bool frameTimes = false;  // print where the frames' time went at exit
    std::string dataDir;
    std::optional<uint32_t> seed;
    std::optional<double> quitAfter;  // game seconds
    float timeScale = 1.0f;
    std::string remoteConfig;
    std::string scriptFile;
    std::string screenshot;
    std::string cameraAt;
    std::optional<int> startScene;
    int width = 1280;
    int height = 720;
    bool offline = false;
    std::string logLevel = "info";
    std::vector<std::pair<std::string, std::string>> settings;  // --set key=value
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was fine
};

ParseResult ParseOptions(int argc, const char* const* argv);
std::string HelpText();

}  // namespace app

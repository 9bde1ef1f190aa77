// The game's entry point: parses the command line, prepares the data folder, logging, settings and
// preferences, then runs the frame loop headless or in a window.
#include <chrono>
#include <cstdio>
#include <string>

#include <spdlog/spdlog.h>

#include "app/Options.h"
#include "app/Run.h"

int main(int argc, char** argv) {
    app::ParseResult parsed = app::ParseOptions(argc, argv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "hotel: %s\n\n%s", parsed.error.c_str(), app::HelpText().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(app::HelpText().c_str(), stdout);
        return 0;
    }
    return app::Run(parsed.options);
}

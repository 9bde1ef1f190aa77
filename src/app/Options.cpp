/*
 * Turns the command line into an Options value in one pass from left to right, and supplies the
 * help text. The first fault ends the parse with a message in ParseResult::error; options read
 * before it stay filled in, so a caller must look at error before using them. Checks cover only
 * the text of a value: whether a file, scene or camera point exists shows later, when the run uses
 * it. An option given twice keeps its last value, except --set, whose entries add up.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace app {

namespace {

// Succeeds only if the whole string is one number that fits T. "12x" stops from_chars at the x, so
// p != e and it fails, although out already holds 12; callers therefore parse into a local and
// store it after the check. Empty text, a leading space or a leading + fail as well.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    const char* b = s.data();
    const char* e = s.data() + s.size();
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e;
}

}  // namespace

// Written by hand: the defaults named here repeat those in Options, and the exit codes those of
// the run, so a change there needs one here.
std::string HelpText() {
    return R"(Usage: hotel [options]

Runs the hotel game. Without --headless it opens a window on the hotel-choice screen.

General:
  --help                 Show this text and exit.
  --data-dir DIR         Folder for save files, preferences, settings and the log
                         (default: the per-user application data folder).
  --seed N               Seed for the game's random numbers (default: from the clock).
  --remote-config URL    Address of the remote configuration service (overrides the setting).
  --set KEY=VALUE        Override one entry of settings.json for this run (repeatable).
  --offline              Behave as if the device had no network.
  --scene N              Start in scene N (0 = hotel choice, 1 = hotel) instead of the hotel choice.
  --script FILE          Feed timed input from FILE (see docs/script.md).
  --log-level LEVEL      Console log level: trace, debug, info, warn, error, off (default: info).
  --check-scene          Load both scenes headless, verify their contents and exit (0 = ok).

Headless (no window, no audio device; fixed 1/60 s steps, as fast as the machine runs):
  --headless             Run without a window.
  --quit-after S         Exit after S seconds of game time.
  --time-scale X         Game time runs X times faster than frame time (default 1).
  --frame-times          At exit, print how long each part of the frame took on average.

Window:
  --width W --height H   Window size in pixels (default 1280x720).
  --screenshot FILE.png  Write the last frame to FILE.png at exit.
  --camera-at NAME       Place the main camera at the named camera point (e.g. cam_lobby).

Exit codes: 0 success, 1 start-up failure (data folder, display, scene), 2 bad command line,
3 script error, 4 unmet script expectation, 5 a save failed.
)";
}

ParseResult ParseOptions(int argc, const char* const* argv) {
    ParseResult r;
    Options& o = r.options;
    auto fail = [&](std::string msg) {
        r.error = std::move(msg);
        return r;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        std::string inlineValue;
        bool hasInline = false;
        if (a.rfind("--", 0) == 0) {
            auto eq = a.find('=');
            // Cuts at the first '=', so "--seed=5" becomes "--seed" and "5", and a URL with '=' in
            // its query stays whole.
            if (eq != std::string::npos && a != "--set") {
                inlineValue = a.substr(eq + 1);
                a = a.substr(0, eq);
                hasInline = true;
            }
        }
        // Prefers the inline value, else takes the next argument and moves i past it, so the main
        // loop does not read it as an option. An inline value may be empty, as in "--data-dir=",
        // and still returns true, hence the separate empty checks below.
        auto value = [&](std::string& out) -> bool {
            if (hasInline) {
                out = inlineValue;
                return true;
            }
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frame-times") {
            o.frameTimes = true;
        } else if (a == "--check-scene") {
            o.checkScene = true;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (a == "--seed") {
            uint32_t s = 0;
            if (!value(v) || !ParseNumber(v, s)) return fail("--seed needs a whole number from 0 to 4294967295");
            o.seed = s;
        } else if (a == "--quit-after") {
            double s = 0;
            // from_chars also reads "nan" and "inf". Written as !(s >= 0), the test refuses NaN,
            // which s < 0 would let through; isfinite refuses infinity.
            if (!value(v) || !ParseNumber(v, s) || !(s >= 0) || !std::isfinite(s))
                return fail("--quit-after needs a number of seconds (0 or more)");
            o.quitAfter = s;
        } else if (a == "--time-scale") {
            float s = 0;
            // Zero is refused too: game time would stand still and --quit-after would not be
            // reached.
            if (!value(v) || !ParseNumber(v, s) || !(s > 0) || !std::isfinite(s))
                return fail("--time-scale needs a number above 0");
            o.timeScale = s;
        } else if (a == "--remote-config") {
            // An empty address is let through; Run then leaves the configured one in force.
            if (!value(v)) return fail("--remote-config needs a URL");
            o.remoteConfig = v;
        } else if (a == "--script") {
            if (!value(v) || v.empty()) return fail("--script needs a file");
            o.scriptFile = v;
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
            o.screenshot = v;
        } else if (a == "--camera-at") {
            if (!value(v) || v.empty()) return fail("--camera-at needs a camera point name");
            o.cameraAt = v;
        } else if (a == "--scene") {
            int n = 0;
            if (!value(v) || !ParseNumber(v, n) || n < 0) return fail("--scene needs a scene number");
            o.startScene = n;
        } else if (a == "--width" || a == "--height") {
            int n = 0;
            if (!value(v) || !ParseNumber(v, n) || n < 64 || n > 16384)
                return fail(a + " needs a size in pixels (64 to 16384)");
            (a == "--width" ? o.width : o.height) = n;
        } else if (a == "--log-level") {
            if (!value(v)) return fail("--log-level needs a level");
            static const char* levels[] = {"trace", "debug", "info", "warn", "error", "off"};
            bool ok = false;
            // Names must match exactly, so "Info" is refused. Run hands the name to spdlog, which
            // maps an unknown one to "off" and would silence the log without a word.
            for (const char* l : levels) ok = ok || v == l;
            if (!ok) return fail("--log-level must be one of trace, debug, info, warn, error, off");
            o.logLevel = v;
        } else if (a == "--set") {
            if (i + 1 >= argc) return fail("--set needs KEY=VALUE");
            std::string kv = argv[++i];
            auto eq = kv.find('=');
            // The first '=' divides key from value: "a=b=c" sets a to "b=c", "a=" gives an empty
            // value, and "=b" is refused for want of a key.
            if (eq == std::string::npos || eq == 0) return fail("--set needs KEY=VALUE, got '" + kv + "'");
            o.settings.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
        } else {
            // Quotes argv[i] rather than a, which may have lost its "=value" part. Arguments
            // without dashes end here too.
            return fail("unknown option '" + std::string(argv[i]) + "'");
        }
    }
    return r;
}

}  // namespace app

// The input-script parser: any bytes give commands or one error naming a line; a parsed script holds only
// finite, in-range numbers, and what the log repeats from it carries no control character.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/input/Script.h"
#include "engine/log/Quote.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

void NoControlCharacters(std::string_view s) {
    for (unsigned char c : s) Check(c >= 0x20 && c != 0x7f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const eng::ScriptParseResult r = eng::ParseScript(text);
    if (!r.ok()) {
        Check(r.commands.empty());
        Check(r.errorLine >= 1);
        NoControlCharacters(r.error);
        Check(r.error.size() < 1000);
    }
    for (const eng::ScriptCommand& c : r.commands) {
        Check(std::isfinite(c.seconds) && c.seconds >= 0.0f);
        for (const eng::ScriptCoord& p : c.points) {
            const float v = p.Resolve(16384);
            Check(std::isfinite(v) && v >= 0.0f && v <= 16384.0f);
        }
        Check(std::abs(c.axes.x) <= 1.0f && std::abs(c.axes.y) <= 1.0f);
    }
    const std::string quoted = eng::Log::Quote(text);
    NoControlCharacters(quoted);
    Check(quoted.size() <= 4 * eng::Log::kQuoteMaxBytes + 64);
    return 0;
}

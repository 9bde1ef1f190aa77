// The remote values: any response body is either refused with a reason or gives at most the allowed
// number of values, each read as a whole number or refused, never anything in between.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/services/RemoteConfigManager.h"
#include "game/services/RemoteConfigService.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string, std::less<>> values;
    std::string error;
    size_t ignored = 0;
    if (!RemoteConfigService::ParseBody(body, values, error, &ignored)) {
        Check(!error.empty());
        return 0;
    }
    Check(values.size() + ignored <= RemoteConfigService::kMaxKeys);
    for (const auto& [key, text] : values) {
        int32_t v = 0;
        int32_t back = 0;
        if (RemoteConfigManager::ParseInt(text, v)) Check(RemoteConfigManager::ParseInt(std::to_string(v), back) && back == v);
    }
    // The value text alone, as a server might send a bare number or string.
    int32_t v = 0;
    RemoteConfigManager::ParseInt(body, v);
    return 0;
}

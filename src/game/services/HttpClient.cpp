/*
 * Loads the HTTP module on first use, keeps its entry point for the process and hands each new
 * connection to the caller as an owning pointer.
 */
#include "game/services/HttpClient.h"

#include <mutex>

#include "engine/device/Module.h"

namespace services {

std::unique_ptr<HttpConnection> ConnectHttp(const std::string& origin, const HttpOptions& options,
                                            std::string& why) {
    static std::mutex mu;
    static ConnectHttpFn connect = nullptr;
    static std::string loadError;
    {
        std::lock_guard lock(mu);
        // A non-empty loadError marks a failed load, which is not tried again; hence the filler
        // text below.
        if (!connect && loadError.empty()) {
            void* module = eng::LoadProgramModule(kHttpModuleFile, loadError);
            if (module)
                connect = reinterpret_cast<ConnectHttpFn>(eng::ModuleFunction(module, kConnectHttpSymbol, loadError));
            if (!connect && loadError.empty()) loadError = "cannot be loaded";
        }
        if (!connect) {
            why = "the HTTP client cannot be loaded: " + loadError;
            return nullptr;
        }
    }
    // Needs no lock, because connect never changes once set.
    return std::unique_ptr<HttpConnection>(connect(origin, options));
}

}  // namespace services

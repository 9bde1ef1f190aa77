#pragma once
// A plain HTTP(S) GET for the outside services. The client (cpp-httplib with OpenSSL, seven libraries)
// is a module of its own, hotel_http.so, loaded by the first request, on the thread that makes it:
// most runs never ask, and a start does not wait for those libraries.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace services {

struct HttpOptions {
    int connectTimeoutSeconds = 3;
    int readTimeoutSeconds = 3;
    int writeTimeoutSeconds = 3;
    bool followRedirects = false;
    bool verifyCertificates = true;
};

struct HttpResult {
    bool answered = false;  // a response arrived (any status); false: `error` says why not
    int status = 0;
    std::string error;
};

// One connection to an origin ("https://host:port").
class HttpConnection {
public:
    virtual ~HttpConnection() = default;
    // Blocks until the response is read, the receiver returns false, or Stop is called.
    virtual HttpResult Get(const std::string& target, const std::vector<std::pair<std::string, std::string>>& headers,
                           const std::function<bool(const char* data, size_t length)>& receive) = 0;
    // Shuts the connection from any thread; a Get running returns soon after.
    virtual void Stop() = 0;
};

// Null with `why` set when the client module cannot be loaded.
std::unique_ptr<HttpConnection> ConnectHttp(const std::string& origin, const HttpOptions& options,
                                            std::string& why);

// The module's entry point, found by name.
using ConnectHttpFn = HttpConnection* (*)(const std::string& origin, const HttpOptions& options);
inline constexpr const char* kConnectHttpSymbol = "hotel_http_connect";
inline constexpr const char* kHttpModuleFile = "hotel_http.so";

}  // namespace services

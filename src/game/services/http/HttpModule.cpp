// The HTTP client module (hotel_http.so): cpp-httplib behind services::HttpConnection.
#include <httplib.h>

#include "game/services/HttpClient.h"

namespace {

// Puts httplib's client behind the interface that the fetch code uses. Get blocks its thread,
// while Stop is meant to be called from another one to cut it short.
class HttplibConnection final : public services::HttpConnection {
public:
    HttplibConnection(const std::string& origin, const services::HttpOptions& o) : client_(origin) {
        client_.set_connection_timeout(std::chrono::seconds(o.connectTimeoutSeconds));
        client_.set_read_timeout(std::chrono::seconds(o.readTimeoutSeconds));
        client_.set_write_timeout(std::chrono::seconds(o.writeTimeoutSeconds));
        client_.set_follow_location(o.followRedirects);
        client_.enable_server_certificate_verification(o.verifyCertificates);
    }

    services::HttpResult Get(const std::string& target,
                             const std::vector<std::pair<std::string, std::string>>& headers,
                             const std::function<bool(const char*, size_t)>& receive) override {
        httplib::Headers h;
        for (const auto& [k, v] : headers) h.emplace(k, v);
        // When the receiver returns false, httplib cancels the transfer and the result is empty,
        // so the caller sees an error and no status.
        auto res = client_.Get(target, h, [&](const char* data, size_t len) { return receive(data, len); });
        services::HttpResult r;
        if (!res) {
            r.error = httplib::to_string(res.error());
            return r;
        }
        // Any HTTP response counts as answered, a 404 too; judging the status is left to the
        // caller.
        r.answered = true;
        r.status = res->status;
        return r;
    }

    void Stop() override { client_.stop(); }

private:
    httplib::Client client_;
};

}  // namespace

// C linkage keeps the symbol's name unmangled, so it can be looked up by name. The caller owns the
// returned object.
extern "C" __attribute__((visibility("default"))) services::HttpConnection* hotel_http_connect(
    const std::string& origin, const services::HttpOptions& options) {
    return new HttplibConnection(origin, options);
}

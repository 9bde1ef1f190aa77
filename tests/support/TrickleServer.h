#pragma once
// A loopback HTTP server that answers every request one byte at a time, a pause between bytes: the
// slow server that keeps resetting a client's read timeout.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace testsupport {

class TrickleServer {
public:
    // `reply` is sent whole, byte by byte, `pause` apart (the body may be far away).
    TrickleServer(std::string reply, std::chrono::milliseconds pause) : reply_(std::move(reply)), pause_(pause) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listen_, 4);
        socklen_t len = sizeof a;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~TrickleServer() {
        stop_ = true;
        thread_.join();
        ::close(listen_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config"; }
    std::atomic<int> connections{0};

private:
    void Serve() {
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept(listen_, nullptr, nullptr);
            if (c < 0) continue;
            ++connections;
            for (size_t i = 0; i < reply_.size() && !stop_; ++i) {
                if (::send(c, &reply_[i], 1, MSG_NOSIGNAL) != 1) break;
                for (auto until = std::chrono::steady_clock::now() + pause_;
                     !stop_ && std::chrono::steady_clock::now() < until;)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            ::close(c);
        }
    }
    std::string reply_;
    std::chrono::milliseconds pause_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace testsupport

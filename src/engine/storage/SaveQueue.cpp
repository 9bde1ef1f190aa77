/*
 * Runs whole-file saves on one background thread. The free functions at the end reach a single
 * static Writer, whose mutex guards the queue, the busy marks and the failure count. A save goes
 * into pending_ and order_, Loop takes it out and writes it with the lock released, and idle_ then
 * wakes callers blocked in Flush or Wait.
 */
#include "engine/storage/SaveQueue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

#include <spdlog/spdlog.h>

#include "engine/storage/FileStore.h"

namespace eng::Storage {

namespace {

class Writer {
public:
    // Loop returns only once order_ is empty, so destroying the Writer first writes whatever is
    // still queued; the join waits for that.
    ~Writer() {
        {
            std::lock_guard lock(mu_);
            stopping_ = true;
        }
        cv_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    void Enqueue(std::string path, std::string text, std::string savedLine) {
        {
            std::lock_guard lock(mu_);
            // The first save starts the thread, which then blocks on mu_ until this scope ends.
            if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
            auto it = pending_.find(path);
            if (it != pending_.end()) {
                it->second = {std::move(text), std::move(savedLine)};  // newest wins; keeps its place
            } else {
                order_.push_back(path);
                pending_.emplace(std::move(path), Job{std::move(text), std::move(savedLine)});
            }
        }
        cv_.notify_all();
    }

    void Flush() {
        std::unique_lock lock(mu_);
        idle_.wait(lock, [&] { return order_.empty() && !busy_; });
    }

    void Wait(const std::string& path) {
        std::unique_lock lock(mu_);
        // A file can be on its way to disk while a newer text for it waits, so both places are
        // checked.
        idle_.wait(lock, [&] { return !pending_.count(path) && busyPath_ != path; });
    }

    int failures() {
        std::lock_guard lock(mu_);
        return failures_;
    }

private:
    void Loop() {
        std::unique_lock lock(mu_);
        for (;;) {
            cv_.wait(lock, [&] { return stopping_ || !order_.empty(); });
            if (order_.empty()) {
                if (stopping_) return;
                continue;
            }
            std::string path = std::move(order_.front());
            order_.pop_front();
            // Taking the node out lets the text outlive the unlock, and a save of the same path
            // during the write then queues as a new job.
            auto node = pending_.extract(path);
            busy_ = true;
            busyPath_ = path;
            lock.unlock();
            const Job& job = node.mapped();
            WriteResult r = WriteFileAtomic(path, job.text);
            // Only a file that is on disk is reported as saved.
            if (!r.ok)
                spdlog::error("Could not save {}: {}", path, r.error);
            else if (!job.savedLine.empty())
                spdlog::info("{}", job.savedLine);
            lock.lock();
            if (!r.ok) ++failures_;
            busy_ = false;
            busyPath_.clear();
            // Signalled after each job and not just the last, because Wait needs only its own
            // file.
            idle_.notify_all();
        }
    }

    std::mutex mu_;
    std::condition_variable cv_;
    std::condition_variable idle_;
    // Holds the same paths as pending_, each once; both change together under mu_.
    std::deque<std::string> order_;
    struct Job {
        std::string text;
        std::string savedLine;
    };
    std::unordered_map<std::string, Job> pending_;
    std::string busyPath_;
    bool busy_ = false;
    bool stopping_ = false;
    int failures_ = 0;
    std::thread thread_;
};

Writer& TheWriter() {
    static Writer w;
    return w;
}

}  // namespace

void WriteFileAtomicQueued(const std::filesystem::path& path, std::string text, std::string savedLine) {
    TheWriter().Enqueue(path.string(), std::move(text), std::move(savedLine));
}

void FlushQueuedWrites() { TheWriter().Flush(); }

void WaitForQueuedWrite(const std::filesystem::path& path) { TheWriter().Wait(path.string()); }

int FailedQueuedWrites() { return TheWriter().failures(); }

}  // namespace eng::Storage

/*
 * Writes save files on one background thread so that callers do not wait for the disk. Yaz queues
 * a path and its newest text, Calis takes paths in order and writes them, and Bekle blocks until
 * all is written; one mutex guards the state they share.
 */
#include "game/state/KayitYazici.h"

#include <spdlog/spdlog.h>

#include "engine/storage/FileStore.h"

KayitYazici& KayitYazici::Get() {
    static KayitYazici yazici;
    return yazici;
}

KayitYazici::KayitYazici() : isci_([this] { Calis(); }) {}

KayitYazici::~KayitYazici() {
    {
        std::lock_guard lock(mutex_);
        dur_ = true;
    }
    is_.notify_all();
    isci_.join();
}

void KayitYazici::Yaz(const std::string& path, std::string text) {
    {
        std::lock_guard lock(mutex_);
        auto [it, yeni] = metin_.try_emplace(path);
        it->second = std::move(text);
        // A path still waiting keeps its place and only its text is replaced, so two quick saves
        // cause one write.
        if (yeni) sira_.push_back(path);
    }
    is_.notify_one();
}

void KayitYazici::Bekle() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the last file may still be being written.
    bitti_.wait(lock, [this] { return sira_.empty() && !yaziyor_; });
}

void KayitYazici::Calis() {
    std::unique_lock lock(mutex_);
    for (;;) {
        is_.wait(lock, [this] { return dur_ || !sira_.empty(); });
        if (sira_.empty()) break;  // stopping with nothing left
        std::string path = std::move(sira_.front());
        sira_.pop_front();
        auto it = metin_.find(path);
        std::string text = std::move(it->second);
        metin_.erase(it);
        yaziyor_ = true;
        // Released during the write so that Yaz can go on queueing.
        lock.unlock();
        if (const auto r = eng::Storage::WriteFileAtomic(path, text); !r)
            spdlog::error("Could not save {}: {}; the previous file is kept", path, r.error);
        lock.lock();
        yaziyor_ = false;
        if (sira_.empty()) bitti_.notify_all();
    }
    bitti_.notify_all();
}

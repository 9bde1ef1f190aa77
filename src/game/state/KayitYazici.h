#pragma once
// Writes save files on a worker thread so a save costs the game's frame microseconds, not an fsync.
// Each file is replaced atomically (eng::Storage::WriteFileAtomic: temporary file, fsync, rename), so
// a crash or power cut leaves either the previous or the new text, never a mix. Texts queued for the
// same file while it waits are merged: only the latest is written.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

class KayitYazici {
public:
    static KayitYazici& Get();

    KayitYazici();
    ~KayitYazici();  // writes what is still queued
    KayitYazici(const KayitYazici&) = delete;
    KayitYazici& operator=(const KayitYazici&) = delete;

    void Yaz(const std::string& path, std::string text);
    // Returns once every queued text is on disk (tests, scene end, exit).
    void Bekle();

private:
    void Calis();

    std::mutex mutex_;
    std::condition_variable is_;
    std::condition_variable bitti_;
    std::deque<std::string> sira_;                        // files in the order they were first queued
    std::unordered_map<std::string, std::string> metin_;  // latest text per queued file
    bool yaziyor_ = false;
    bool dur_ = false;
    std::thread isci_;
};

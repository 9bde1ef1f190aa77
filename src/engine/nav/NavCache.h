#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Where baked navmeshes are kept between runs. An entry is named by a hash of everything the bake
// reads (geometry, areas, settings), so changed scene data simply finds no entry and is baked afresh.
// Either function may be empty; a store that fails loses nothing but the next start's time.
struct NavMeshStore {
    std::function<std::optional<std::string>(const std::string& name)> read;
    std::function<void(const std::string& name, std::string bytes)> write;
};

namespace NavCache {

// The entry name for a bake key.
std::string EntryName(uint64_t key);

// A cache file: a header naming the key, the Detour data's size and checksum, then the data.
std::string Encode(uint64_t key, const unsigned char* data, int size);

// Checks a cache file against `key` and Detour's layout rules (sizes, indices), so a damaged, foreign
// or hand-made file is refused rather than read out of bounds. On success `data` is allocated with
// dtAlloc (ready for dtNavMesh::init with DT_TILE_FREE_DATA) and true is returned; else `why` says why.
bool Decode(std::string_view file, uint64_t key, unsigned char*& data, int& size, std::string& why);

// FNV-1a, 64 bits: the bake key and the data checksum.
uint64_t Hash(const void* bytes, size_t n, uint64_t seed = 14695981039346656037ull);

}  // namespace NavCache

}  // namespace eng

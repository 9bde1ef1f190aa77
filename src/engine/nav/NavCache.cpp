/*
 * Turns a baked navmesh blob into a self-checking cache file and back. Encode puts a fixed header
 * in front of the raw Detour bytes. Decode works from the cheap header fields through the checksum
 * to a structural check of the body, and allocates only once all of these have passed. Hash serves
 * both ends: its value over the body is stored in the header, and a caller can chain it over the
 * bake's inputs to get the key that EntryName turns into a name. Nothing is kept between calls.
 */
#include "engine/nav/NavCache.h"

#include <cstdio>
#include <cstring>

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>

namespace eng::NavCache {

namespace {

constexpr char kMagic[4] = {'H', 'N', 'A', 'V'};
constexpr uint32_t kFormat = 1;

// Copied to and from the file byte for byte, so the order and sizes of these fields are the file
// layout, in the machine's own byte order. The key lands at offset 8 and the checksum at 16, which
// leaves no padding in between. A change here needs a new kFormat, or older files would be
// misread.
struct FileHeader {
    char magic[4];
    uint32_t format;
    uint64_t key;
    uint64_t checksum;
    uint32_t size;
    uint32_t reserved;
};
static_assert(sizeof(FileHeader) == 32);

bool Fail(std::string& why, const char* what) {
    why = what;
    return false;
}

// The rules dtNavMesh::addTile and the queries rely on without checking: the parts' sizes add up to
// the data, and every index names an element that exists.
bool CheckLayout(const unsigned char* d, size_t size, std::string& why) {
    if (size < sizeof(dtMeshHeader)) return Fail(why, "shorter than a mesh header");
    dtMeshHeader h;
    std::memcpy(&h, d, sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION)
        return Fail(why, "not navmesh data of this Detour version");
    // Tested before anything is computed from them, since the part sizes below come from these
    // counts. Off-mesh connections must be zero because the size list has no entry for them.
    if (h.polyCount <= 0 || h.vertCount <= 0 || h.maxLinkCount < 0 || h.detailMeshCount != h.polyCount ||
        h.detailVertCount < 0 || h.detailTriCount < 0 || h.bvNodeCount < 0 || h.offMeshConCount != 0)
        return Fail(why, "the mesh header's counts are impossible");
    // Listed in the order Detour lays the parts out, so the running sum gives each part's offset.
    // Ten vertices, for example, take 4 * 3 * 10 = 120 bytes right after the header.
    const size_t parts[] = {
        size_t(dtAlign4(sizeof(dtMeshHeader))),
        size_t(dtAlign4(int(sizeof(float)) * 3 * h.vertCount)),
        size_t(dtAlign4(int(sizeof(dtPoly)) * h.polyCount)),
        size_t(dtAlign4(int(sizeof(dtLink)) * h.maxLinkCount)),
        size_t(dtAlign4(int(sizeof(dtPolyDetail)) * h.detailMeshCount)),
        size_t(dtAlign4(int(sizeof(float)) * 3 * h.detailVertCount)),
        size_t(dtAlign4(4 * h.detailTriCount)),
        size_t(dtAlign4(int(sizeof(dtBVNode)) * h.bvNodeCount)),
    };
    size_t offsets[8], total = 0;
    for (int i = 0; i < 8; ++i) {
        offsets[i] = total;
        total += parts[i];
    }
    if (total != size) return Fail(why, "the mesh's parts do not add up to its size");

    // Read through copies: the cache file's bytes need not be aligned.
    for (int i = 0; i < h.polyCount; ++i) {
        dtPoly p;
        std::memcpy(&p, d + offsets[2] + sizeof(dtPoly) * size_t(i), sizeof p);
        if (p.getType() != DT_POLYTYPE_GROUND || p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON)
            return Fail(why, "a polygon is malformed");
        for (int j = 0; j < p.vertCount; ++j) {
            if (p.verts[j] >= h.vertCount) return Fail(why, "a polygon names a vertex that does not exist");
            // Neighbours are numbered from one, with 0 for a border edge, so n equal to polyCount
            // is the last polygon and valid. With DT_EXT_LINK set the value describes a tile side,
            // not a polygon.
            const unsigned short n = p.neis[j];
            if (n != 0 && !(n & DT_EXT_LINK) && n > h.polyCount)
                return Fail(why, "a polygon names a neighbour that does not exist");
        }
        dtPolyDetail dm;
        std::memcpy(&dm, d + offsets[4] + sizeof(dtPolyDetail) * size_t(i), sizeof dm);
        if (size_t(dm.vertBase) + dm.vertCount > size_t(h.detailVertCount) ||
            size_t(dm.triBase) + dm.triCount > size_t(h.detailTriCount))
            return Fail(why, "a detail mesh lies outside the detail data");
        // A triangle's first three bytes count through the polygon's own vertices and then the
        // detail mesh's extra ones: with 5 and 2 of them, 0 to 6 are valid. The fourth byte holds
        // edge flags, so it is not tested as an index.
        for (unsigned t = 0; t < dm.triCount; ++t) {
            const unsigned char* tri = d + offsets[6] + 4 * (size_t(dm.triBase) + t);
            for (int k = 0; k < 3; ++k)
                if (tri[k] >= p.vertCount + dm.vertCount)
                    return Fail(why, "a detail triangle names a vertex that does not exist");
        }
    }
    for (int i = 0; i < h.bvNodeCount; ++i) {
        dtBVNode n;
        std::memcpy(&n, d + offsets[7] + sizeof(dtBVNode) * size_t(i), sizeof n);
        if (n.i >= h.polyCount) return Fail(why, "a search tree node names a polygon that does not exist");
    }
    return true;
}

}  // namespace

// Passing one call's result as the next call's seed gives the same value as hashing the joined
// bytes, which is how a key is built from several arrays. With n at 0 the seed comes back
// unchanged.
uint64_t Hash(const void* bytes, size_t n, uint64_t seed) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    uint64_t h = seed;
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

std::string EntryName(uint64_t key) {
    char name[40];
    std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(key));
    return name;
}

std::string Encode(uint64_t key, const unsigned char* data, int size) {
    FileHeader h{};
    std::memcpy(h.magic, kMagic, 4);
    h.format = kFormat;
    h.key = key;
    h.checksum = Hash(data, size_t(size));
    h.size = uint32_t(size);
    std::string out(sizeof h + size_t(size), '\0');
    std::memcpy(out.data(), &h, sizeof h);
    std::memcpy(out.data() + sizeof h, data, size_t(size));
    return out;
}

bool Decode(std::string_view file, uint64_t key, unsigned char*& data, int& size, std::string& why) {
    // Cleared first, so a refusal leaves the caller a null pointer and nothing to free.
    data = nullptr;
    size = 0;
    FileHeader h;
    if (file.size() < sizeof h) return Fail(why, "shorter than its header");
    std::memcpy(&h, file.data(), sizeof h);
    if (std::memcmp(h.magic, kMagic, 4) != 0 || h.format != kFormat) return Fail(why, "not a navmesh cache file");
    if (h.key != key) return Fail(why, "made from other scene data");
    // The body must fill the rest of the file exactly, with no trailing bytes. The upper limit
    // also keeps the later conversion to int positive.
    if (h.size != file.size() - sizeof h || h.size > (1u << 30)) return Fail(why, "its length is wrong");
    const unsigned char* body = reinterpret_cast<const unsigned char*>(file.data()) + sizeof h;
    if (Hash(body, h.size) != h.checksum) return Fail(why, "its checksum does not match");
    if (!CheckLayout(body, h.size, why)) return false;
    data = static_cast<unsigned char*>(dtAlloc(h.size, DT_ALLOC_PERM));
    if (!data) return Fail(why, "out of memory");
    std::memcpy(data, body, h.size);
    size = int(h.size);
    return true;
}

}  // namespace eng::NavCache

#pragma once
// A read-only view of data/catalog.json for checks and tools. The game itself loads the same file into
// its catalog component through the scene data.
#include <string>
#include <vector>

namespace content {

class ContentCache;

struct CatalogItem {
    int id = -1;
    std::string name;
    int price = 0;  // coins
    int energyPrice = 0;
    int stars = 0;     // star points
    int level = 1;     // hotel star level needed to order it
    std::string kind;  // "degil", "yatak", "klozet"
    std::string prefab;
    std::string surface;  // "zemin", "duvar", "tavan", "zeminwc"
    bool onTop = false;   // a floor item that stands on other furniture
};

struct CatalogCategory {
    std::string name;
    std::vector<int> ids;
};

struct RoomTerms {
    int price = 0;
    int level = 1;
};

struct Catalog {
    std::vector<CatalogItem> items;
    std::vector<CatalogCategory> categories;
    std::vector<RoomTerms> roomTerms;
};

// Catalog positions the game indexes directly: the daily gift rotation and the item rewards.
inline constexpr int kGiftPositions[] = {50, 59, 23, 68, 76, 58, 34, 47, 61, 72, 78, 7, 12, 33, 62};
inline constexpr int kRewardPositions[] = {26, 43, 41, 61, 57, 71, 78, 0};
inline constexpr int kRoomCount = 14;

bool LoadCatalog(ContentCache& cache, Catalog& out, std::vector<std::string>& errors);
// Unique ids equal to positions, gift and reward positions present, names, prices, levels 1-5, beds
// with blend meshes, toilets on toilet floors, categories naming real ids, terms for every room.
void CheckCatalog(ContentCache& cache, const Catalog& catalog, std::vector<std::string>& errors);

}  // namespace content

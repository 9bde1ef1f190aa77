// The hand-kept item table (data/catalog.csv): ids keep what they are, because room saves store
// furniture by id, and the values make sense to a player.
#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Checks the shipped item table for two things: that ids still mean the same kind of item, and
// that prices and points rise in a sensible order. Each test reads the CSV afresh into rows kept
// in file order, and the id test relies on that order because it compares ids with row positions.
// The price test looks items up by name, then gathers extremes per level and groups per kind
// before comparing them.
struct Row {
    // Fields stand in column order, since ReadTable fills the struct by position. The default -1
    // matches no row position.
    int id = -1;
    std::string name, kind;
    int coins = 0, energy = 0, stars = 0, level = 0;
};

// Splits on plain commas with no quoting, so a comma inside a name would shift the later columns.
// A number cell that does not start with a number makes stoi throw, which fails the test.
std::vector<Row> ReadTable() {
    std::ifstream in(HOTEL_SOURCE_DIR "/data/catalog.csv");
    std::vector<Row> rows;
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream ss(line);
        for (std::string c; std::getline(ss, c, ',');) cells.push_back(c);
        // Skips blank and short lines. A skipped line takes no position, so the ids after it no
        // longer match and the id test fails.
        if (cells.size() < 7) continue;
        rows.push_back({std::stoi(cells[0]), cells[1], cells[2], std::stoi(cells[3]), std::stoi(cells[4]),
                        std::stoi(cells[5]), std::stoi(cells[6])});
    }
    return rows;
}

// Returns the first exact match, or null. The pointer refers into `rows`, which must outlive it
// and not grow meanwhile.
const Row* Named(const std::vector<Row>& rows, const std::string& name) {
    for (const Row& r : rows)
        if (r.name == name) return &r;
    return nullptr;
}

TEST(CatalogTable, IdsKeepTheKindSavesKnowThemBy) {
    // The kind of every id a save may hold; a row inserted or moved shifts these and fails here.
    const char* kinds[] = {
        "single bed", "double bed", "chair", "nightstand", "floor lamp", "painting", "plant", "ceiling lamp",
        "wardrobe", "clock", "desk", "mirror", "rug", "desk lamp", "vase", "bath mat", "single bed", "armchair",
        "coffee table", "bookshelf", "poster", "pendant", "wall shelf", "sofa", "dresser", "books", "double bed",
        "wall sconce", "table", "candle", "towel rail", "big plant", "tv", "tv stand", "ceiling fan", "armchair",
        "radio", "bathroom cabinet", "shower", "sink", "sink", "toilet", "fruit bowl", "double bed", "painting",
        "wardrobe", "bathtub", "alarm clock", "sofa", "desk", "chandelier", "wall plant", "chair",
        "luxury toilet", "rug", "mirror", "floor lamp", "nightstand", "double bed", "vase", "bookshelf", "tv",
        "bathtub", "pendant", "armchair", "shower", "clock", "candle", "big plant", "sofa", "single bed",
        "table", "radio", "painting", "sink", "chandelier", "dresser", "rug", "towel rail", "poster"};
    const std::vector<Row> rows = ReadTable();
    // New rows may be added at the end, but the table may not get shorter than the known list.
    ASSERT_GE(rows.size(), std::size(kinds));
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].id, int(i)) << "row " << i + 2 << ": ids are row positions";
        if (i < std::size(kinds)) EXPECT_EQ(rows[i].kind, kinds[i]) << "id " << i;
    }
}

TEST(CatalogTable, PricesRankAsAPlayerExpects) {
    const std::vector<Row> rows = ReadTable();
    // Pairs a player compares directly: the first must be cheaper and carry fewer points.
    const std::vector<std::pair<const char*, const char*>> dearer = {
        {"Wooden Chair", "Simple Bed"},   {"Simple Bed", "Cozy Double Bed"}, {"Cozy Double Bed", "Queen Bed"},
        {"Queen Bed", "King Bed"},        {"King Bed", "Royal Bed"},         {"Twin Bed", "Queen Bed"},
        {"Toilet", "Luxury Toilet"},      {"Porcelain Sink", "Double Sink"}, {"Classic Sofa", "Velvet Sofa"},
        {"Green Plant", "Palm Tree"},     {"Ceiling Lamp", "Chandelier"},    {"Chandelier", "Crystal Chandelier"},
        {"Flower Vase", "Crystal Vase"},  {"Shower Cabin", "Rain Shower"},   {"Bathtub", "Marble Bathtub"},
        {"Movie Poster", "Art Print"},    {"Wooden Chair", "Designer Chair"}};
    for (const auto& [low, high] : dearer) {
        const Row* a = Named(rows, low);
        const Row* b = Named(rows, high);
        // Stops the test when a name is not in the table, before either pointer is used; renaming
        // an item means updating the pairs too.
        ASSERT_TRUE(a && b) << low << " / " << high;
        EXPECT_LT(a->coins, b->coins) << low << " should cost less than " << high;
        EXPECT_LT(a->stars, b->stars) << low << " should carry fewer points than " << high;
    }
    // Within a level, beds cost more than anything else; the same kind costs more at a higher level;
    // the cheapest item of each level rises with the level.
    std::map<int, int> cheapest, dearestNonBed, cheapestBed;
    std::map<std::string, std::vector<const Row*>> byKind;
    for (const Row& r : rows) {
        // Matches any kind containing "bed", so "single bed" and "double bed" both count.
        const bool bed = r.kind.find("bed") != std::string::npos;
        // Keeps the smallest value per key. The count test is needed because m[k] creates a 0,
        // which would win every min. Since C++17 the right side runs before m[k] on the left, so
        // the key is still absent on first use: 40 is stored as 40, and a later 25 replaces it.
        auto lower = [](std::map<int, int>& m, int k, int v) { m[k] = m.count(k) ? std::min(m[k], v) : v; };
        lower(cheapest, r.level, r.coins);
        if (bed)
            lower(cheapestBed, r.level, r.coins);
        else
            dearestNonBed[r.level] = std::max(dearestNonBed[r.level], r.coins);
        // Stores pointers into `rows`, which stays unchanged for the rest of the test.
        byKind[r.kind].push_back(&r);
        EXPECT_GT(r.energy, 0) << r.name;
        EXPECT_LT(r.energy, r.coins) << r.name;
    }
    // Levels without a bed are not visited; a level holding only beds compares against 0.
    for (const auto& [level, bedPrice] : cheapestBed)
        EXPECT_GT(bedPrice, dearestNonBed[level]) << "level " << level;
    // A level from 2 to 5 with no items reads as 0 and fails here.
    for (int level = 2; level <= 5; ++level) EXPECT_GT(cheapest[level], cheapest[level - 1]) << level;
    // Compares every pair within a kind, not just neighbouring levels. Equal prices at different
    // levels fail; items of the same level are not compared.
    for (const auto& [kind, items] : byKind)
        for (const Row* a : items)
            for (const Row* b : items)
                if (a->level < b->level)
                    EXPECT_LT(a->coins, b->coins) << a->name << " (level " << a->level << ") vs " << b->name;
}

}  // namespace

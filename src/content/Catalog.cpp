/*
 * Reads the furniture catalog into plain structs and then tests it against the rules the game
 * relies on. LoadCatalog handles the shape of the JSON: it turns lists into Catalog entries and
 * reports those with missing or mistyped fields. CheckCatalog takes that result and tests the
 * values, the links between items, categories and room terms, and the prefab of each item, which
 * it builds in a temporary scene. Both append messages to the caller's error list and carry on
 * where they can, so one run shows many problems at once.
 */
#include "content/Catalog.h"

#include <set>

#include "content/Loader.h"
#include "engine/gfx/Mesh.h"

namespace content {

namespace {

const char* kFile = "catalog.json";

std::string At(const std::string& where) {
    return DisplayPath(kFile) + ": " + where + ": ";
}

// Leaves `out` untouched on failure. A number written as 12.0 is a float to the JSON library and
// is refused. The contains test must come first, because j[key] on a const object needs the key to
// exist.
bool GetInt(const Json& j, const char* key, int& out) {
    if (!j.contains(key) || !j[key].is_number_integer()) return false;
    out = j[key].get<int>();
    return true;
}

}  // namespace

// True means this call added no errors. After false, `out` may still hold the entries that could
// be read.
bool LoadCatalog(ContentCache& cache, Catalog& out, std::vector<std::string>& errors) {
    std::string err;
    auto doc = cache.File(kFile, err);
    if (!doc) {
        errors.push_back(err);
        return false;
    }
    // The list may already hold messages from earlier work, so success is judged by growth and not
    // by emptiness.
    const size_t before = errors.size();
    const auto& j = *doc;
    if (!j.contains("items") || !j["items"].is_array() || !j.contains("placement") ||
        !j["placement"].is_array()) {
        errors.push_back(DisplayPath(kFile) + ": needs \"items\" and \"placement\" lists");
        return false;
    }
    const auto& items = j["items"];
    const auto& placement = j["placement"];
    // A length mismatch is reported but does not stop the read; items past the end of `placement`
    // keep an empty surface, which CheckCatalog then reports as unknown.
    if (placement.size() != items.size())
        errors.push_back(DisplayPath(kFile) + ": \"placement\" has " + std::to_string(placement.size()) +
                         " entries for " + std::to_string(items.size()) + " items");
    for (size_t i = 0; i < items.size(); ++i) {
        const auto& it = items[i];
        const std::string where = At("items[" + std::to_string(i) + "]");
        CatalogItem c;
        // The object test and each contains test stand before the lookups they protect, so the
        // order inside this condition matters.
        if (!it.is_object() || !GetInt(it, "esyaID", c.id) || !GetInt(it, "fiyati", c.price) ||
            !GetInt(it, "energiFiyati", c.energyPrice) || !GetInt(it, "yildizDegeri", c.stars) ||
            !GetInt(it, "gerekliOtelYildizSayisi", c.level) || !it.contains("adi") ||
            !it["adi"].is_string() || !it.contains("esyaPrefab") || !it["esyaPrefab"].is_string()) {
            errors.push_back(where +
                             "needs esyaID, adi, fiyati, energiFiyati, yildizDegeri, gerekliOtelYildizSayisi "
                             "and esyaPrefab");
            // A skipped item moves the later ones down: if items[3] is dropped, the item with id 4
            // lands at index 3 and CheckCatalog reports its position as well.
            continue;
        }
        c.name = it["adi"].get<std::string>();
        c.prefab = it["esyaPrefab"].get<std::string>();
        // Without this key the item counts as neither bed nor toilet.
        c.kind = it.value("zorunluEsyaTuru", "degil");
        if (i < placement.size()) {
            c.surface = placement[i].value("esyaYeri", "");
            // Only the exact text "evet" sets the flag; a missing key gives false.
            c.onTop = placement[i].value("esyaUstuYeriMi", "hayir") == "evet";
        }
        out.items.push_back(c);
    }
    if (j.contains("categories") && j["categories"].is_array()) {
        // value() returns a temporary here; binding it to a const reference keeps it alive to the
        // end of the block.
        const auto& names = j.value("categoryNames", Json::array());
        const auto& cats = j["categories"];
        for (size_t i = 0; i < cats.size(); ++i) {
            CatalogCategory cat;
            // A category without a matching name is kept with an empty one.
            cat.name = i < names.size() && names[i].is_string() ? names[i].get<std::string>() : "";
            if (!cats[i].contains("allMenuUrunID") || !cats[i]["allMenuUrunID"].is_array()) {
                errors.push_back(At("categories[" + std::to_string(i) + "]") + "needs allMenuUrunID");
                continue;
            }
            // An entry that is not an integer becomes -1, so CheckCatalog reports it as an unknown
            // id instead of it vanishing.
            for (const auto& id : cats[i]["allMenuUrunID"])
                cat.ids.push_back(id.is_number_integer() ? id.get<int>() : -1);
            out.categories.push_back(cat);
        }
    } else {
        errors.push_back(DisplayPath(kFile) + ": needs \"categories\"");
    }
    if (j.contains("roomTerms") && j["roomTerms"].is_array()) {
        for (const auto& t : j["roomTerms"]) {
            RoomTerms r;
            if (!GetInt(t, "paraDegeri", r.price) || !GetInt(t, "yildizDegeri", r.level)) {
                errors.push_back(DisplayPath(kFile) + ": roomTerms entries need paraDegeri and yildizDegeri");
                continue;
            }
            out.roomTerms.push_back(r);
        }
    } else {
        errors.push_back(DisplayPath(kFile) + ": needs \"roomTerms\"");
    }
    return errors.size() == before;
}

// Has no result of its own; a caller learns of problems by looking at whether `errors` grew.
void CheckCatalog(ContentCache& cache, const Catalog& catalog, std::vector<std::string>& errors) {
    const auto& items = catalog.items;
    std::set<int> ids;
    for (size_t i = 0; i < items.size(); ++i) {
        const CatalogItem& c = items[i];
        const std::string where = At("item " + std::to_string(i) + " \"" + c.name + "\"");
        // insert().second is false when the id was seen before. With ids 0, 1, 1 the third item
        // gets this message and the position message below.
        if (!ids.insert(c.id).second)
            errors.push_back(where + "esyaID " + std::to_string(c.id) + " is not unique");
        if (c.id != int(i))
            errors.push_back(where + "has esyaID " + std::to_string(c.id) + ", must equal its position");
        if (c.name.empty()) errors.push_back(where + "has no name");
        // The unsigned type matters: bytes of non-ASCII UTF-8 text could be negative as plain char
        // and would never reach 0x80. The break keeps it to one message per name.
        for (unsigned char ch : c.name)
            if (ch >= 0x80) {
                errors.push_back(where + "names are plain English");
                break;
            }
        if (c.price <= 0 || c.energyPrice <= 0) errors.push_back(where + "needs a coin and an energy price");
        if (c.stars <= 0) errors.push_back(where + "needs star points");
        if (c.level < 1 || c.level > 5) errors.push_back(where + "star level must be 1 to 5");
        if (c.kind != "degil" && c.kind != "yatak" && c.kind != "klozet")
            errors.push_back(where + "unknown mandatory kind \"" + c.kind + "\"");
        static const std::set<std::string> kSurfaces = {"zemin", "duvar", "tavan", "zeminwc"};
        if (!kSurfaces.count(c.surface)) errors.push_back(where + "unknown surface \"" + c.surface + "\"");
        // The rule runs one way: a toilet needs "zeminwc", but other kinds may use that surface
        // too.
        if (c.kind == "klozet" && c.surface != "zeminwc")
            errors.push_back(where + "toilets go on toilet floors");
        if (c.onTop && c.surface != "zemin") errors.push_back(where + "only floor items stand on furniture");

        std::vector<std::string> perr;
        eng::PrefabRef p = cache.Prefab(c.prefab, perr);
        errors.insert(errors.end(), perr.begin(), perr.end());
        // Everything below needs the prefab, so an item without one skips the remaining tests.
        if (!p) continue;
        // Beds show made and unmade through a blend shape; the mandatory-item rules use the kind. Both
        // must agree.
        eng::Scene scratch;
        // The scene belongs to this pass of the loop, so nothing built for one item is there for
        // the next.
        scratch.BeginBuild();
        eng::GameObject* go = p->build(scratch, nullptr);
        bool blend = false;
        if (go)
            for (auto* mr : go->GetComponentsInChildren<eng::MeshRenderer>(true))
                blend = blend || (mr->mesh && !mr->mesh->blendShapes.empty());
        // Tests both directions at once: a "yatak" without blend shapes and a non-bed with them
        // both fail. If the build gave no object, `blend` stays false and a bed is reported.
        if ((c.kind == "yatak") != blend)
            errors.push_back(where +
                             (blend ? "has a blend mesh but is not a bed" : "is a bed without a blend mesh"));
        if (go && go->tag != "esya") errors.push_back(where + "furniture roots are tagged \"esya\"");
    }
    // The highest gift and reward position is 78, which needs 79 items. Raise this number if a
    // larger position is added to either list.
    if (items.size() < 79) errors.push_back(DisplayPath(kFile) + ": at least 79 items are needed");
    for (int pos : kGiftPositions)
        if (pos >= int(items.size()))
            errors.push_back(DisplayPath(kFile) + ": gift position " + std::to_string(pos) + " is missing");
    for (int pos : kRewardPositions)
        if (pos >= int(items.size()))
            errors.push_back(DisplayPath(kFile) + ": reward position " + std::to_string(pos) + " is missing");
    if (!items.empty() && items[0].kind != "yatak")
        errors.push_back(DisplayPath(kFile) + ": item 0 must be a bed");
    if (items.size() > 41 && items[41].kind != "klozet")
        errors.push_back(DisplayPath(kFile) + ": item 41 must be a toilet");
    // Gathers ids over all categories; an id listed in several is accepted, and the loop after
    // this one looks for items listed in none.
    std::set<int> listed;
    for (const CatalogCategory& cat : catalog.categories)
        for (int id : cat.ids) {
            if (id < 0 || id >= int(items.size()))
                errors.push_back(DisplayPath(kFile) + ": category \"" + cat.name + "\" lists unknown id " +
                                 std::to_string(id));
            listed.insert(id);
        }
    for (const CatalogItem& c : items)
        if (!listed.count(c.id))
            errors.push_back(DisplayPath(kFile) + ": item " + std::to_string(c.id) + " is in no category");
    if (int(catalog.roomTerms.size()) != kRoomCount)
        errors.push_back(DisplayPath(kFile) + ": roomTerms needs " + std::to_string(kRoomCount) + " entries");
    // A price of 0 is allowed here, unlike for items.
    for (const RoomTerms& t : catalog.roomTerms)
        if (t.price < 0 || t.level < 1 || t.level > 5)
            errors.push_back(DisplayPath(kFile) +
                             ": room terms need a price of 0 or more and a level of 1 to 5");
}

}  // namespace content

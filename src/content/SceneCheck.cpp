// The scene check behind `hotel --check-scene`: both scenes load, and what the game looks up in them is
// there. The lists below are the names, tags and layers the game's components search for.
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include <spdlog/spdlog.h>

#include "content/Catalog.h"
#include "content/Loader.h"
#include "content/Registry.h"
#include "content/Scenes.h"
#include "engine/camera/Camera.h"
#include "engine/gfx/Mesh.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"

namespace content {

namespace {

// Gathers problems for one loaded scene instead of stopping at the first. Need looks an object up
// by path and returns null after recording a miss; the other helpers that take an object skip
// null, so calls can be chained without tests and a missing object is not reported again for its
// tag, layer or components. It holds the scene by reference and must not outlive it.
class Checker {
public:
    explicit Checker(eng::Scene& s) : scene_(s) {}

    // Resolves a slash-separated path one segment at a time, null when a step fails.
    // "Player/Camera/CarryPoint" would look for a root named "Player", then ask each object
    // reached for the next name. An empty path has no segments and gives null.
    eng::GameObject* Path(const std::string& path) {
        std::stringstream ss(path);
        std::string seg;
        eng::GameObject* cur = nullptr;
        while (std::getline(ss, seg, '/')) {
            eng::GameObject* next = nullptr;
            if (!cur) {
                // The object list holds children as well as roots, hence the parent test. The loop
                // runs to the end, so of several roots with the same name the last one is used.
                for (auto& go : scene_.objects())
                    if (!go->transform().parent() && go->name == seg) next = go.get();
            } else if (eng::Transform* t = cur->transform().Find(seg)) {
                next = t->gameObject();
            }
            // Must stop here: with cur back at null, the next segment would be searched among the
            // roots, and "A/B" without an A could wrongly match a root named B.
            if (!next) return nullptr;
            cur = next;
        }
        return cur;
    }

    // The reason in `why` goes into the message only; the returned pointer may be null and is
    // meant to be passed straight on to the other helpers.
    eng::GameObject* Need(const std::string& path, const char* why) {
        eng::GameObject* go = Path(path);
        if (!go) Problem("missing object \"" + path + "\" (" + why + ")");
        return go;
    }
    void NeedTag(eng::GameObject* go, const std::string& tag) {
        if (go && go->tag != tag)
            Problem("\"" + go->name + "\" should be tagged \"" + tag + "\", is \"" + go->tag + "\"");
    }
    void NeedLayer(eng::GameObject* go, int layer) {
        if (go && go->layer() != layer)
            Problem("\"" + go->name + "\" should be on layer " + std::to_string(layer) + ", is " +
                    std::to_string(go->layer()));
    }
    template <class T>
    void NeedComponent(eng::GameObject* go, const char* what) {
        if (go && !go->GetComponent<T>()) Problem("\"" + go->name + "\" needs a " + what);
    }
    // An interactive object must be hit by the targeting rays, which pass through these layers.
    void NeedTargetable(eng::GameObject* go) {
        if (!go) return;
        // Matched against the object's own layer. A ceiling, which CheckRoom wants on layer 22,
        // would fail here, while a wall on layer 19 would pass.
        static const std::set<int> kIgnored = {0, 8, 9, 10, 22};
        if (kIgnored.count(go->layer()))
            Problem("\"" + go->name + "\" is on layer " + std::to_string(go->layer()) +
                    ", which the targeting rays ignore");
        // Tested independently of the layer, so one object can yield two problems. A collider on a
        // child is enough.
        if (!go->GetComponentInChildren<eng::Collider>(true))
            Problem("\"" + go->name + "\" has no collider to be hit");
    }
    size_t CountTag(const std::string& tag) const {
        size_t n = 0;
        // Each comparison adds 0 or 1, over all objects of the scene and not just its roots.
        for (auto& go : scene_.objects()) n += go->tag == tag;
        return n;
    }
    // A lower bound only: with atLeast 2, one tagged object is a problem and three are fine.
    void NeedTagCount(const std::string& tag, size_t atLeast) {
        size_t n = CountTag(tag);
        if (n < atLeast)
            Problem("tag \"" + tag + "\": " + std::to_string(n) + " objects, at least " +
                    std::to_string(atLeast) + " needed");
    }
    // For game components, which this layer knows only by their registered name.
    void NeedRegistered(eng::GameObject* go, const std::string& type) {
        // A name that nobody registered gives a null info and is reported like an absent
        // component. The info test has to come before findOn, which is called through it.
        const ComponentInfo* info = Registry::Get().FindComponent(type);
        if (go && (!info || !info->findOn(*go))) Problem("\"" + go->name + "\" needs a " + type);
    }
    // True as soon as one renderer on or below the object has a mesh with blend shapes. A renderer
    // may have no mesh set, so that is tested first. Null gives false without a message.
    bool HasBlendMesh(eng::GameObject* go) {
        if (!go) return false;
        for (auto* mr : go->GetComponentsInChildren<eng::MeshRenderer>(true))
            if (mr->mesh && !mr->mesh->blendShapes.empty()) return true;
        return false;
    }

    void Problem(const std::string& p) { problems.push_back(p); }
    // In the order found; CheckScenes copies them out before the checker goes away.
    std::vector<std::string> problems;

private:
    eng::Scene& scene_;
};

void CheckBoot(Checker& c) {
    for (int i = 0; i < 4; ++i) {
        auto* b = c.Need("BootCanvas/Hotels/HotelButton_" + std::to_string(i), "hotel choice button");
        c.NeedComponent<eng::Button>(b, "Button");
    }
    c.Need("BootCanvas/Overlay", "dark overlay");
    c.Need("BootCanvas/LoadBar", "loading bar");
    c.Need("BootCanvas/LoadBar/Fill", "loading bar fill");
    c.Need("BootCanvas/LoadBar/LoadingText", "loading text");
    c.Need("BootCanvas/Hand", "pointing hand");
}

// Checks one guest room by its number: id 3 is looked up as "Hotel/Rooms/Oda_3", and every other
// path is built on that prefix.
void CheckRoom(Checker& c, int id) {
    const std::string r = "Hotel/Rooms/Oda_" + std::to_string(id);
    // Without this return a single missing room would add a line for each of its parts.
    if (!c.Need(r, "guest room")) return;
    auto* door = c.Need(r + "/DoorHinge/Door", "room door");
    c.NeedTag(door, "door");
    c.NeedTargetable(door);
    c.NeedRegistered(door, "Kapi");
    // Checked on its own although the door lies beneath it; if the hinge is missing, both lines
    // appear.
    c.Need(r + "/DoorHinge", "door hinge");
    c.Need(r + "/Boards", "boards over a locked door");
    c.Need(r + "/SignOccupied", "occupied sign");
    c.Need(r + "/SignCleaning", "cleaning-needed sign");
    c.Need(r + "/SleepingBar", "sleeping bar");
    c.Need(r + "/SleepingBar/Fill", "sleeping bar fill");
    auto* income = c.Need(r + "/IncomeSign", "income sign");
    c.NeedTag(income, "income");
    c.NeedTargetable(income);
    c.NeedComponent<eng::Collider>(c.Need(r + "/EntryTrigger", "entry trigger"), "collider");
    c.NeedComponent<eng::Collider>(c.Need(r + "/EntryCollider", "entry collider"), "collider");
    c.Need(r + "/RubbishPoint", "rubbish spawn point");
    for (const char* side : {"L", "R"}) {
        auto* curtain = c.Need(r + "/Curtains/Curtain_" + side, "curtain");
        c.NeedTag(curtain, "perde");
        c.NeedTargetable(curtain);
        // HasBlendMesh is false for null too, so the curtain is tested first to keep a missing one
        // from being reported twice.
        if (curtain && !c.HasBlendMesh(curtain)) c.Problem(r + ": curtain " + side + " has no blend shape");
        c.Need(r + "/Curtains/CurtainArrow_" + side, "curtain arrow");
    }
    auto* floor = c.Need(r + "/Floor", "room floor");
    c.NeedTag(floor, "zemin");
    // Room floor, toilet floor, ceiling and walls each have a layer of their own: 3, 7, 22 and 19.
    // Changing one in the scene data means changing it here as well.
    c.NeedLayer(floor, 3);
    auto* wc = c.Need(r + "/BathFloor", "toilet floor");
    c.NeedTag(wc, "zeminwc");
    c.NeedLayer(wc, 7);
    auto* ceiling = c.Need(r + "/Ceiling", "ceiling");
    c.NeedTag(ceiling, "tavan");
    c.NeedLayer(ceiling, 22);
    for (const char* w : {"Wall_Back", "Wall_Left", "Wall_Right"}) {
        auto* wall = c.Need(r + "/Walls/" + w, "wall that takes wall items");
        c.NeedTag(wall, "duvar");
        c.NeedLayer(wall, 19);
        c.Need(r + "/Walls/" + w + "/PlacementAngle", "placement rotation of the wall");
    }
    auto* bin = c.Need(r + "/Bin", "rubbish bin");
    c.NeedTag(bin, "copKovasi");
}

// Expects the game scene to be the one loaded last, since the navmesh is asked from the engine and
// not from the checker's scene.
void CheckGame(Checker& c) {
    // Room numbers run from 0 to 13.
    for (int i = 0; i < 14; ++i) CheckRoom(c, i);

    auto* player = c.Need("Player", "player body");
    c.NeedTag(player, "Player");
    auto* cam = c.Need("Player/Camera", "player camera");
    c.NeedTag(cam, "MainCamera");
    c.NeedComponent<eng::Camera>(cam, "Camera");
    c.Need("Player/CarryPoint", "crate carry point");
    c.Need("Player/Camera/tavanEsyaPoint", "placement spawn point");

    auto* stairWall = c.Need("Hotel/Stairs/StairWall", "wall that keeps the upper floor closed");
    c.NeedComponent<eng::Collider>(stairWall, "collider");
    c.Need("Hotel/Stairs/StairWall/Label", "staircase wall text");

    const std::string lobby = "Hotel/Lobby";
    auto* pc = c.Need(lobby + "/Desk/PC", "reception computer");
    c.NeedTag(pc, "pc");
    c.NeedTargetable(pc);
    c.Need(lobby + "/Desk/PCView", "reception computer viewpoint");
    for (int i = 0; i < 4; ++i) c.Need(lobby + "/Queue/Stop_" + std::to_string(i), "queue stop point");
    // A path without a slash matches root objects only, so this one must not be moved under the
    // lobby. The same holds for the truck spawns, the safe spawner and the camera points below.
    c.Need("ResepsiyonistCalismaYeri", "receptionist work place");
    c.Need(lobby + "/CleanerPost", "cleaner's post");
    auto* opc = c.Need(lobby + "/OrderDesk/OrderPC", "order computer");
    c.NeedTag(opc, "siparisPC");
    c.NeedTargetable(opc);
    c.Need(lobby + "/OrderDesk/OrderView", "order computer viewpoint");
    auto* cab = c.Need(lobby + "/BarCabinet", "bar cabinet");
    c.NeedTag(cab, "dolap");
    c.NeedTargetable(cab);
    c.NeedRegistered(cab, "BarKontrol");
    // The tag "dolap" belongs to the cabinet, but the component Dolap belongs to its glass door.
    c.NeedRegistered(c.Need(lobby + "/BarCabinet/GlassDoor", "bar cabinet door"), "Dolap");
    c.Need(lobby + "/BarCabinet/CabinetView", "bar cabinet viewpoint");
    for (int i = 0; i < 6; ++i) c.Need(lobby + "/BarCabinet/Slots/Slot_" + std::to_string(i), "bottle slot");
    for (int i = 0; i < 3; ++i) {
        auto* crate = c.Need(lobby + "/Crates/Crate_" + std::to_string(i), "bottle crate");
        c.NeedTag(crate, "kasa");
        c.NeedTargetable(crate);
        c.NeedRegistered(crate, "Kasa");
    }
    c.NeedComponent<eng::Button>(c.Need("BarUI/FirlatBTN", "bottle throw button"), "Button");
    c.NeedRegistered(c.Need("SafeSpawner", "money safe spawner"), "KasaKontrol");
    c.NeedTagCount("salon", 2);
    c.NeedTagCount("otelIc", 1);
    c.NeedTagCount("otelDis", 1);

    const std::string out = "Outside";
    c.Need(out + "/Taxi/Spawn", "taxi spawn");
    c.Need(out + "/Taxi/DropOff", "taxi drop-off");
    c.Need(out + "/Taxi/Path", "taxi path");
    c.Need(out + "/Taxi/GuestSpawn", "guest spawn point");
    c.Need("kamyonetSpawnPoint", "delivery truck spawn");
    c.Need("KamyonSpawnPoint", "money truck spawn");
    c.Need(out + "/Delivery/Path", "delivery truck path");
    c.Need(out + "/Delivery/BarPlace", "truck bar place");
    for (int i = 0; i < 3; ++i) {
        auto* spot = c.Need(out + "/Delivery/BoxSpots/BoxSpot_" + std::to_string(i), "delivery box spot");
        // The same tag is required of the root of prefabs/box.json in CheckPrefabs.
        c.NeedTag(spot, "kutu");
    }
    auto* bin = c.Need(out + "/OutdoorBin", "outdoor bin");
    c.NeedTag(bin, "copKovasiDisari");
    c.NeedTargetable(bin);
    c.Need(out + "/SafePlace", "money safe place");
    // All five facilities must share this layout, down to the price label inside the sign's face.
    for (const char* f : {"Pool", "Arcade", "Gym", "Basketball", "Volleyball"}) {
        const std::string p = out + "/Facilities/" + f;
        c.Need(p + "/Doors", "facility doors");
        c.Need(p + "/BuySign", "facility buy sign");
        c.NeedComponent<eng::Button>(c.Need(p + "/BuySign/Face/BuyBTN", "facility buy button"), "Button");
        c.Need(p + "/BuySign/Face/Price/buyFiyat_txt", "facility price label");
        c.Need(p + "/LockedSign", "facility locked sign");
        c.Need(p + "/People", "decorative people");
    }
    c.Need("Hotel/People", "decorative people inside");
    for (const char* p : {"cam_lobby", "cam_corridor", "cam_room", "cam_outside"}) c.Need(p, "camera point");
    if (!eng::Engine::Get().GetSystem<eng::NavWorld>().hasNavMesh())
        c.Problem("the game scene has no navmesh");
}

// Templates the game creates at run time.
void CheckPrefabs(std::vector<std::string>& problems) {
    struct Want {
        const char* path;
        const char* tag;  // nullptr: any
    };
    static const Want kPrefabs[] = {
        {"prefabs/guest.json", nullptr},
        {"prefabs/staff.json", nullptr},
        {"prefabs/vehicles.json#TaxiArriving", nullptr},
        {"prefabs/vehicles.json#TaxiLeaving", nullptr},
        {"prefabs/vehicles.json#TruckArriving", "Kamyon"},
        {"prefabs/vehicles.json#TruckLeaving", nullptr},
        {"prefabs/rewards.json#MoneyTruck", "odul"},
        {"prefabs/rewards.json#MoneySafe", "odul"},
        {"prefabs/rubbish.json", "cop"},
        {"prefabs/box.json", "kutu"},
    };
    // The same cache that CheckScenes later hands to the catalog check.
    auto cache = SharedCache();
    // Templates are built into a scene of their own, so their objects do not end up in the loaded
    // game scene. It is dropped when the function returns.
    eng::Scene scratch;
    scratch.BeginBuild();
    for (const Want& w : kPrefabs) {
        std::vector<std::string> errs;
        eng::PrefabRef p = cache->Prefab(w.path, errs);
        // Copied before the null test, so a template that could not be made still leaves its
        // errors in the report.
        for (auto& e : errs) problems.push_back(e);
        if (!p) continue;
        // The tag can be read only from a built object, so each template is instantiated once.
        eng::GameObject* go = p->build(scratch, nullptr);
        if (go && w.tag && go->tag != w.tag)
            problems.push_back(std::string(w.path) + ": root should be tagged \"" + w.tag + "\"");
    }
}

}  // namespace

// Runs every stage even if an earlier one fails, so one run reports as much as possible. Returns
// true with a short summary in `report`, or false with one problem per line and a total.
bool CheckScenes(std::string& report) {
    // Stays empty when the caller already has an engine, which is then used and left alive.
    // Declared first so that an engine made here is destroyed after the other locals.
    std::unique_ptr<eng::Engine> own;
    if (!eng::Engine::TryGet()) own = std::make_unique<eng::Engine>();
    eng::Engine& e = eng::Engine::Get();
    RegisterScenes(e);

    std::vector<std::string> problems;
    std::ostringstream ok;
    if (!e.LoadSceneNow(0)) {
        problems.push_back("the boot scene does not load (see the log)");
    } else {
        // Made after the load and confined to this branch, because the next load changes the
        // engine's current scene.
        Checker c(e.scene());
        CheckBoot(c);
        problems.insert(problems.end(), c.problems.begin(), c.problems.end());
        ok << "boot scene: " << e.scene().objectCount() << " objects\n";
    }
    if (!e.LoadSceneNow(1)) {
        problems.push_back("the game scene does not load (see the log)");
    } else {
        Checker c(e.scene());
        CheckGame(c);
        problems.insert(problems.end(), c.problems.begin(), c.problems.end());
        ok << "game scene: " << e.scene().objectCount() << " objects, navmesh "
           << e.GetSystem<eng::NavWorld>().polygonCount() << " polygons\n";
    }
    // Does not depend on either scene having loaded.
    CheckPrefabs(problems);
    Catalog catalog;
    std::vector<std::string> catErrors;
    if (LoadCatalog(*SharedCache(), catalog, catErrors)) {
        // Needs a loaded catalog, and adds to the same error list that loading used.
        CheckCatalog(*SharedCache(), catalog, catErrors);
        ok << "catalog: " << catalog.items.size() << " items\n";
    }
    // Outside the branch, so the errors of a failed load count as well.
    problems.insert(problems.end(), catErrors.begin(), catErrors.end());

    if (problems.empty()) {
        report = ok.str() + "scene check passed\n";
        return true;
    }
    // The summary in `ok` is left out on failure; two problems give two lines and then "2
    // problem(s)".
    report.clear();
    for (const std::string& p : problems) report += p + "\n";
    report += std::to_string(problems.size()) + " problem(s)\n";
    return false;
}

}  // namespace content

/*
 * Turns JSON data files into game objects, either a whole scene with its includes or a single
 * prefab. SceneLoader::Load gathers the files through ContentCache, builds their objects with one
 * BuildContext, applies the patches, then resolves references between objects and last runs the
 * component checks; that order matters, as each step relies on the objects or values of the one
 * before. A prefab is checked once in a scratch scene, and each later instance is built again from
 * the same parsed document. Problems do not stop a build: they are added to a shared list of
 * messages, and success is judged by whether that list has grown. Addresses of JSON nodes serve as
 * keys and long-lived pointers, so documents stay unchanged and in memory while in use.
 */
#include "content/Loader.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <unordered_map>

#include <spdlog/spdlog.h>

#include "content/DataPath.h"
#include "content/Icons.h"
#include "content/JsonParse.h"
#include "content/Procedural.h"
#include "content/Registry.h"
#include "engine/core/Transform.h"

namespace content {

// Json: see content/Json.h

std::string DisplayPath(const std::string& dataPath) {
    return "data/" + dataPath;
}

// One parsed prefab: the document it lives in, its object description and the meshes built from it.
struct PrefabData {
    // Weak, so that a prefab somebody still holds does not keep the cache alive. BuildFromData
    // reports an error once the cache is gone.
    std::weak_ptr<ContentCache> cache;
    // Owns the tree that `node` and the keys of `meshes` point into, so it has to live as long as
    // they do.
    std::shared_ptr<const Json> doc;
    const Json* node = nullptr;
    std::string file;  // data path of the file
    // Includes the fragment, if one was given. Cycles are detected by this and not by `file`,
    // since several prefabs can live in one file.
    std::string key;   // the path it was named by
    // Keyed by the address of the description, so all instances of this prefab share one mesh per
    // description. Two equal descriptions written in two places still give two meshes.
    std::unordered_map<const Json*, eng::MeshRef> meshes;
};

namespace {

// A new key must be added here and to the chain in NodeKeys: without the first it is reported as
// unknown, without the second its value is dropped silently.
const std::vector<std::string> kObjectKeys = {"name",     "tag",        "layer",    "active",
                                              "position", "rotation",   "scale",    "mesh",
                                              "material", "components", "children", "prefab",
                                              "set"};
// A patch cannot rename an object, swap its prefab or use the mesh shorthand: those keys are
// missing here and so end up in NodeKeys::unknown.
const std::vector<std::string> kPatchKeys = {"patch",    "tag",   "layer",      "active",  "position",
                                             "rotation", "scale", "components", "children"};

bool Contains(const std::vector<std::string>& v, const std::string& s) {
    for (auto& x : v)
        if (x == s) return true;
    return false;
}

// The values of an object description or a patch by key, found in one pass over its keys (each
// `contains` and `[]` of an ordered object searches all its keys again).
struct NodeKeys {
    // Null means that the key is absent. A key written with the JSON value null gives a non-null
    // pointer, which the reader of that value then has to judge. The pointers lead into the node
    // passed in, which must outlive this struct.
    const Json* name = nullptr;
    const Json* patch = nullptr;
    const Json* tag = nullptr;
    const Json* layer = nullptr;
    const Json* active = nullptr;
    const Json* position = nullptr;
    const Json* rotation = nullptr;
    const Json* scale = nullptr;
    const Json* mesh = nullptr;
    const Json* material = nullptr;
    const Json* components = nullptr;
    const Json* children = nullptr;
    const Json* prefab = nullptr;
    const Json* set = nullptr;
    std::vector<const std::string*> unknown;  // keys not in `allowed`, in the file's order

    // `node` must be an object, as asking an iterator over any other JSON value for its key
    // throws. BuildObject and ApplyPatch test this before they come here.
    NodeKeys(const Json& node, const std::vector<std::string>& allowed) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string& k = it.key();
            if (!Contains(allowed, k)) {
                // Points at the key stored in the document itself, so nothing is copied for a
                // message that is rarely needed.
                unknown.push_back(&k);
                continue;
            }
            const Json* v = &it.value();
            if (k == "name") name = v;
            else if (k == "patch") patch = v;
            else if (k == "tag") tag = v;
            else if (k == "layer") layer = v;
            else if (k == "active") active = v;
            else if (k == "position") position = v;
            else if (k == "rotation") rotation = v;
            else if (k == "scale") scale = v;
            else if (k == "mesh") mesh = v;
            else if (k == "material") material = v;
            else if (k == "components") components = v;
            else if (k == "children") children = v;
            else if (k == "prefab") prefab = v;
            else if (k == "set") set = v;
        }
    }
};

// Where a value is being read; turned into the message prefix.
struct Location {
    std::string file;
    std::string object;
    std::string component;
    // One segment per nesting level; an index segment starts with '['.
    std::vector<std::string> field;

    // Empty parts are left out. With file "a.json", object "House/Door" and the fields "items",
    // "[2]", "pos" the result is: data/a.json: object "House/Door": field "items[2].pos".
    std::string Text() const {
        std::string s = DisplayPath(file);
        if (!object.empty()) s += ": object \"" + object + "\"";
        if (!component.empty()) s += ": component \"" + component + "\"";
        if (!field.empty()) {
            std::string f;
            for (const std::string& seg : field) {
                // A dot separates names but not an index from its list, and none comes before the
                // first segment.
                if (!f.empty() && seg[0] != '[') f += '.';
                f += seg;
            }
            s += ": field \"" + f + "\"";
        }
        return s;
    }
};

// The state of one build: a scene load, a prefab check or a prefab instantiation.
class BuildContext final : public ReadContext {
public:
    // `errors` is kept by reference and must outlive the context. It may already hold messages, so
    // code that wants to know whether a step failed compares sizes before and after it.
    BuildContext(std::shared_ptr<ContentCache> cache, std::vector<std::string>& errors)
        : cache_(std::move(cache)), errors_(errors) {}

    // ---- ReadContext ----
    bool Fail(const std::string& what) override {
        // The result is false in every case, so a reader can report and fail in one statement.
        // Nothing is thrown and the build goes on, which lets one load report several problems.
        errors_.push_back(loc_.Text() + ": " + what);
        return false;
    }
    // The object named may not be built yet, so only the request is stored. The current scope and
    // location are stored with it, because both will have moved on by the time ResolveDeferred
    // runs `apply`.
    void DeferObject(const std::string& path,
                     std::function<bool(eng::GameObject&, ReadContext&)> apply) override {
        deferred_.push_back({path, scope_, loc_, std::move(apply)});
    }
    eng::PrefabRef Prefab(const std::string& dataPath) override {
        // Path and file problems are reported here, where the reference is written.
        std::string file, fragment, err;
        SplitFragment(dataPath, file, fragment);
        // The document itself is not needed here. The cache keeps it, so the call to Prefab below
        // finds it without reading the file again.
        if (!cache_->File(file, err)) {
            Fail(err);
            return nullptr;
        }
        // The prefab's own problems go into the same list. If it grew, they stand just above this
        // message and the text says so; otherwise the message has to stand alone.
        const size_t before = errors_.size();
        eng::PrefabRef p = cache_->Prefab(dataPath, errors_);
        if (!p) {
            Fail("prefab \"" + dataPath +
                 (errors_.size() == before ? "\" cannot be loaded" : "\" has errors (above)"));
            return nullptr;
        }
        // The cache holds prefabs only weakly. Without this reference a prefab could be freed
        // after its first instance and would be checked all over again for the next one in the
        // same build.
        keepAlive_.push_back(p);
        return p;
    }
    // Meshes are shared by the address of their description, which works because the documents
    // stay in memory meanwhile. A failed build is not stored, so each further use tries again and
    // reports at its own place.
    eng::MeshRef Mesh(const Json& description) override {
        auto it = meshCache_->find(&description);
        if (it != meshCache_->end()) return it->second;
        eng::MeshRef m = BuildMesh(description, *this, meshLookup_);
        if (m) (*meshCache_)[&description] = m;
        return m;
    }
    // Makes a picture in one of two ways: a rendered view of a prefab if "icon" is given,
    // otherwise a drawn shape. Any failure is reported and gives null.
    eng::SpriteRef Sprite(const Json& d) override {
        if (!d.is_object())
            return FailNull("expected {\"icon\": prefab path} or {\"color\": ..., \"size\": [w, h]}");
        for (auto it = d.begin(); it != d.end(); ++it)
            if (!Contains({"icon", "color", "size", "shape"}, it.key()))
                return FailNull("unknown key \"" + it.key() + "\" of a picture");
        if (d.contains("icon")) {
            if (!d["icon"].is_string()) return FailNull("\"icon\" must be a prefab path");
            // For an icon "size" is a single whole number from 8 to 256, or 64 if absent; for a
            // drawn shape it is a pair.
            int size = 64;
            if (d.contains("size")) {
                FieldScope s(*this, "size");
                int32_t v = 0;
                if (!ReadInt(v, d["size"], *this)) return nullptr;
                if (v < 8 || v > 256) return FailNull("icon size must be 8 to 256");
                size = v;
            }
            // The cache reports problems of the prefab itself. A message is added only if it
            // returned null without giving a reason, so that no failure stays silent.
            const size_t before = errors_.size();
            eng::SpriteRef s = cache_->Icon(d["icon"].get<std::string>(), size, errors_);
            if (!s && errors_.size() == before) Fail("icon cannot be drawn");
            return s;
        }
        glm::vec4 colour{1.0f};
        glm::vec2 size{16, 16};
        if (d.contains("color")) {
            FieldScope s(*this, "color");
            // ReadVec writes consecutive floats from the given address on, which relies on glm
            // storing the components of a vector side by side.
            if (!ReadVec(&colour.x, 4, d["color"], *this, true)) return nullptr;
        }
        if (d.contains("size")) {
            FieldScope s(*this, "size");
            if (!ReadVec(&size.x, 2, d["size"], *this, false)) return nullptr;
            // Tested before the casts to int below, which cut off fractions: 16.9 passes and
            // becomes 16, while 0.5 is refused here and cannot become a picture of width 0.
            if (size.x < 1 || size.y < 1 || size.x > 1024 || size.y > 1024)
                return FailNull("size must be 1 to 1024");
        }
        std::string shape = "rect";
        if (d.contains("shape")) {
            if (!d["shape"].is_string()) return FailNull("\"shape\" must be rect, rounded, circle, arrow or ring");
            shape = d["shape"].get<std::string>();
        }
        SpriteShape ss;
        if (shape == "rect")
            ss = SpriteShape::Rect;
        else if (shape == "rounded")
            ss = SpriteShape::Rounded;
        else if (shape == "circle")
            ss = SpriteShape::Circle;
        else if (shape == "arrow")
            ss = SpriteShape::Arrow;
        else if (shape == "ring")
            ss = SpriteShape::Ring;
        else
            return FailNull("\"shape\" must be rect, rounded, circle, arrow or ring");
        return SolidSprite(colour, int(size.x), int(size.y), ss);
    }
    // Follows {"$file": ..., "$pointer": ...} to a value in another document. The pointer returned
    // leads into that document and stays valid as long as this context lives, since keepDocs_
    // holds it.
    const Json* External(const Json& d) override {
        for (auto it = d.begin(); it != d.end(); ++it)
            if (it.key() != "$file" && it.key() != "$pointer") {
                Fail("unknown key \"" + it.key() + "\" of an external value");
                return nullptr;
            }
        // The caller must have seen that "$file" exists: indexing a const JSON object with an
        // absent key is undefined behaviour.
        if (!d["$file"].is_string()) {
            Fail("\"$file\" must be a data path");
            return nullptr;
        }
        std::string err;
        auto doc = cache_->File(d["$file"].get<std::string>(), err);
        if (!doc) {
            Fail(err);
            return nullptr;
        }
        keepDocs_.push_back(doc);
        // Without a pointer the value is the whole document.
        if (!d.contains("$pointer")) return doc.get();
        if (!d["$pointer"].is_string()) {
            Fail("\"$pointer\" must be a JSON pointer");
            return nullptr;
        }
        // A non-empty pointer that does not start with '/' makes the constructor throw, which is
        // reported like any other error. For a document {"waves": [5]} the pointer "/waves/0"
        // leads to the 5.
        try {
            Json::json_pointer ptr(d["$pointer"].get<std::string>());
            if (!doc->contains(ptr)) {
                Fail("\"" + d["$file"].get<std::string>() + "\" has nothing at " +
                     d["$pointer"].get<std::string>());
                return nullptr;
            }
            return &doc->at(ptr);
        } catch (const std::exception& e) {
            Fail(std::string("bad JSON pointer: ") + e.what());
            return nullptr;
        }
    }
    // Each push needs its matching PopField, since all readers share this one path; a missing pop
    // would put a wrong field into every later message.
    void PushField(const std::string& segment) override { loc_.field.push_back(segment); }
    void PopField() override { loc_.field.pop_back(); }

    // ---- building ----
    void SetFile(const std::string& file) { loc_.file = file; }
    // Sets where named meshes are found and where built ones are kept. `cache` is only borrowed
    // and has to live for as long as the context may build meshes with it.
    void SetMeshes(std::function<const Json*(const std::string&)> lookup,
                   std::unordered_map<const Json*, eng::MeshRef>* cache) {
        meshLookup_ = std::move(lookup);
        meshCache_ = cache;
    }
    std::vector<eng::GameObject*>& roots() { return roots_; }
    size_t errorCount() const { return errors_.size(); }

    // Builds an object description (and its subtree). `parentPath` is its parent's path for messages
    // and references; empty for a root.
    eng::GameObject* BuildObject(eng::Scene& scene, const Json& node, eng::Transform* parent,
                                 const std::string& parentPath) {
        // Null is returned only while no object exists yet. Once one is created it is returned
        // even if some of its values fail, so a caller learns of those from the error list alone.
        if (!node.is_object()) {
            Fail("expected an object description");
            return nullptr;
        }
        const std::string savedObject = loc_.object;
        const NodeKeys keys(node, kObjectKeys);
        const bool hasName = keys.name && keys.name->is_string();
        if (keys.name && !hasName) {
            Fail("\"name\" must be a string");
            return nullptr;
        }
        // "?" stands in for the name in messages until the real one is known. An instance may
        // leave out "name", as it then keeps the name of the prefab's root.
        const std::string displayName = hasName ? keys.name->get<std::string>() : "?";
        loc_.object = parentPath.empty() ? displayName : parentPath + "/" + displayName;
        // Puts the parent's path back on every way out, including the early returns, so that
        // errors of the next sibling are not reported under this object.
        struct Restore {
            Location& l;
            std::string o;
            ~Restore() { l.object = o; }
        } restore{loc_, savedObject};

        for (const std::string* k : keys.unknown) Fail("unknown key \"" + *k + "\"");

        eng::GameObject* go = nullptr;
        // The prefab is built completely first and this node's own values are laid over it
        // afterwards. If the prefab has the tag "Door" and the node says "Gate", the instance ends
        // up with "Gate".
        if (keys.prefab) {
            go = BuildPrefabInstance(scene, *keys.prefab, parent, parentPath);
            if (!go) return nullptr;
            if (hasName) go->name = displayName;
        } else {
            if (!hasName) {
                Fail("missing \"name\"");
                return nullptr;
            }
            // Resolve splits paths at '/', so an object with a slash in its name could never be
            // found by path.
            if (displayName.empty() || displayName.find('/') != std::string::npos) {
                Fail("names must be non-empty and hold no '/'");
                return nullptr;
            }
            go = scene.CreateGameObject(displayName, parent);
        }
        // Worked out again because an unnamed instance went by "?" until now.
        loc_.object = parentPath.empty() ? go->name : parentPath + "/" + go->name;
        // Resolve searches this list for paths that have no scope, and Load destroys what is in it
        // when the scene is refused.
        if (!parent) roots_.push_back(go);
        // Must come before components and children: for the root of a prefab this call sets
        // scope_, which the references deferred by the later steps record.
        ApplyCommon(*go, keys);
        if (keys.mesh || keys.material) AddMeshShorthand(*go, keys);
        if (keys.components) AddComponents(*go, *keys.components);
        // The path has to be a copy. BuildObject changes loc_.object while it still reads its
        // `parentPath`; if both were the same string, a child "Door" of "House" would come out as
        // "House/Door/Door" when the path is worked out the second time.
        if (keys.children) AddChildren(scene, *go, *keys.children, std::string(loc_.object));
        // Comes after the children, so that its paths can also reach children this node has just
        // added to the instance.
        if (keys.set) {
            if (keys.prefab)
                ApplyInstanceValues(*go, *keys.set);
            else
                Fail("\"set\" only changes a prefab instance");
        }
        // Set last, when the components and the whole subtree are in place.
        if (keys.active) {
            bool active = true;
            FieldScope s(*this, "active");
            if (ReadBool(active, *keys.active, *this)) go->SetActive(active);
        }
        return go;
    }

    // Builds the root of a prefab: references inside it are relative to that root.
    eng::GameObject* BuildPrefabRoot(eng::Scene& scene, PrefabData& data, eng::Transform* parent,
                                     const std::string& parentPath) {
        // Tested before anything is replaced, so a cycle is reported at the place where the
        // instance is written, and there is nothing to restore on this return.
        if (!EnterPrefab(data.key)) return nullptr;
        // A prefab can be built in the middle of another object. Everything that decides how names
        // are looked up is therefore saved here and put back below.
        const Location savedLoc = loc_;
        auto savedLookup = meshLookup_;
        auto* savedCache = meshCache_;
        eng::GameObject* savedScope = scope_;
        // Needed when the root of a prefab is itself an instance of another prefab: the inner
        // build uses up the flag, and the outer root must still become the scope for its own
        // references.
        const bool savedPending = scopePending_;

        // Messages from inside now name the prefab's file and start at its root, not at the object
        // that holds the instance.
        loc_ = Location{data.file, {}, {}, {}};
        const std::shared_ptr<const Json> doc = data.doc;
        // A prefab sees only the named meshes of its own file, never those of the scene or of a
        // prefab around it, so it builds the same way everywhere. The lookup holds the document by
        // shared ownership and does not depend on `data`.
        SetMeshes(
            [doc](const std::string& n) -> const Json* {
                if (!doc->contains("meshes")) return nullptr;
                const Json& m = (*doc)["meshes"];
                return m.is_object() && m.contains(n) ? &m[n] : nullptr;
            },
            &data.meshes);
        scopePending_ = true;  // the next object created becomes the scope
        const size_t rootsBefore = roots_.size();
        eng::GameObject* go = BuildObjectAsScope(scene, *data.node, parent);
        // BuildObject added this root to the list if it has no parent. For an instance the calling
        // BuildObject adds the same object again, and with two entries Resolve would call its path
        // ambiguous.
        roots_.resize(std::min(roots_.size(), rootsBefore));  // a prefab's root is not a scene root by itself

        // There is no return between saving and here, so this also runs when the build gave null.
        // References already deferred are not affected: they carry their own scope and location.
        loc_ = savedLoc;
        meshLookup_ = std::move(savedLookup);
        meshCache_ = savedCache;
        scope_ = savedScope;
        scopePending_ = savedPending;
        LeavePrefab();
        (void)parentPath;
        return go;
    }

    void ApplyPatch(const Json& patch) {
        // An earlier patch leaves its path here, and it must not show up in an error about this
        // one.
        loc_.object.clear();
        if (!patch.is_object() || !patch.contains("patch") || !patch["patch"].is_string()) {
            Fail("a patch needs \"patch\": the path of the object it changes");
            return;
        }
        const std::string path = patch["patch"].get<std::string>();
        loc_.object = path;
        // Components listed in a patch are added to the object; they do not change those it
        // already has.
        const NodeKeys keys(patch, kPatchKeys);
        for (const std::string* k : keys.unknown) Fail("unknown key \"" + *k + "\" in a patch");
        std::string why;
        // Looked up without a scope, so the path starts at a scene root. It can also lead into a
        // prefab instance, whose objects are ordinary children.
        eng::GameObject* go = Resolve(path, nullptr, why);
        if (!go) {
            Fail(why);
            return;
        }
        ApplyCommon(*go, keys);
        if (keys.components) AddComponents(*go, *keys.components);
        if (keys.children) AddChildren(*go->scene(), *go, *keys.children, path);
        if (keys.active) {
            bool active = true;
            FieldScope s(*this, "active");
            if (ReadBool(active, *keys.active, *this)) go->SetActive(active);
        }
    }

    // Resolves every deferred reference. Returns false when any failed. Resolving one may defer more
    // (a bound call whose argument names an object is read once its target is known): those are
    // resolved in the same scope, round after round, until none is left.
    bool ResolveDeferred() {
        bool ok = true;
        while (!deferred_.empty()) {
            std::vector<Deferred> work;
            // Takes the list away before walking it, because `apply` may call DeferObject, and
            // growing the vector during the loop would invalidate the loop's iterators.
            work.swap(deferred_);
            for (Deferred& d : work) {
                const Location savedLoc = loc_;
                eng::GameObject* const savedScope = scope_;
                // A reference that `apply` defers in turn copies these two, and so keeps the scope
                // and the place in the data of the value it came from.
                loc_ = d.loc;
                scope_ = d.scope;
                std::string why;
                eng::GameObject* go = Resolve(d.path, d.scope, why);
                // The call stands left of `&& ok` so that it is made even after an earlier
                // failure; the other way round, everything after the first bad reference would be
                // skipped and not reported.
                if (!go)
                    ok = Fail(why) && ok;
                else
                    ok = d.apply(*go, *this) && ok;
                loc_ = savedLoc;
                scope_ = savedScope;
            }
        }
        return ok;
    }

    // Runs the registered checks of the components built, once their references are resolved.
    bool RunChecks() {
        bool ok = true;
        std::vector<Checked> work;
        // Emptying the member means that a second call does not run the same checks again.
        work.swap(checks_);
        for (const Checked& c : work) {
            const Location saved = loc_;
            loc_ = c.loc;
            // As with the references, the check is called before `ok` is looked at, so every check
            // runs and can report.
            for (const auto& check : c.info->table.checks) ok = check(c.info->self(c.component), *this) && ok;
            loc_ = saved;
        }
        return ok;
    }

    // Finds an object by path: within `scope` (a prefab instance root) or among the scene roots.
    eng::GameObject* Resolve(const std::string& pathIn, eng::GameObject* scope, std::string& why) const {
        // Works on views into `pathIn` without copying any segment.
        std::string_view path = pathIn;
        if (scope) {
            // "." and a leading "./" have this meaning only inside a scope. Without one, "." is
            // looked up as the name of a root like any other.
            if (path == ".") return scope;
            if (path.rfind("./", 0) == 0) path.remove_prefix(2);
        }
        // Segments as getline splits them: "a//b" has an empty one, a trailing '/' is refused.
        std::vector<std::string_view> segs;
        // min() turns "not found" into the end of the path. For "Door/Number" the first slash is
        // at 4, giving "Door" and a start of 5; the second search ends at 11, giving "Number" and
        // a start of 12, which ends the loop.
        for (size_t start = 0; start < path.size();) {
            const size_t slash = std::min(path.find('/', start), path.size());
            segs.push_back(path.substr(start, slash - start));
            start = slash + 1;
        }
        // Also catches an empty path and "./" alone, which both give no segments. The order of the
        // tests keeps back() away from an empty view.
        if (segs.empty() || path.back() == '/') {
            why = "bad object path \"" + pathIn + "\"";
            return nullptr;
        }
        eng::GameObject* cur = nullptr;
        for (size_t i = 0; i < segs.size(); ++i) {
            eng::GameObject* found = nullptr;
            // All candidates are counted instead of stopping at the first, because two siblings of
            // the same name would otherwise be told apart only by their order.
            int matches = 0;
            auto consider = [&](eng::GameObject* g) {
                // An object waiting to be destroyed can still be in the tree, but a reference to
                // it would soon be dead.
                if (g && !g->destroyPending() && g->name == segs[i]) {
                    ++matches;
                    if (!found) found = g;
                }
            };
            // The first segment without a scope is looked for among the roots this context built,
            // not among whatever else the scene may hold. Every other segment is looked for among
            // the direct children of one object.
            if (i == 0 && !scope) {
                for (eng::GameObject* r : roots_) consider(r);
            } else {
                eng::GameObject* parent = i == 0 ? scope : cur;
                for (eng::Transform* ch : parent->transform().children()) consider(ch->gameObject());
            }
            if (matches == 1) {
                cur = found;
                continue;
            }
            // The path up to this segment, for the message.
            const std::string upTo(path.substr(0, size_t(segs[i].data() + segs[i].size() - path.data())));
            if (matches == 0) {
                why = "no object at path \"" + pathIn + "\"" + (i ? " (\"" + upTo + "\" not found)" : "");
                return nullptr;
            }
            why = "object path \"" + pathIn + "\" is ambiguous: " + std::to_string(matches) +
                  " objects named \"" + upTo + "\"";
            return nullptr;
        }
        return cur;
    }

private:
    // The location is a copy taken while the component was read, so a check that fails much later
    // still names the right file and object.
    struct Checked {
        const ComponentInfo* info;
        eng::Component* component;
        Location loc;
    };
    struct Deferred {
        std::string path;
        eng::GameObject* scope;
        Location loc;
        std::function<bool(eng::GameObject&, ReadContext&)> apply;
    };

    // The result converts to a null reference or pointer of whatever type the caller returns, so
    // reporting and leaving fit in one statement.
    std::nullptr_t FailNull(const std::string& what) {
        Fail(what);
        return nullptr;
    }

    // The stack holds the prefabs being built, outermost first. If a.json holds b.json and that
    // holds a.json again, the message ends in "a.json -> b.json -> a.json". After a true result
    // the caller owes one LeavePrefab.
    bool EnterPrefab(const std::string& key) {
        for (const std::string& k : prefabStack_)
            if (k == key) {
                std::string chain;
                for (const std::string& s : prefabStack_) chain += s + " -> ";
                Fail("prefab instances form a cycle: " + chain + key);
                return false;
            }
        prefabStack_.push_back(key);
        return true;
    }
    void LeavePrefab() { prefabStack_.pop_back(); }

    eng::GameObject* BuildObjectAsScope(eng::Scene& scene, const Json& node, eng::Transform* parent) {
        // The root's own name starts the message paths; references inside use "." for it.
        return BuildObject(scene, node, parent, "");
    }

    eng::GameObject* BuildPrefabInstance(eng::Scene& scene, const Json& ref, eng::Transform* parent,
                                         const std::string& parentPath) {
        FieldScope s(*this, "prefab");
        if (!ref.is_string()) {
            Fail("expected a prefab path");
            return nullptr;
        }
        eng::PrefabRef p = Prefab(ref.get<std::string>());
        if (!p) return nullptr;
        // A prefab made in some other way than by the cache has no description to build from and
        // is refused.
        std::shared_ptr<PrefabData> data = cache_->PrefabDataOf(p);
        if (!data) {
            Fail("prefab \"" + ref.get<std::string>() + "\" is not from the data");
            return nullptr;
        }
        return BuildPrefabRoot(scene, *data, parent, parentPath);
    }

    // Keys that are absent leave the object as it is, which is what lets an instance or a patch
    // change just a few values. Values are read into locals first, so a failed read does not touch
    // the object either.
    void ApplyCommon(eng::GameObject& go, const NodeKeys& node) {
        // The first object to get here after BuildPrefabRoot set the flag is that prefab's root.
        // Clearing the flag keeps its children from taking over the scope.
        if (scopePending_) {
            scope_ = &go;
            scopePending_ = false;
        }
        if (node.tag) {
            FieldScope s(*this, "tag");
            std::string tag;
            if (ReadString(tag, *node.tag, *this)) {
                if (tag.empty())
                    Fail("a tag must not be empty");
                else
                    go.tag = tag;
            }
        }
        if (node.layer) {
            FieldScope s(*this, "layer");
            int32_t layer = 0;
            if (ReadInt(layer, *node.layer, *this)) {
                if (layer < 0 || layer > 31)
                    Fail("a layer is 0 to 31");
                else
                    go.SetLayer(layer);
            }
        }
        eng::Transform& t = go.transform();
        if (node.position) {
            FieldScope s(*this, "position");
            glm::vec3 p;
            if (ReadVec(&p.x, 3, *node.position, *this, false)) t.SetLocalPosition(p);
        }
        if (node.rotation) {
            FieldScope s(*this, "rotation");
            const Json& r = *node.rotation;
            if (r.is_object()) {
                // The size test refuses extra keys next to "quat", so a misspelt or surplus key is
                // not silently dropped.
                if (r.size() != 1 || !r.contains("quat")) {
                    Fail("expected [x, y, z] Euler angles or {\"quat\": [x, y, z, w]}");
                } else {
                    glm::quat q;
                    if (ReadQuat(q, r["quat"], *this)) t.SetLocalRotation(q);
                }
            } else {
                glm::vec3 e;
                if (ReadVec(&e.x, 3, r, *this, false)) t.SetLocalRotation(eng::QuatFromEuler(e));
            }
        }
        if (node.scale) {
            FieldScope s(*this, "scale");
            const Json& sc = *node.scale;
            // A single number scales all axes alike: 2 gives (2, 2, 2).
            if (sc.is_number()) {
                t.SetLocalScale(glm::vec3(sc.get<float>()));
            } else {
                glm::vec3 v;
                if (ReadVec(&v.x, 3, sc, *this, false)) t.SetLocalScale(v);
            }
        }
    }

    // Runs before AddComponents, so the renderer comes ahead of the listed components.
    void AddMeshShorthand(eng::GameObject& go, const NodeKeys& node) {
        auto* mr = go.AddComponent<eng::MeshRenderer>();
        loc_.component = "MeshRenderer";
        if (node.mesh) {
            FieldScope s(*this, "mesh");
            mr->mesh = Mesh(*node.mesh);
        } else {
            Fail("\"material\" without \"mesh\"");
        }
        if (node.material) {
            FieldScope s(*this, "material");
            ReadMaterial(mr->material, *node.material, *this);
        }
        // Left set, this would name the renderer in later errors that concern the object itself.
        loc_.component.clear();
    }

    // A bad entry is reported and passed over, so the entries after it are still built and their
    // errors are found in the same run.
    void AddComponents(eng::GameObject& go, const Json& list) {
        if (!list.is_array()) {
            FieldScope s(*this, "components");
            Fail("expected a list");
            return;
        }
        for (const Json& entry : list) {
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
                Fail("a component needs \"type\"");
                continue;
            }
            const std::string type = entry["type"].get<std::string>();
            loc_.component = type;
            const ComponentInfo* info = Registry::Get().FindComponent(type);
            if (!info) {
                Fail("unknown component type");
                loc_.component.clear();
                continue;
            }
            std::unique_ptr<eng::Component> c = info->create();
            // Ownership goes to the object here, and the plain pointer is used from now on. The
            // component is attached before its fields are read.
            eng::Component* raw = go.AttachComponent(std::move(c));
            if (entry.contains("enabled")) {
                FieldScope s(*this, "enabled");
                bool e = true;
                if (ReadBool(e, entry["enabled"], *this)) raw->SetEnabled(e);
            }
            // These two are dealt with here and are not fields of the component, so ReadFields is
            // told about them.
            static const std::vector<std::string> kEntryKeys = {"type", "enabled"};
            Registry::Get().ReadFields(info->table, info->self(raw), entry, *this, kEntryKeys);
            // Only queued: a check may depend on references that are not resolved yet, or on
            // values that "set" still changes further up.
            if (!info->table.checks.empty()) checks_.push_back({info, raw, loc_});
            loc_.component.clear();
        }
    }

    // An instance's own values for components inside it: {"Door/Number": {"WorldText": {"text": "4"}}}.
    // Paths are relative to the instance root ("." is the root), and so are references in the values.
    void ApplyInstanceValues(eng::GameObject& root, const Json& set) {
        if (!set.is_object()) {
            FieldScope s(*this, "set");
            Fail("expected {object path: {component type: {fields}}}");
            return;
        }
        // Copied, since loc_.object is overwritten for each entry below.
        const std::string rootPath = loc_.object;
        eng::GameObject* savedScope = scope_;
        // Without this, a reference in the values would be looked up from wherever the instance
        // stands instead of inside it. Such references are queued after those of the prefab itself
        // and so are applied after them.
        scope_ = &root;
        for (auto it = set.begin(); it != set.end(); ++it) {
            // For an instance "House" the key "Door/Number" gives "House/Door/Number" in messages,
            // and "." gives just "House".
            loc_.object = it.key() == "." ? rootPath : rootPath + "/" + it.key();
            std::string why;
            eng::GameObject* target = Resolve(it.key(), &root, why);
            if (!target) {
                Fail(why);
                continue;
            }
            if (!it.value().is_object()) {
                Fail("expected {component type: {fields}}");
                continue;
            }
            for (auto c = it.value().begin(); c != it.value().end(); ++c) {
                loc_.component = c.key();
                const ComponentInfo* info = Registry::Get().FindComponent(c.key());
                // Changes a component that already exists and never adds one. Its checks were
                // queued when it was built, so they will see the values set here.
                eng::Component* comp = info ? info->findOn(*target) : nullptr;
                if (!info)
                    Fail("unknown component type");
                else if (!comp)
                    Fail("the object has no such component to set");
                else if (!c.value().is_object())
                    Fail("expected an object of fields");
                else
                    Registry::Get().ReadFields(info->table, info->self(comp), c.value(), *this, {});
                loc_.component.clear();
            }
        }
        scope_ = savedScope;
        loc_.object = rootPath;
    }

    void AddChildren(eng::Scene& scene, eng::GameObject& go, const Json& list, const std::string& path) {
        if (!list.is_array()) {
            FieldScope s(*this, "children");
            Fail("expected a list");
            return;
        }
        // A child that cannot be built is skipped, and its siblings are still tried.
        for (const Json& child : list) BuildObject(scene, child, &go.transform(), path);
    }

    std::shared_ptr<ContentCache> cache_;
    std::vector<std::string>& errors_;
    Location loc_;
    std::vector<Deferred> deferred_;
    std::vector<Checked> checks_;
    std::vector<eng::GameObject*> roots_;
    eng::GameObject* scope_ = nullptr;  // prefab instance root for references; null: the scene
    // True between the start of a prefab and the creation of its root object, which is not known
    // before then.
    bool scopePending_ = false;
    std::vector<std::string> prefabStack_;
    std::vector<eng::PrefabRef> keepAlive_;
    std::vector<std::shared_ptr<const Json>> keepDocs_;
    std::function<const Json*(const std::string&)> meshLookup_;
    // Takes the meshes built while neither SetMeshes nor a prefab has named another map. The
    // pointer below aims into this object, so a context must not be copied or moved.
    std::unordered_map<const Json*, eng::MeshRef> ownMeshCache_;
    std::unordered_map<const Json*, eng::MeshRef>* meshCache_ = &ownMeshCache_;
};

// Builds one free-standing instance with a context of its own, so its references are resolved
// before it returns. An instance nested in a scene or another prefab does not come through here:
// it shares the surrounding context. The object may be returned even when errors were added.
eng::GameObject* BuildFromData(const std::shared_ptr<PrefabData>& data, eng::Scene& scene,
                               eng::Transform* parent, std::vector<std::string>& errors) {
    // Holding the lock's result in a local keeps the cache alive for the whole build.
    auto cache = data->cache.lock();
    if (!cache) {
        errors.push_back(DisplayPath(data->file) + ": the content cache is gone");
        return nullptr;
    }
    BuildContext ctx(cache, errors);
    eng::GameObject* go = ctx.BuildPrefabRoot(scene, *data, parent, "");
    // Checks may rely on resolved references, so they run only if all of those succeeded.
    if (ctx.ResolveDeferred()) ctx.RunChecks();
    return go;
}

}  // namespace

// ---- ContentCache ----

namespace {

// Adds the content to the end of `text`. On failure part of the file may already be in it, so the
// caller must not use it then.
bool ReadWholeFile(const std::filesystem::path& file, std::string& text) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return false;
    char buf[65536];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    // fread gives 0 both at the end of the file and on an error. Only the stream can tell which,
    // so it is asked before it is closed.
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

}  // namespace

// Prefab calls weak_from_this, which yields something usable only if a shared_ptr owns the object,
// hence creation through this function.
std::shared_ptr<ContentCache> ContentCache::Create(std::filesystem::path dataRoot) {
    return std::shared_ptr<ContentCache>(new ContentCache(std::move(dataRoot)));
}

// A parsed document is kept and shared by all who ask for the same path, so later changes on disk
// are not seen. Failures are not kept, and the next call tries the file again.
std::shared_ptr<const Json> ContentCache::File(const std::string& path, std::string& error) {
    if (std::string why = CheckDataPath(path); !why.empty()) {
        error = "bad data path \"" + path + "\": " + why;
        return nullptr;
    }
    auto it = files_.find(path);
    if (it != files_.end()) return it->second;
    const std::filesystem::path full = root_ / path;
    std::error_code ec;
    // Links could still lead out of the data folder; the resolved file must stay inside it.
    if (canonRoot_.empty()) canonRoot_ = std::filesystem::weakly_canonical(root_, ec);
    const auto& canonRoot = canonRoot_;
    // Links are resolved as far as the path exists, so a missing file still gets through to the
    // "not found" message below.
    const auto canonFile = std::filesystem::weakly_canonical(full, ec);
    // With the root /d, the file /d/a/b.json gives "a/b.json" and is accepted, while /x/b.json
    // gives "../x/b.json" and is refused for its first part. The result is empty if the two have
    // no common base, which is tested before begin() is read.
    const auto rel = canonFile.lexically_relative(canonRoot);
    if (ec || rel.empty() || *rel.begin() == "..") {
        error = "\"" + path + "\" is outside the data folder";
        return nullptr;
    }
    std::string text;
    if (!std::filesystem::is_regular_file(full, ec) || !ReadWholeFile(full, text)) {
        error = "file \"" + DisplayPath(path) + "\" not found";
        return nullptr;
    }
    try {
        // Const, because prefabs, meshes and scenes keep pointers to nodes inside it that a change
        // could invalidate.
        auto doc = std::make_shared<const Json>(ParseJson(text));
        files_[path] = doc;
        return doc;
    } catch (const Json::exception& e) {
        // parse_error, and out_of_range for a number too large for a double (1e999)
        error = DisplayPath(path) + ": invalid JSON: " + e.what();
        return nullptr;
    }
}

// Gives null for a null reference, for a prefab from elsewhere and for one whose data is gone.
// Entries of freed prefabs may stay behind: their weak pointer is then expired, and a new prefab
// at the same address overwrites the entry.
std::shared_ptr<PrefabData> ContentCache::PrefabDataOf(const eng::PrefabRef& p) const {
    auto it = data_.find(p.get());
    return it == data_.end() ? nullptr : it->second.lock();
}

eng::PrefabRef ContentCache::Prefab(const std::string& path, std::vector<std::string>& errors) {
    // Such a prefab is still being checked further up the call stack. Handing it out lets
    // EnterPrefab meet the same key twice and report the cycle; loading it again would recurse
    // without end.
    if (auto it = loading_.find(path); it != loading_.end()) return it->second;
    // An entry whose prefab has been freed counts as absent, and the prefab is loaded and checked
    // again.
    if (auto it = prefabs_.find(path); it != prefabs_.end())
        if (auto p = it->second.lock()) return p;

    std::string file, fragment;
    SplitFragment(path, file, fragment);
    std::string err;
    auto doc = File(file, err);
    if (!doc) {
        errors.push_back("prefab \"" + path + "\": " + err);
        return nullptr;
    }
    const Json* node = nullptr;
    if (!doc->is_object()) {
        errors.push_back(DisplayPath(file) + ": a prefab file is an object");
        return nullptr;
    }
    for (auto it = doc->begin(); it != doc->end(); ++it)
        if (it.key() != "prefab" && it.key() != "prefabs" && it.key() != "meshes") {
            errors.push_back(DisplayPath(file) + ": unknown key \"" + it.key() + "\" in a prefab file");
            return nullptr;
        }
    // "props.json" takes the value of "prefab" in that file, while "props.json#door" takes "door"
    // from its "prefabs".
    if (fragment.empty()) {
        if (!doc->contains("prefab")) {
            errors.push_back(DisplayPath(file) + ": no \"prefab\" (name one of its \"prefabs\" with #name)");
            return nullptr;
        }
        node = &(*doc)["prefab"];
    } else {
        if (!doc->contains("prefabs") || !(*doc)["prefabs"].is_object() ||
            !(*doc)["prefabs"].contains(fragment)) {
            errors.push_back(DisplayPath(file) + ": no prefab named \"" + fragment + "\"");
            return nullptr;
        }
        // Leads into the document, which data->doc keeps alive.
        node = &(*doc)["prefabs"][fragment];
    }

    auto data = std::make_shared<PrefabData>();
    data->cache = weak_from_this();
    data->doc = doc;
    data->node = node;
    data->file = file;
    data->key = path;
    auto prefab = std::make_shared<eng::Prefab>();
    // Falls back to the path. A description that is not an object is let through here and reported
    // by BuildObject during the check below.
    prefab->name = node->is_object() && node->contains("name") && (*node)["name"].is_string()
                       ? (*node)["name"].get<std::string>()
                       : path;
    // This capture is what owns the PrefabData, as data_ refers to it only weakly; it lives as
    // long as the prefab does. An instantiation has no list to hand errors to, so they go to the
    // log.
    prefab->build = [data](eng::Scene& scene, eng::Transform* parent) -> eng::GameObject* {
        std::vector<std::string> errs;
        eng::GameObject* go = BuildFromData(data, scene, parent, errs);
        for (const std::string& e : errs) spdlog::error("{}", e);
        return go;
    };
    // Has to be entered before the check, because a prefab that refers back to this one looks its
    // data up while the check is running.
    data_[prefab.get()] = data;

    // Check it once by building it into a scratch scene that is never woken.
    loading_[path] = prefab;
    // The caller's list may already hold messages, so only growth counts. Errors of prefabs nested
    // inside go to the same list and therefore refuse this one too.
    const size_t before = errors.size();
    {
        eng::Scene scratch;
        scratch.BeginBuild();
        // The objects go away with the scratch scene, but the meshes stay in the prefab's data, so
        // the first real instance finds them built.
        BuildFromData(data, scratch, nullptr, errors);
    }
    loading_.erase(path);
    if (errors.size() != before) {
        data_.erase(prefab.get());
        return nullptr;
    }
    // Only a prefab that passed is remembered. A refused one is checked again at each request and
    // reports its errors each time.
    prefabs_[path] = prefab;
    return prefab;
}

// Finished icons are kept by strong references, so each pair of prefab and size is drawn once.
// Failures are not kept.
eng::SpriteRef ContentCache::Icon(const std::string& prefabPath, int size, std::vector<std::string>& errors) {
    // The size is part of the key: the same prefab at 64 and at 128 gives two entries.
    const std::string key = prefabPath + "@" + std::to_string(size);
    if (auto it = icons_.find(key); it != icons_.end()) return it->second;
    eng::PrefabRef p = Prefab(prefabPath, errors);
    if (!p) return nullptr;
    auto data = PrefabDataOf(p);
    if (!data) return nullptr;
    eng::SpriteRef s;
    {
        eng::Scene scratch;
        scratch.BeginBuild();
        eng::GameObject* root = BuildFromData(data, scratch, nullptr, errors);
        if (!root) return nullptr;
        // Drawn inside the block, while the scratch scene still owns the objects.
        s = RenderIcon(*root, size);
        s->name = prefabPath;
    }
    icons_[key] = s;
    return s;
}

// ---- SceneLoader ----

std::string SceneLoader::ErrorText() const {
    // One message per line, each with a line break after it; empty if the last load went well.
    std::string s;
    for (const std::string& e : errors_) s += e + "\n";
    return s;
}

eng::PrefabRef SceneLoader::LoadPrefab(const std::string& path) {
    // The errors kept are those of the latest call only, whether it loaded a prefab or a scene.
    errors_.clear();
    return cache_->Prefab(path, errors_);
}

// Errors found before BeginBuild leave the scene untouched. Later ones are collected through all
// the build steps, and then the objects created here are destroyed again, so the scene is never
// left half loaded.
bool SceneLoader::Load(eng::Scene& scene, const std::string& scenePath) {
    errors_.clear();
    hasNavmesh_ = false;
    navSettings_ = {};

    // Gather the files: the main one first, then includes depth first.
    struct FileEntry {
        std::string path;
        std::shared_ptr<const Json> doc;
    };
    std::vector<FileEntry> files;
    // `seen` holds every file taken so far, `stack` only the chain of files whose includes are
    // being followed. The first finds repeats, the second cycles.
    std::set<std::string> seen;
    std::vector<std::string> stack;
    static const std::vector<std::string> kSceneKeys = {"include", "meshes", "objects", "patches", "navmesh"};

    // A std::function, because the lambda has to call itself by name.
    std::function<void(const std::string&, const std::string&)> addFile = [&](const std::string& path,
                                                                              const std::string& from) {
        const std::string prefix = from.empty() ? "" : DisplayPath(from) + ": ";
        // Comes before the test for repeats, since a file on the stack is in `seen` as well and a
        // cycle deserves its own message. Starting at `i` leaves out the files that merely lead to
        // the loop: for m, a, b and again a the text is "a -> b -> a".
        for (size_t i = 0; i < stack.size(); ++i)
            if (stack[i] == path) {
                std::string chain;
                for (size_t k = i; k < stack.size(); ++k) chain += stack[k] + " -> ";
                errors_.push_back(prefix + "include cycle: " + chain + path);
                return;
            }
        // A file taken twice would create its objects twice, so naming it again is an error.
        if (seen.count(path)) {
            errors_.push_back(prefix + "\"" + path + "\" is included more than once");
            return;
        }
        std::string err;
        auto doc = cache_->File(path, err);
        if (!doc) {
            errors_.push_back(prefix + err);
            return;
        }
        seen.insert(path);
        if (!doc->is_object()) {
            errors_.push_back(DisplayPath(path) + ": a scene file is an object");
            return;
        }
        for (auto it = doc->begin(); it != doc->end(); ++it)
            if (!Contains(kSceneKeys, it.key()))
                errors_.push_back(DisplayPath(path) + ": unknown key \"" + it.key() + "\" in a scene file");
        // Entered before its includes are followed. This order is also the order in which objects
        // are built and patches applied.
        files.push_back({path, doc});
        if (!doc->contains("include")) return;
        const Json& inc = (*doc)["include"];
        if (!inc.is_array()) {
            errors_.push_back(DisplayPath(path) + ": \"include\" must be a list of paths");
            return;
        }
        stack.push_back(path);
        for (const Json& e : inc) {
            if (!e.is_string()) {
                errors_.push_back(DisplayPath(path) + ": \"include\" must be a list of paths");
                continue;
            }
            const std::string p = e.get<std::string>();
            if (std::string why = CheckDataPath(p, true); !why.empty()) {
                errors_.push_back(DisplayPath(path) + ": bad include \"" + p + "\": " + why);
                continue;
            }
            if (p.find('*') == std::string::npos) {
                addFile(p, path);
                continue;
            }
            for (const std::string& m : ExpandPattern(cache_->root(), p))
                if (!seen.count(m) && std::find(stack.begin(), stack.end(), m) == stack.end())
                    addFile(m, path);
        }
        stack.pop_back();
    };
    addFile(scenePath, "");
    // A file that is missing or malformed would bring further errors about absent objects and
    // meshes, so loading stops here.
    if (!errors_.empty()) return false;

    // Named meshes of all files.
    std::map<std::string, const Json*> meshes;
    // All files of the scene share one set of mesh names, so an object can use a mesh defined in
    // another file. The pointers stay valid because `files` holds the documents.
    for (const FileEntry& f : files) {
        if (!f.doc->contains("meshes")) continue;
        const Json& m = (*f.doc)["meshes"];
        if (!m.is_object()) {
            errors_.push_back(DisplayPath(f.path) + ": \"meshes\" must be an object of named meshes");
            continue;
        }
        for (auto it = m.begin(); it != m.end(); ++it) {
            // emplace keeps the first entry and reports through `second` that the name was taken.
            if (!meshes.emplace(it.key(), &it.value()).second)
                errors_.push_back(DisplayPath(f.path) + ": mesh \"" + it.key() +
                                  "\" is defined twice in the scene");
        }
    }
    BuildContext ctx(cache_, errors_);
    // The settings may stand in any one of the files, but only in one.
    for (const FileEntry& f : files)
        if (f.doc->contains("navmesh")) {
            if (hasNavmesh_) {
                errors_.push_back(DisplayPath(f.path) + ": a second \"navmesh\" section in the scene");
                continue;
            }
            hasNavmesh_ = true;
            ctx.SetFile(f.path);
            FieldScope s(ctx, "navmesh");
            ReadValue(navSettings_, (*f.doc)["navmesh"], ctx);
        }
    // Last way out before the scene is touched; from BeginBuild on, both exits call EndBuild.
    if (!errors_.empty()) return false;
    std::unordered_map<const Json*, eng::MeshRef> meshCache;
    ctx.SetMeshes(
        [&meshes](const std::string& n) -> const Json* {
            auto it = meshes.find(n);
            return it == meshes.end() ? nullptr : it->second;
        },
        &meshCache);

    scene.BeginBuild();
    // All objects of all files are built before the first patch, so a patch may change an object
    // from any file, whatever the order of the includes.
    for (const FileEntry& f : files) {
        ctx.SetFile(f.path);
        if (!f.doc->contains("objects")) continue;
        const Json& objs = (*f.doc)["objects"];
        if (!objs.is_array()) {
            errors_.push_back(DisplayPath(f.path) + ": \"objects\" must be a list");
            continue;
        }
        for (const Json& o : objs) ctx.BuildObject(scene, o, nullptr, "");
    }
    // Patches run in file order, main file first. If two set the same value of an object, the
    // later one stays.
    for (const FileEntry& f : files) {
        ctx.SetFile(f.path);
        if (!f.doc->contains("patches")) continue;
        const Json& patches = (*f.doc)["patches"];
        if (!patches.is_array()) {
            errors_.push_back(DisplayPath(f.path) + ": \"patches\" must be a list");
            continue;
        }
        for (const Json& p : patches) ctx.ApplyPatch(p);
    }
    // References are resolved even after errors, to report the bad ones in the same run. The
    // checks are left out then, since they would judge objects that are only partly filled.
    if (ctx.ResolveDeferred() && errors_.empty()) ctx.RunChecks();

    if (!errors_.empty()) {
        // Refuse the scene: nothing was woken yet, so the objects go without callbacks.
        for (eng::GameObject* r : ctx.roots()) scene.DestroyImmediate(r);
        // The build is closed only after the refused objects have been destroyed, so none of them
        // is left in the scene at that point.
        scene.EndBuild();
        return false;
    }
    scene.EndBuild();
    return true;
}

}  // namespace content

#pragma once
// Component registry: maps the type names used in scene data to C++ factories and field tables.
//
// Each component registers itself in its own .cpp, so adding one never edits a central list:
//
//     REGISTER_COMPONENT(Kapi, [](auto& f) {
//         f.Field("odaID", &Kapi::odaID);
//         f.Field("sleepingBar", &Kapi::sleepingBar);   // eng::Ref<...>: an object path in the data
//         f.Field("kapiAcilmaAcisi", &Kapi::kapiAcilmaAcisi);
//     });
//     REGISTER_STRUCT(ESYA, [](auto& f) { f.Field("esyaID", &ESYA::esyaID); ... });
//     REGISTER_ENUM(ZorunluEsya, {{"degil", 0}, {"yatak", 1}, {"klozet", 2}});
//
// A field's kind follows from its C++ type: bool, int32_t, float, std::string, registered enums,
// glm::vec2/vec3/vec4 (vec4 also takes "#rrggbb"/"#rrggbbaa"), glm::quat (x,y,z,w or {"euler":[..]}),
// eng::Ref<eng::GameObject>, eng::Ref<AnyComponent>, eng::PrefabRef, eng::SpriteRef, eng::MeshRef,
// eng::Material, registered structs, registered value types, and std::vector of any of these.
// docs/data-format.md describes the text forms.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include "content/Json.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Mesh.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UICommon.h"

namespace content {

// Json: see content/Json.h

// The loader's side of reading one value: error reporting with the full location, deferred object
// references, and access to prefabs, meshes and icons. Implemented by the loader.
class ReadContext {
public:
    virtual ~ReadContext() = default;

    // Records an error at the current location (file, object, component, field); returns false.
    virtual bool Fail(const std::string& what) = 0;

    // Object references are resolved after every object of the scene (or prefab instance) exists.
    // `apply` gets the object the path names; it returns false after calling Fail itself.
    virtual void DeferObject(const std::string& path,
                             std::function<bool(eng::GameObject&, ReadContext&)> apply) = 0;

    virtual eng::PrefabRef Prefab(const std::string& dataPath) = 0;
    virtual eng::MeshRef Mesh(const Json& description) = 0;
    virtual eng::SpriteRef Sprite(const Json& description) = 0;
    // A value kept in another data file: {"$file": "catalog.json", "$pointer": "/items"}.
    virtual const Json* External(const Json& description) = 0;

    // Field path segments for messages ("allEsya[3].esyaPrefab").
    virtual void PushField(const std::string& segment) = 0;
    virtual void PopField() = 0;
};

// Keeps the field path balanced across early returns.
class FieldScope {
public:
    FieldScope(ReadContext& c, const std::string& segment) : c_(c) { c_.PushField(segment); }
    ~FieldScope() { c_.PopField(); }
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

private:
    ReadContext& c_;
};

// Reads a JSON value into an object of some type. Stored type-erased.
using ValueReader = std::function<bool(void* out, const Json& value, ReadContext& ctx)>;

struct FieldInfo {
    std::string name;
    std::function<bool(void* owner, const Json& value, ReadContext& ctx)> read;
};

// A method a button or another UI event may call, with an optional fixed argument from the data.
struct MethodInfo {
    std::string name;
    // Returns the call, or an empty function after reporting a bad argument.
    std::function<std::function<void()>(eng::Component* self, const Json* arg, ReadContext& ctx)> bind;
};

struct StructInfo {
    std::string name;
    std::type_index type;
    std::vector<FieldInfo> fields;
    std::vector<std::type_index> bases;  // field tables inherited, looked up when used
    std::vector<MethodInfo> methods;
    // Run once every reference of the build is resolved, before Awake; false after ctx.Fail.
    std::vector<std::function<bool(void* owner, ReadContext& ctx)>> checks;
    const FieldInfo* FindField(const std::string& fieldName) const;
    const MethodInfo* FindMethod(const std::string& methodName) const;
};

struct ComponentInfo {
    StructInfo table;
    std::function<std::unique_ptr<eng::Component>()> create;
    // Finds a component of exactly this registered type (or derived) on an object.
    std::function<eng::Component*(eng::GameObject&)> findOn;
    // The address field readers work on (the T inside the component, whatever T's bases).
    void* (*self)(eng::Component*) = nullptr;
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int64_t>> values;
};

template <class T>
class FieldTable;

class Registry {
public:
    static Registry& Get();

    template <class T, class Fn>
    bool AddComponent(const char* name, Fn&& describe) {
        static_assert(std::is_base_of_v<eng::Component, T>, "components derive from eng::Component");
        ComponentInfo info{StructInfo{name, typeid(T), {}, {}, {}, {}},
                           [] { return std::unique_ptr<eng::Component>(std::make_unique<T>()); },
                           [](eng::GameObject& go) -> eng::Component* { return go.GetComponent<T>(); },
                           [](eng::Component* c) -> void* { return static_cast<T*>(c); }};
        FieldTable<T> table(info.table);
        describe(table);
        return AddComponentInfo(std::move(info));
    }
    template <class T, class Fn>
    bool AddStruct(const char* name, Fn&& describe) {
        StructInfo info{name, typeid(T), {}, {}, {}, {}};
        FieldTable<T> table(info);
        describe(table);
        return AddStructInfo(std::move(info));
    }
    template <class E>
    bool AddEnum(const char* name, std::vector<std::pair<std::string, int64_t>> values) {
        static_assert(std::is_enum_v<E>);
        return AddEnumInfo(typeid(E), EnumInfo{name, std::move(values)});
    }
    // A type with its own text form (an audio clip, a curve...). `read(T&, json, ctx)`.
    template <class T, class Fn>
    bool AddValueType(const char* name, Fn&& read) {
        ValueReader r = [fn = std::forward<Fn>(read)](void* out, const Json& j, ReadContext& c) -> bool {
            return fn(*static_cast<T*>(out), j, c);
        };
        return AddValueReader(typeid(T), name, std::move(r));
    }

    const ComponentInfo* FindComponent(const std::string& name) const;
    const ComponentInfo* FindComponent(std::type_index type) const;
    const StructInfo* FindStruct(std::type_index type) const;
    const EnumInfo* FindEnum(std::type_index type) const;
    const ValueReader* FindValueReader(std::type_index type) const;
    // Registered name of a component, struct, enum or value type, for messages.
    std::string NameOf(std::type_index type) const;
    std::vector<std::string> ComponentNames() const;

    // Reads every key of `object` except those in `skip` into a registered struct or component table;
    // unknown keys are errors. Fields of inherited tables are found too.
    bool ReadFields(const StructInfo& table, void* owner, const Json& object, ReadContext& ctx,
                    const std::vector<std::string>& skip = {}) const;

    // Reads a registered struct value (used for struct fields whose type is known only at run time).
    bool ReadStruct(std::type_index type, void* out, const Json& value, ReadContext& ctx) const;
    bool ReadEnum(std::type_index type, int64_t& out, const Json& value, ReadContext& ctx) const;
    bool ReadValue(std::type_index type, void* out, const Json& value, ReadContext& ctx) const;

private:
    bool AddComponentInfo(ComponentInfo info);
    bool AddStructInfo(StructInfo info);
    bool AddEnumInfo(std::type_index type, EnumInfo info);
    bool AddValueReader(std::type_index type, std::string name, ValueReader reader);

    std::map<std::string, std::unique_ptr<ComponentInfo>> components_;
    std::map<std::type_index, const ComponentInfo*> componentsByType_;
    std::map<std::type_index, StructInfo> structs_;
    std::map<std::type_index, EnumInfo> enums_;
    std::map<std::type_index, std::pair<std::string, ValueReader>> values_;
};

// ---- readers for the built-in value kinds ----

bool ReadBool(bool& out, const Json& j, ReadContext& c);
bool ReadInt(int32_t& out, const Json& j, ReadContext& c);
bool ReadFloat(float& out, const Json& j, ReadContext& c);
bool ReadString(std::string& out, const Json& j, ReadContext& c);
bool ReadVec(float* out, int n, const Json& j, ReadContext& c, bool allowColour);
bool ParseHexColour(const std::string& s, glm::vec4& out);
bool ReadQuat(glm::quat& out, const Json& j, ReadContext& c);
bool ReadMaterial(eng::Material& out, const Json& j, ReadContext& c);
// An object path, or null for an empty reference.
bool ReadPath(std::string& out, bool& isNull, const Json& j, ReadContext& c);

template <class V>
struct IsVector : std::false_type {};
template <class V, class A>
struct IsVector<std::vector<V, A>> : std::true_type {};
template <class V>
struct IsUIEvent : std::false_type {};
template <class... A>
struct IsUIEvent<eng::UIEvent<A...>> : std::true_type {};
template <class V>
struct IsRef : std::false_type {};
template <class V>
struct IsRef<eng::Ref<V>> : std::true_type {
    using Target = V;
};

// Parses one persistent call {"target": path, "method": "Type.Method", "arg": value}; `bound` receives the
// call once the target is resolved.
bool ReadCall(const Json& j, ReadContext& c, std::function<void(std::function<void()>)> bound);

// Reads `j` into `out` by the static type V. Values given as {"$file": ...} are taken from that file.
template <class V>
bool ReadValue(V& out, const Json& jIn, ReadContext& c) {
    const Json* jp = &jIn;
    if (jIn.is_object() && jIn.contains("$file")) {
        jp = c.External(jIn);
        if (!jp) return false;
    }
    const Json& j = *jp;
    if constexpr (std::is_same_v<V, bool>) {
        return ReadBool(out, j, c);
    } else if constexpr (std::is_same_v<V, int32_t>) {
        return ReadInt(out, j, c);
    } else if constexpr (std::is_same_v<V, float>) {
        return ReadFloat(out, j, c);
    } else if constexpr (std::is_same_v<V, std::string>) {
        return ReadString(out, j, c);
    } else if constexpr (std::is_enum_v<V>) {
        int64_t v = 0;
        if (!Registry::Get().ReadEnum(typeid(V), v, j, c)) return false;
        out = static_cast<V>(v);
        return true;
    } else if constexpr (std::is_same_v<V, glm::vec2>) {
        return ReadVec(&out.x, 2, j, c, false);
    } else if constexpr (std::is_same_v<V, glm::vec3>) {
        return ReadVec(&out.x, 3, j, c, false);
    } else if constexpr (std::is_same_v<V, glm::vec4>) {
        return ReadVec(&out.x, 4, j, c, true);
    } else if constexpr (std::is_same_v<V, glm::quat>) {
        return ReadQuat(out, j, c);
    } else if constexpr (std::is_same_v<V, eng::Material>) {
        return ReadMaterial(out, j, c);
    } else if constexpr (std::is_same_v<V, eng::PrefabRef>) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        if (!j.is_string()) return c.Fail("expected a prefab path");
        out = c.Prefab(j.get<std::string>());
        return out != nullptr;
    } else if constexpr (std::is_same_v<V, eng::MeshRef>) {
        out = c.Mesh(j);
        return out != nullptr;
    } else if constexpr (std::is_same_v<V, eng::SpriteRef>) {
        out = c.Sprite(j);
        return out != nullptr;
    } else if constexpr (IsRef<V>::value) {
        using T = typename IsRef<V>::Target;
        std::string path;
        bool isNull = false;
        if (!ReadPath(path, isNull, j, c)) return false;
        out.reset();
        if (isNull) return true;
        V* slot = &out;  // components never move, and vectors are sized before their elements are read
        c.DeferObject(path, [slot](eng::GameObject& go, ReadContext& ctx) -> bool {
            if constexpr (std::is_same_v<T, eng::GameObject>) {
                *slot = &go;
                return true;
            } else {
                T* comp = go.GetComponent<T>();
                if (!comp)
                    return ctx.Fail("object \"" + go.name + "\" has no " + Registry::Get().NameOf(typeid(T)));
                *slot = comp;
                return true;
            }
        });
        return true;
    } else if constexpr (IsUIEvent<V>::value) {
        // Persistent listeners; listeners added by code stay.
        if (!j.is_array()) return c.Fail("expected a list of calls");
        V* ev = &out;
        for (size_t i = 0; i < j.size(); ++i) {
            FieldScope s(c, "[" + std::to_string(i) + "]");
            if (!ReadCall(j[i], c, [ev](std::function<void()> call) {
                    ev->AddListener([call](auto&&...) { call(); });
                }))
                return false;
        }
        return true;
    } else if constexpr (IsVector<V>::value) {
        if (!j.is_array()) return c.Fail("expected an array");
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            FieldScope s(c, "[" + std::to_string(i) + "]");
            if (!ReadValue(out[i], j[i], c)) return false;
        }
        return true;
    } else {
        static_assert(std::is_class_v<V>, "no reader for this field type");
        return Registry::Get().ReadValue(typeid(V), &out, j, c);
    }
}

// How a bound method's fixed argument is kept between reading and calling.
template <class A>
struct MethodArg {
    using Stored = A;
    static const A& Pass(const A& v) { return v; }
};
template <class P>
struct MethodArg<P*> {
    using Stored = eng::Ref<P>;
    static P* Pass(const Stored& v) { return v.get(); }
};

// The table a registration lambda fills. T is the component or struct being described.
template <class T>
class FieldTable {
public:
    explicit FieldTable(StructInfo& info) : info_(info) {}

    // A data field bound to a member; C may be a base class of T.
    template <class M, class C>
    FieldTable& Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
        info_.fields.push_back({name, [member](void* owner, const Json& j, ReadContext& c) -> bool {
                                    T& obj = *static_cast<T*>(owner);
                                    return ReadValue(obj.*member, j, c);
                                }});
        return *this;
    }
    // Same as Field; reads better for references.
    template <class M, class C>
    FieldTable& Ref(const char* name, M C::*member) {
        return Field(name, member);
    }
    // A field applied through a setter: fn(T&, const V&).
    template <class V, class Fn>
    FieldTable& Setter(const char* name, Fn fn) {
        info_.fields.push_back({name, [fn](void* owner, const Json& j, ReadContext& c) -> bool {
                                    V v{};
                                    if (!ReadValue(v, j, c)) return false;
                                    fn(*static_cast<T*>(owner), v);
                                    return true;
                                }});
        return *this;
    }
    // A method the data may call from UI events: void() or void(one value).
    template <class C>
    FieldTable& Method(const char* name, void (C::*fn)()) {
        info_.methods.push_back(
            {name, [fn](eng::Component* self, const Json* arg, ReadContext& c) -> std::function<void()> {
                 if (arg) {
                     c.Fail("this method takes no argument");
                     return {};
                 }
                 eng::Ref<T> ref(static_cast<T*>(self));
                 return [ref, fn] {
                     if (T* t = ref.get()) (t->*fn)();
                 };
             }});
        return *this;
    }
    // An argument that is an object (`void(Image*)` or `void(eng::Ref<Image>)`) is written as its path;
    // a pointer argument receives null once that object is gone.
    template <class C, class A>
    FieldTable& Method(const char* name, void (C::*fn)(A)) {
        using V = typename MethodArg<std::remove_cvref_t<A>>::Stored;
        info_.methods.push_back(
            {name, [fn](eng::Component* self, const Json* arg, ReadContext& c) -> std::function<void()> {
                 if (!arg) {
                     c.Fail("this method needs \"arg\"");
                     return {};
                 }
                 // Held on the heap: an object reference in the argument is filled in after this returns.
                 auto v = std::make_shared<V>();
                 if (!ReadValue(*v, *arg, c)) return {};
                 eng::Ref<T> ref(static_cast<T*>(self));
                 return [ref, fn, v] {
                     if (T* t = ref.get()) (t->*fn)(MethodArg<std::remove_cvref_t<A>>::Pass(*v));
                 };
             }});
        return *this;
    }
    // A check of the finished component, run after every reference of the scene or prefab instance is
    // resolved and before Awake: fn(const T&, ReadContext&) returns false after calling ctx.Fail.
    template <class Fn>
    FieldTable& Check(Fn fn) {
        info_.checks.push_back(
            [fn](void* owner, ReadContext& c) -> bool { return fn(*static_cast<const T*>(owner), c); });
        return *this;
    }
    // Takes over the fields registered for a base class (component or struct).
    template <class B>
    FieldTable& Inherit() {
        static_assert(std::is_base_of_v<B, T>);
        info_.bases.push_back(typeid(B));
        return *this;
    }

private:
    StructInfo& info_;
};

}  // namespace content

#define HOTEL_CONTENT_CAT2(a, b) a##b
#define HOTEL_CONTENT_CAT(a, b) HOTEL_CONTENT_CAT2(a, b)

// Registration from a static initialiser. The libraries are linked whole, so these always run.
#define REGISTER_COMPONENT(Type, ...)                                              \
    [[maybe_unused]] static const bool HOTEL_CONTENT_CAT(kRegistered_, __LINE__) = \
        ::content::Registry::Get().AddComponent<Type>(#Type, __VA_ARGS__)
#define REGISTER_COMPONENT_AS(Type, Name, ...)                                     \
    [[maybe_unused]] static const bool HOTEL_CONTENT_CAT(kRegistered_, __LINE__) = \
        ::content::Registry::Get().AddComponent<Type>(Name, __VA_ARGS__)
#define REGISTER_STRUCT(Type, ...)                                                 \
    [[maybe_unused]] static const bool HOTEL_CONTENT_CAT(kRegistered_, __LINE__) = \
        ::content::Registry::Get().AddStruct<Type>(#Type, __VA_ARGS__)
#define REGISTER_ENUM(Type, ...)                                                   \
    [[maybe_unused]] static const bool HOTEL_CONTENT_CAT(kRegistered_, __LINE__) = \
        ::content::Registry::Get().AddEnum<Type>(#Type, __VA_ARGS__)
#define REGISTER_VALUE_TYPE(Type, ...)                                             \
    [[maybe_unused]] static const bool HOTEL_CONTENT_CAT(kRegistered_, __LINE__) = \
        ::content::Registry::Get().AddValueType<Type>(#Type, __VA_ARGS__)

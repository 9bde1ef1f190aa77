/*
 * Holds the process-wide tables that describe components, structs, enums and value types, and uses
 * them to fill C++ objects from JSON. Types are added first through the Add methods; ReadFields
 * then matches each JSON key to a FieldInfo, whose reader does the conversion, with the Read
 * functions at the end for basic values. ReadCall turns a JSON method call into a bound function,
 * in two stages because its target object is looked up later. Messages go to the ReadContext, and
 * a false result means that something was refused.
 */
#include "content/Registry.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include <spdlog/spdlog.h>

#include "engine/core/Transform.h"

namespace content {

// The static is built on the first call, so registrations made during static initialisation find
// it ready, whatever order they run in.
Registry& Registry::Get() {
    static Registry r;
    return r;
}

// Own fields come first, then the bases in listed order, each searched to its root, so a derived
// field hides a base's field of the same name. A base that is not registered is passed over
// without a message.
const FieldInfo* StructInfo::FindField(const std::string& fieldName) const {
    for (const FieldInfo& f : fields)
        if (f.name == fieldName) return &f;
    for (std::type_index b : bases) {
        const StructInfo* base = nullptr;
        if (const ComponentInfo* ci = Registry::Get().FindComponent(b))
            base = &ci->table;
        else
            base = Registry::Get().FindStruct(b);
        if (base)
            if (const FieldInfo* f = base->FindField(fieldName)) return f;
    }
    return nullptr;
}

// Same order as FindField, but only component bases are followed; struct bases are not searched
// for methods.
const MethodInfo* StructInfo::FindMethod(const std::string& methodName) const {
    for (const MethodInfo& m : methods)
        if (m.name == methodName) return &m;
    for (std::type_index b : bases)
        if (const ComponentInfo* ci = Registry::Get().FindComponent(b))
            if (const MethodInfo* m = ci->table.FindMethod(methodName)) return m;
    return nullptr;
}

// Checks the form, component type and method now, and leaves the object for later. True therefore
// means only that the description is well formed: bound has not necessarily run, and a missing
// component or a bad argument is reported by the deferred step.
bool ReadCall(const Json& j, ReadContext& c, std::function<void(std::function<void()>)> bound) {
    const char* form = "expected {\"target\": object path, \"method\": \"Component.Method\", \"arg\": value}";
    if (!j.is_object() || !j.contains("target") || !j["target"].is_string() || !j.contains("method") ||
        !j["method"].is_string())
        return c.Fail(form);
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "method" && it.key() != "arg") return c.Fail(form);
    const std::string method = j["method"].get<std::string>();
    // Split at the first dot: "Door.Open" gives type "Door" and method "Open".
    const size_t dot = method.find('.');
    if (dot == std::string::npos) return c.Fail("\"method\" is written \"Component.Method\"");
    const std::string type = method.substr(0, dot), name = method.substr(dot + 1);
    const ComponentInfo* info = Registry::Get().FindComponent(type);
    if (!info) return c.Fail("unknown component type \"" + type + "\"");
    const MethodInfo* m = info->table.FindMethod(name);
    if (!m) return c.Fail(type + " has no method \"" + name + "\" open to the data");
    const Json* arg = j.contains("arg") ? &j["arg"] : nullptr;
    std::optional<Json> argCopy;
    // Copied because the deferred step may run after the JSON tree is gone. A missing "arg"
    // reaches bind as a null pointer, while a written null arrives as a pointer to a JSON null.
    if (arg) argCopy = *arg;
    // info and m are captured as plain pointers into the registry's tables, so those entries must
    // stay in place until the step has run.
    c.DeferObject(j["target"].get<std::string>(),
                  [info, m, type, argCopy, bound](eng::GameObject& go, ReadContext& ctx) -> bool {
                      eng::Component* comp = info->findOn(go);
                      if (!comp) return ctx.Fail("object \"" + go.name + "\" has no " + type);
                      std::function<void()> call = m->bind(comp, argCopy ? &*argCopy : nullptr, ctx);
                      if (!call) return false;
                      bound(std::move(call));
                      return true;
                  });
    return true;
}

// Each ComponentInfo lives in its own heap block, owned by components_; componentsByType_ only
// points at it. A name already taken is refused and the first registration stays.
bool Registry::AddComponentInfo(ComponentInfo info) {
    const std::string name = info.table.name;
    if (components_.count(name)) {
        spdlog::error("component type \"{}\" registered twice", name);
        return false;
    }
    auto owned = std::make_unique<ComponentInfo>(std::move(info));
    // Has to come before the next line, which moves the pointer out of owned.
    componentsByType_[owned->table.type] = owned.get();
    components_[name] = std::move(owned);
    return true;
}

bool Registry::AddStructInfo(StructInfo info) {
    if (structs_.count(info.type)) {
        spdlog::error("struct \"{}\" registered twice", info.name);
        return false;
    }
    structs_.emplace(info.type, std::move(info));
    return true;
}

bool Registry::AddEnumInfo(std::type_index type, EnumInfo info) {
    if (enums_.count(type)) {
        spdlog::error("enum \"{}\" registered twice", info.name);
        return false;
    }
    enums_.emplace(type, std::move(info));
    return true;
}

bool Registry::AddValueReader(std::type_index type, std::string name, ValueReader reader) {
    if (values_.count(type)) {
        spdlog::error("value type \"{}\" registered twice", name);
        return false;
    }
    values_.emplace(type, std::make_pair(std::move(name), std::move(reader)));
    return true;
}

const ComponentInfo* Registry::FindComponent(const std::string& name) const {
    auto it = components_.find(name);
    return it == components_.end() ? nullptr : it->second.get();
}

const ComponentInfo* Registry::FindComponent(std::type_index type) const {
    auto it = componentsByType_.find(type);
    return it == componentsByType_.end() ? nullptr : it->second;
}

const StructInfo* Registry::FindStruct(std::type_index type) const {
    auto it = structs_.find(type);
    return it == structs_.end() ? nullptr : &it->second;
}

const EnumInfo* Registry::FindEnum(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : &it->second;
}

const ValueReader* Registry::FindValueReader(std::type_index type) const {
    auto it = values_.find(type);
    return it == values_.end() ? nullptr : &it->second.second;
}

// A name for messages. The last resort, type.name(), is implementation-defined and may be a
// mangled name.
std::string Registry::NameOf(std::type_index type) const {
    if (auto* c = FindComponent(type)) return c->table.name;
    if (auto* s = FindStruct(type)) return s->name;
    if (auto* e = FindEnum(type)) return e->name;
    auto it = values_.find(type);
    if (it != values_.end()) return it->second.first;
    if (type == std::type_index(typeid(eng::GameObject))) return "GameObject";
    return type.name();
}

std::vector<std::string> Registry::ComponentNames() const {
    std::vector<std::string> out;
    for (auto& [name, info] : components_) out.push_back(name);
    return out;
}

// Driven by the keys in the JSON, so fields it does not mention keep their values. An error does
// not stop the loop: all bad keys are reported in one pass, and fields already read stay written.
// Keys in skip are passed over unchecked, for the caller to deal with.
bool Registry::ReadFields(const StructInfo& table, void* owner, const Json& object, ReadContext& ctx,
                          const std::vector<std::string>& skip) const {
    if (!object.is_object()) return ctx.Fail("expected an object");
    bool ok = true;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        bool skipped = false;
        for (const std::string& s : skip) skipped = skipped || s == key;
        if (skipped) continue;
        FieldScope scope(ctx, key);
        const FieldInfo* f = table.FindField(key);
        if (!f) {
            ok = ctx.Fail("unknown field of " + table.name) && ok;
            continue;
        }
        // The read stands left of && on purpose. With ok first, one earlier error would stop all
        // later fields from being read or checked. owner is passed unchanged even when the field
        // came from a base table.
        ok = f->read(owner, it.value(), ctx) && ok;
    }
    return ok;
}

bool Registry::ReadStruct(std::type_index type, void* out, const Json& value, ReadContext& ctx) const {
    const StructInfo* s = FindStruct(type);
    if (!s) return ctx.Fail(std::string("no struct registered for ") + type.name());
    return ReadFields(*s, out, value, ctx);
}

// Names must match exactly, and a number must equal one listed value: with 1 and 2 listed, 3 is
// refused, so flags cannot be combined. out is written only on success.
bool Registry::ReadEnum(std::type_index type, int64_t& out, const Json& value, ReadContext& ctx) const {
    const EnumInfo* e = FindEnum(type);
    if (!e) return ctx.Fail(std::string("no enum registered for ") + type.name());
    if (value.is_string()) {
        for (auto& [n, v] : e->values)
            if (n == value.get_ref<const std::string&>()) {
                out = v;
                return true;
            }
        return ctx.Fail("\"" + value.get<std::string>() + "\" is not a " + e->name);
    }
    if (value.is_number_integer()) {
        int64_t n = value.get<int64_t>();
        for (auto& [name, v] : e->values)
            if (v == n) {
                out = v;
                return true;
            }
        return ctx.Fail(std::to_string(n) + " is not a " + e->name);
    }
    return ctx.Fail("expected a " + e->name + " name or number");
}

// A value reader wins over a struct table for the same type. Enums are not looked up here; they go
// through ReadEnum, which hands back an int64_t.
bool Registry::ReadValue(std::type_index type, void* out, const Json& value, ReadContext& ctx) const {
    if (const ValueReader* r = FindValueReader(type)) return (*r)(out, value, ctx);
    if (FindStruct(type)) return ReadStruct(type, out, value, ctx);
    return ctx.Fail(std::string("no reader registered for ") + type.name());
}

// ---- built-in readers ----

bool ReadBool(bool& out, const Json& j, ReadContext& c) {
    if (!j.is_boolean()) return c.Fail("expected true or false");
    out = j.get<bool>();
    return true;
}

bool ReadInt(int32_t& out, const Json& j, ReadContext& c) {
    if (j.is_number_integer()) {
        int64_t v = j.get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            return c.Fail("integer out of range");
        out = static_cast<int32_t>(v);
        return true;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // Whole numbers written as floats are accepted, so 3.0 reads as 3 while 3.5 fails. The
        // size test precedes the cast because converting an out-of-range double is undefined.
        if (std::floor(d) == d && std::fabs(d) < 2147483648.0) {
            out = static_cast<int32_t>(d);
            return true;
        }
    }
    return c.Fail("expected an integer");
}

bool ReadFloat(float& out, const Json& j, ReadContext& c) {
    if (!j.is_number()) return c.Fail("expected a number");
    out = j.get<float>();
    return true;
}

bool ReadString(std::string& out, const Json& j, ReadContext& c) {
    if (!j.is_string()) return c.Fail("expected a string");
    out = j.get<std::string>();
    return true;
}

namespace {

int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

}  // namespace

// Takes # with six or eight digits; without the last pair alpha stays 1. For "#ff8000" the pairs
// 255, 128 and 0 give about (1, 0.502, 0, 1). out is untouched on failure.
bool ParseHexColour(const std::string& s, glm::vec4& out) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    float ch[4] = {0, 0, 0, 1};
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        int hi = HexDigit(s[i + 1]);
        int lo = HexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) return false;
        ch[i / 2] = float(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

// out must have room for n floats in a row, and n must not exceed 4 when colours are allowed. A
// list needs exactly n entries. They are stored one by one, so a bad third entry leaves the first
// two written.
bool ReadVec(float* out, int n, const Json& j, ReadContext& c, bool allowColour) {
    if (allowColour && j.is_string()) {
        glm::vec4 col;
        if (!ParseHexColour(j.get<std::string>(), col))
            return c.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        for (int i = 0; i < n; ++i) out[i] = col[i];
        return true;
    }
    auto fail = [&] { return c.Fail("expected " + std::to_string(n) + " numbers"); };
    if (!j.is_array() || j.size() != size_t(n)) return fail();
    for (int i = 0; i < n; ++i) {
        if (!j[i].is_number()) return fail();
        out[i] = j[i].get<float>();
    }
    return true;
}

bool ReadQuat(glm::quat& out, const Json& j, ReadContext& c) {
    if (j.is_object()) {
        if (j.size() != 1 || !j.contains("euler"))
            return c.Fail("expected [x, y, z, w] or {\"euler\": [x, y, z]}");
        glm::vec3 e;
        FieldScope s(c, "euler");
        if (!ReadVec(&e.x, 3, j["euler"], c, false)) return false;
        out = eng::QuatFromEuler(e);
        return true;
    }
    float q[4];
    if (!ReadVec(q, 4, j, c, false)) return false;
    // The data lists x, y, z, w but the GLM constructor takes w first, hence q[3] in front.
    // Normalising makes up for rounded numbers in the file, as a rotation needs unit length.
    out = glm::normalize(glm::quat(q[3], q[0], q[1], q[2]));
    return true;
}

// Like ReadFields, goes on after an error and leaves unmentioned members as they were.
bool ReadMaterial(eng::Material& out, const Json& j, ReadContext& c) {
    if (!j.is_object()) return c.Fail("expected a material object");
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        FieldScope s(c, it.key());
        if (it.key() == "color")
            ok = ReadVec(&out.color.x, 4, it.value(), c, true) && ok;
        else if (it.key() == "transparent")
            ok = ReadBool(out.transparent, it.value(), c) && ok;
        else if (it.key() == "unlit")
            ok = ReadBool(out.unlit, it.value(), c) && ok;
        else if (it.key() == "name")
            ok = ReadString(out.name, it.value(), c) && ok;
        else
            ok = c.Fail("unknown field of Material") && ok;
    }
    return ok;
}

// Both null and an empty string mean no object. out is not written then, so callers must look at
// isNull before using it; on failure neither is written.
bool ReadPath(std::string& out, bool& isNull, const Json& j, ReadContext& c) {
    if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) {
        isNull = true;
        return true;
    }
    if (!j.is_string()) return c.Fail("expected an object path");
    isNull = false;
    out = j.get<std::string>();
    return true;
}

}  // namespace content

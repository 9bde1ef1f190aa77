/*
 * Turns room and player records into JSON text and back, and mends loaded records that contradict
 * themselves. Encoding appends to one string, member by member, with Field placing the commas.
 * Decoding runs a JsonCursor over the text and hands each key to a lambda that reads the value
 * into the matching member or skips it. The Decode functions do not call the Repair functions, so
 * a caller that needs consistent records runs those after a successful decode. The key names
 * appear once in the encoder and once in the decoder, and both must agree.
 */
#include "game/state/SaveFormat.h"

#include <algorithm>

#include "game/state/JsonCursor.h"

using savejson::AppendBool;
using savejson::AppendFloat;
using savejson::AppendInt;
using savejson::AppendKey;
using savejson::JsonCursor;

namespace {

// Commas go before every entry but the first, since JSON allows none at the end: {12, 5} becomes
// [12,5] and an empty list [].
void AppendIntList(std::string& out, const std::vector<int32_t>& v) {
    out += '[';
    for (size_t i = 0; i < v.size(); ++i) {
        if (i) out += ',';
        AppendInt(out, v[i]);
    }
    out += ']';
}

void AppendVec3(std::string& out, const glm::vec3& v) {
    out += "{\"x\":";
    AppendFloat(out, v.x);
    out += ",\"y\":";
    AppendFloat(out, v.y);
    out += ",\"z\":";
    AppendFloat(out, v.z);
    out += '}';
}

// Components are written by name with w last, while the glm::quat constructor in ReadQuat takes w
// first.
void AppendQuat(std::string& out, const glm::quat& q) {
    out += "{\"x\":";
    AppendFloat(out, q.x);
    out += ",\"y\":";
    AppendFloat(out, q.y);
    out += ",\"z\":";
    AppendFloat(out, q.z);
    out += ",\"w\":";
    AppendFloat(out, q.w);
    out += '}';
}

// The same layout as AppendIntList for elements that are objects; `one` appends a single element
// and must not add a comma itself.
template <class T, class F>
void AppendList(std::string& out, const std::vector<T>& v, F&& one) {
    out += '[';
    for (size_t i = 0; i < v.size(); ++i) {
        if (i) out += ',';
        one(out, v[i]);
    }
    out += ']';
}

// `first` belongs to one object: it starts true, and the first call clears it so that later keys
// get a comma in front. The caller must append the value straight after the call.
void Field(std::string& out, bool& first, std::string_view key) {
    if (!first) out += ',';
    first = false;
    AppendKey(out, key);
}

// Returning false from the lambda reports an entry that is not an int32. Entries read before it
// stay in `out`, which does no harm because Decode then drops the whole record.
bool ReadIntList(JsonCursor& c, std::vector<int32_t>& out) {
    out.clear();
    return c.ReadArray([&] {
        int32_t v = 0;
        if (!c.ReadInt32(v)) return false;
        out.push_back(v);
        return true;
    });
}

// Components absent from the object keep zero (identity for a rotation's w).
bool ReadVec3(JsonCursor& c, glm::vec3& v) {
    v = glm::vec3(0.0f);
    return c.ReadObject([&](std::string_view k) {
        if (k == "x") return c.ReadFloat(v.x);
        if (k == "y") return c.ReadFloat(v.y);
        if (k == "z") return c.ReadFloat(v.z);
        return c.SkipValue();
    });
}

bool ReadQuat(JsonCursor& c, glm::quat& q) {
    // The identity rotation, with w given first; {"y":0.5} therefore reads as x 0, y 0.5, z 0, w
    // 1, without being normalized.
    q = glm::quat(1, 0, 0, 0);
    return c.ReadObject([&](std::string_view k) {
        if (k == "x") return c.ReadFloat(q.x);
        if (k == "y") return c.ReadFloat(q.y);
        if (k == "z") return c.ReadFloat(q.z);
        if (k == "w") return c.ReadFloat(q.w);
        return c.SkipValue();
    });
}

// `one` fills a fresh element, which joins the list only after it was read in full.
template <class T, class F>
bool ReadList(JsonCursor& c, std::vector<T>& out, F&& one) {
    out.clear();
    return c.ReadArray([&] {
        T v{};
        if (!one(c, v)) return false;
        out.push_back(v);
        return true;
    });
}

// Shared frame of both decoders. `member` gets the record and a key, and must consume that key's
// value, through SkipValue if the key is unknown, so that the cursor stands at the next member.
template <class T, class F>
std::optional<T> Decode(std::string_view text, std::string* error, F&& member) {
    // Value initialization applies the member defaults, which is what a key missing from the text
    // leaves in place.
    T record{};
    JsonCursor c(text);
    const bool ok = c.ReadObject([&](std::string_view key) { return member(c, record, key); }) && c.Finish();
    if (!ok) {
        // The cursor may hold no error of its own although the read failed, so a general phrase
        // stands in for it.
        if (error) *error = c.ok() ? "not a JSON object" : c.error();
        return std::nullopt;
    }
    return record;
}

}  // namespace

// A new saved member needs a line here and one in DecodeOda; if the names differ, the decoder
// skips the key and the member silently keeps its default. The daily price multiplier is not
// written, so a loaded room starts at income 1.
void EncodeOdaTo(std::string& out, const ODA& o) {
    bool first = true;
    out += '{';
    Field(out, first, "odaID");
    AppendInt(out, o.odaID);
    Field(out, first, "allEsyaID");
    AppendIntList(out, o.allEsyaID);
    Field(out, first, "allEsyaPosition");
    // Each furniture list is written at its own length, without comparing it to the others; entry
    // i must already mean the same piece in all four.
    AppendList(out, o.allEsyaPosition, AppendVec3);
    Field(out, first, "allEsyaRotation");
    AppendList(out, o.allEsyaRotation, AppendQuat);
    Field(out, first, "allEsyaOrderID");
    AppendIntList(out, o.allEsyaOrderID);
    Field(out, first, "allCopMiktari");
    AppendInt(out, o.allCopMiktari);
    Field(out, first, "perdeAcildiMi");
    AppendBool(out, o.perdeAcildiMi);
    Field(out, first, "yatakTemizlendiMi");
    AppendBool(out, o.yatakTemizlendiMi);
    Field(out, first, "odaKilitli");
    AppendBool(out, o.odaKilitli);
    Field(out, first, "odaBos");
    AppendBool(out, o.odaBos);
    Field(out, first, "odaDolu");
    AppendBool(out, o.odaDolu);
    Field(out, first, "odaKirli");
    AppendBool(out, o.odaKirli);
    Field(out, first, "kalanGun");
    AppendInt(out, o.kalanGun);
    Field(out, first, "odaDegeri");
    AppendInt(out, o.odaDegeri);
    Field(out, first, "satinAlmaDegeri");
    AppendInt(out, o.satinAlmaDegeri);
    Field(out, first, "satinAlmaYildizDegeri");
    AppendInt(out, o.satinAlmaYildizDegeri);
    out += '}';
}

void EncodePlayerTo(std::string& out, const PlayerData& p) {
    bool first = true;
    out += '{';
    Field(out, first, "coin");
    AppendInt(out, p.coin);
    Field(out, first, "energi");
    AppendInt(out, p.energi);
    Field(out, first, "otelPuanYildiz");
    AppendInt(out, p.otelPuanYildiz);
    Field(out, first, "gun");
    AppendInt(out, p.gun);
    Field(out, first, "ay");
    AppendInt(out, p.ay);
    Field(out, first, "yil");
    AppendInt(out, p.yil);
    Field(out, first, "nextDayGun");
    AppendInt(out, p.nextDayGun);
    Field(out, first, "allCantaEsyaID");
    AppendIntList(out, p.allCantaEsyaID);
    Field(out, first, "allCantaEsyaOrderID");
    AppendIntList(out, p.allCantaEsyaOrderID);
    out += '}';
}

std::string EncodeOda(const ODA& oda) {
    std::string out;
    // Only an estimate to avoid repeated growth: a room with 6 pieces reserves 400 + 6 * 120 =
    // 1120 bytes, and longer text still fits because the string grows.
    out.reserve(400 + oda.allEsyaID.size() * 120);
    EncodeOdaTo(out, oda);
    return out;
}

std::string EncodePlayer(const PlayerData& player) {
    std::string out;
    out.reserve(160 + player.allCantaEsyaID.size() * 16);
    EncodePlayerTo(out, player);
    return out;
}

std::optional<ODA> DecodeOda(std::string_view text, std::string* error) {
    // Members can come in any order, since each is matched by name.
    return Decode<ODA>(text, error, [](JsonCursor& c, ODA& o, std::string_view k) {
        if (k == "odaID") return c.ReadInt32(o.odaID);
        if (k == "allEsyaID") return ReadIntList(c, o.allEsyaID);
        if (k == "allEsyaPosition") return ReadList(c, o.allEsyaPosition, ReadVec3);
        if (k == "allEsyaRotation") return ReadList(c, o.allEsyaRotation, ReadQuat);
        if (k == "allEsyaOrderID") return ReadIntList(c, o.allEsyaOrderID);
        if (k == "allCopMiktari") return c.ReadInt32(o.allCopMiktari);
        if (k == "perdeAcildiMi") return c.ReadBool(o.perdeAcildiMi);
        if (k == "yatakTemizlendiMi") return c.ReadBool(o.yatakTemizlendiMi);
        if (k == "odaKilitli") return c.ReadBool(o.odaKilitli);
        if (k == "odaBos") return c.ReadBool(o.odaBos);
        if (k == "odaDolu") return c.ReadBool(o.odaDolu);
        if (k == "odaKirli") return c.ReadBool(o.odaKirli);
        if (k == "kalanGun") return c.ReadInt32(o.kalanGun);
        if (k == "odaDegeri") return c.ReadInt32(o.odaDegeri);
        if (k == "satinAlmaDegeri") return c.ReadInt32(o.satinAlmaDegeri);
        if (k == "satinAlmaYildizDegeri") return c.ReadInt32(o.satinAlmaYildizDegeri);
        return c.SkipValue();
    });
}

std::optional<PlayerData> DecodePlayer(std::string_view text, std::string* error) {
    return Decode<PlayerData>(text, error, [](JsonCursor& c, PlayerData& p, std::string_view k) {
        if (k == "coin") return c.ReadInt32(p.coin);
        if (k == "energi") return c.ReadInt32(p.energi);
        if (k == "otelPuanYildiz") return c.ReadInt32(p.otelPuanYildiz);
        if (k == "gun") return c.ReadInt32(p.gun);
        if (k == "ay") return c.ReadInt32(p.ay);
        if (k == "yil") return c.ReadInt32(p.yil);
        if (k == "nextDayGun") return c.ReadInt32(p.nextDayGun);
        if (k == "allCantaEsyaID") return ReadIntList(c, p.allCantaEsyaID);
        if (k == "allCantaEsyaOrderID") return ReadIntList(c, p.allCantaEsyaOrderID);
        return c.SkipValue();
    });
}

// Works in place and touches only the furniture lists and the four state flags. The two repairs
// are independent, so one record can return two phrases.
std::vector<std::string> RepairOda(ODA& o) {
    std::vector<std::string> done;
    const size_t shortest = std::min({o.allEsyaID.size(), o.allEsyaPosition.size(), o.allEsyaRotation.size(),
                                      o.allEsyaOrderID.size()});
    const size_t longest = std::max({o.allEsyaID.size(), o.allEsyaPosition.size(), o.allEsyaRotation.size(),
                                     o.allEsyaOrderID.size()});
    // Shortest and longest are equal only when all four sizes are. Sizes 3/3/2/3 give 2 and 3, so
    // every list is cut to 2 and the third piece is lost.
    if (shortest != longest) {
        // The phrase is built before the cut because it reports the old sizes.
        done.push_back("furniture lists of " + std::to_string(o.allEsyaID.size()) + "/" +
                       std::to_string(o.allEsyaPosition.size()) + "/" + std::to_string(o.allEsyaRotation.size()) +
                       "/" + std::to_string(o.allEsyaOrderID.size()) + " entries cut to " +
                       std::to_string(shortest));
        o.allEsyaID.resize(shortest);
        o.allEsyaPosition.resize(shortest);
        o.allEsyaRotation.resize(shortest);
        o.allEsyaOrderID.resize(shortest);
    }
    // Highest precedence first.
    const std::pair<bool ODA::*, const char*> states[] = {
        {&ODA::odaKirli, "odaKirli"}, {&ODA::odaDolu, "odaDolu"}, {&ODA::odaBos, "odaBos"}, {&ODA::odaKilitli, "odaKilitli"}};
    int set = 0;
    for (const auto& [field, name] : states) set += o.*field ? 1 : 0;
    // Zero set flags is as wrong as several, so the test is for exactly one.
    if (set != 1) {
        // The locked state is the starting choice and stays if the loop finds no flag set.
        // Otherwise the first set flag in table order wins: odaDolu and odaBos together keep
        // odaDolu and report "in 2 states, now odaDolu".
        bool ODA::*keep = &ODA::odaKilitli;
        const char* keepName = "odaKilitli";
        for (const auto& [field, name] : states)
            if (o.*field) {
                keep = field;
                keepName = name;
                break;
            }
        // Writes all four flags from one comparison, which leaves exactly one true.
        for (const auto& [field, name] : states) o.*field = field == keep;
        done.push_back(std::string(set == 0 ? "in no state" : "in " + std::to_string(set) + " states") + ", now " +
                       keepName);
    }
    return done;
}

std::vector<std::string> RepairPlayer(PlayerData& p) {
    std::vector<std::string> done;
    // The phrase has to be made before the reset, while the bad value is still there: -5 gives
    // "coin -5 set to 0".
    if (p.coin < 0) {
        done.push_back("coin " + std::to_string(p.coin) + " set to 0");
        p.coin = 0;
    }
    if (p.energi < 0) {
        done.push_back("energi " + std::to_string(p.energi) + " set to 0");
        p.energi = 0;
    }
    return done;
}

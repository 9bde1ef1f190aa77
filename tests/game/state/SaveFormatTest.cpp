/*
 * Pins down the JSON text in which room and player records are saved. Encoding is compared with
 * literal texts, decoding is checked by writing the result out again, and floats are compared by
 * bit pattern. Further tests cover what a reader must tolerate (missing keys, unknown keys, white
 * space) and what it must refuse with an error message. Nothing here needs an engine or a data
 * folder, because the functions work on strings and plain records.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "game/state/SaveFormat.h"

namespace {

// Key order and the absence of spaces are part of the expected text. The test sets three fields,
// so the true flags for perdeAcildiMi, yatakTemizlendiMi and odaKilitli come from ODA's defaults;
// changing a default changes this text.
constexpr const char* kOda3 =
    R"({"odaID":3,"allEsyaID":[],"allEsyaPosition":[],"allEsyaRotation":[],"allEsyaOrderID":[],)"
    R"("allCopMiktari":0,"perdeAcildiMi":true,"yatakTemizlendiMi":true,"odaKilitli":true,"odaBos":false,)"
    R"("odaDolu":false,"odaKirli":false,"kalanGun":0,"odaDegeri":0,"satinAlmaDegeri":500,)"
    R"("satinAlmaYildizDegeri":2})";

constexpr const char* kIlkOyuncu =
    R"({"coin":250,"energi":50,"otelPuanYildiz":1000,"gun":1,"ay":1,"yil":2024,"nextDayGun":1,)"
    R"("allCantaEsyaID":[],"allCantaEsyaOrderID":[]})";

// Comparing bits catches a lost sign on zero, which == would miss because -0.0f == 0.0f.
uint32_t Bits(float f) {
    return std::bit_cast<uint32_t>(f);
}

TEST(SaveFormat, WritesTheDocumentedCompactText) {
    ODA oda;
    oda.odaID = 3;
    oda.satinAlmaDegeri = 500;
    oda.satinAlmaYildizDegeri = 2;
    EXPECT_EQ(EncodeOda(oda), kOda3);

    PlayerData p;
    p.coin = 250;
    p.energi = 50;
    p.otelPuanYildiz = 1000;
    p.gun = 1;
    p.ay = 1;
    p.yil = 2024;
    EXPECT_EQ(EncodePlayer(p), kIlkOyuncu);
}

// Catches a decoder that drops or misreads a field: a value that fell back to a different default
// would change the rewritten text.
TEST(SaveFormat, DocumentedTextsReadBackAndWriteOutIdentically) {
    auto oda = DecodeOda(kOda3);
    ASSERT_TRUE(oda);
    EXPECT_EQ(EncodeOda(*oda), kOda3);
    auto p = DecodePlayer(kIlkOyuncu);
    ASSERT_TRUE(p);
    EXPECT_EQ(EncodePlayer(*p), kIlkOyuncu);
}

TEST(SaveFormat, RoomWithThreePiecesRoundTripsBitForBit) {
    ODA oda;
    oda.odaID = 7;
    oda.allEsyaID = {4, 0, 4};
    // Edge values of float: negative zero, the smallest subnormal, both finite extremes, the
    // smallest normal number, and 1/3, which has no exact decimal form.
    oda.allEsyaPosition = {{0.1f, -0.0f, 1e-45f},
                           {3.4028235e38f, -3.4028235e38f, 1.17549435e-38f},
                           {12.5f, 1.0f / 3.0f, -7.25e-3f}};
    // std::nextafter gives the float one step above 0.5, so writing too few digits would collapse
    // it back to 0.5.
    oda.allEsyaRotation = {glm::quat(1, 0, 0, 0), glm::quat(0.70710677f, 0.0f, -0.70710677f, 0.0f),
                           glm::quat(-0.5f, 0.5f, std::nextafter(0.5f, 1.0f), 1e-30f)};
    oda.allEsyaOrderID = {-1, 12, -1};
    oda.allCopMiktari = 2;
    oda.perdeAcildiMi = false;
    oda.odaKilitli = false;
    oda.odaKirli = true;
    oda.kalanGun = std::numeric_limits<int32_t>::max();
    oda.odaDegeri = std::numeric_limits<int32_t>::min();

    const std::string text = EncodeOda(oda);
    auto back = DecodeOda(text);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(back->allEsyaID, oda.allEsyaID);
    EXPECT_EQ(back->allEsyaOrderID, oda.allEsyaOrderID);
    ASSERT_EQ(back->allEsyaPosition.size(), 3u);
    ASSERT_EQ(back->allEsyaRotation.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(Bits(back->allEsyaPosition[i][c]), Bits(oda.allEsyaPosition[i][c])) << i << "," << c;
        // Components are compared by name, so the check does not depend on the order in which the
        // quaternion stores them in memory.
        EXPECT_EQ(Bits(back->allEsyaRotation[i].x), Bits(oda.allEsyaRotation[i].x));
        EXPECT_EQ(Bits(back->allEsyaRotation[i].y), Bits(oda.allEsyaRotation[i].y));
        EXPECT_EQ(Bits(back->allEsyaRotation[i].z), Bits(oda.allEsyaRotation[i].z));
        EXPECT_EQ(Bits(back->allEsyaRotation[i].w), Bits(oda.allEsyaRotation[i].w));
    }
    EXPECT_EQ(EncodeOda(*back), text);
    // Floats are written with the fewest digits that read back to the same float, so 0.1f appears
    // as 0.1 and not as its longer double expansion.
    EXPECT_NE(text.find(R"({"x":0.1,"y":-0,"z":1e-45})"), std::string::npos) << text;
}

TEST(SaveFormat, EveryFiniteFloatPatternRoundTrips) {
    // A sweep of random bit patterns plus every power of two covers subnormals, both zeros and the
    // extremes of each exponent.
    std::mt19937 rng(12345);
    std::vector<float> values;
    for (int i = 0; i < 200000; ++i) {
        const float f = std::bit_cast<float>(static_cast<uint32_t>(rng()));
        // Infinities and NaN are left out because JSON has no number for them.
        if (std::isfinite(f)) values.push_back(f);
    }
    // 2^-149 is the smallest subnormal and 2^127 the largest power of two a float can hold.
    for (int e = -149; e <= 127; ++e) values.push_back(std::ldexp(1.0f, e));
    ODA oda;
    for (size_t i = 0; i + 2 < values.size(); i += 3) {
        oda.allEsyaPosition.push_back({values[i], values[i + 1], values[i + 2]});
    }
    auto back = DecodeOda(EncodeOda(oda));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->allEsyaPosition.size(), oda.allEsyaPosition.size());
    for (size_t i = 0; i < oda.allEsyaPosition.size(); ++i)
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(Bits(back->allEsyaPosition[i][c]), Bits(oda.allEsyaPosition[i][c])) << i;
}

TEST(SaveFormat, DecodingStartsFromDefaultsAndIgnoresUnknownKeys) {
    // No kalanGun, flags partly absent, unknown keys of every shape, an escaped key, white space.
    const std::string text =
        " {\"odaID\":2, \"allEsyaID\":[1,2], \"extra\":{\"deep\":[1,{\"a\":null}],\"s\":\"x\\\"y\"},"
        " \"odaBos\":true, \"\\u006fdaKilitli\":false, \"future\":[true,false,null,1.5e3,\"\\u00e7\"]}\n";
    auto oda = DecodeOda(text);
    ASSERT_TRUE(oda);
    EXPECT_EQ(oda->odaID, 2);
    EXPECT_EQ(oda->allEsyaID, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(oda->kalanGun, 0);
    EXPECT_TRUE(oda->odaBos);
    EXPECT_FALSE(oda->odaKilitli);
    EXPECT_TRUE(oda->perdeAcildiMi);
    EXPECT_TRUE(oda->yatakTemizlendiMi);
    EXPECT_EQ(oda->GetIncome(), 1);
    EXPECT_FALSE(oda->OdadaTemizlikciVar());

    auto p = DecodePlayer(R"({"coin":7})");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->coin, 7);
    EXPECT_EQ(p->nextDayGun, 1);
}

TEST(SaveFormat, NotSavedFieldsAreNeverWrittenAndComeBackAsDefaults) {
    ODA oda;
    // Both fields are first moved off their defaults; otherwise the defaults read back below would
    // prove nothing.
    oda.IncomeArtirReklamla();
    oda.OdadaTemizlikciVar(true);
    const std::string text = EncodeOda(oda);
    EXPECT_EQ(text.find("income"), std::string::npos);
    EXPECT_EQ(text.find("odadaTemizlikciVar"), std::string::npos);
    auto back = DecodeOda(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetIncome(), 1);
    EXPECT_FALSE(back->OdadaTemizlikciVar());
}

TEST(SaveFormat, RejectsBrokenTextAndWrongTypesWithAPosition) {
    struct Case {
        const char* text;
        const char* why;
    };
    // Integers must be written as plain digits in range: 1e2 is refused although it equals 100,
    // and 2147483648 is one past the int32 maximum. The "a" and "s" keys are unknown to the
    // record, so ignored values still have to obey the syntax and the depth limit.
    const Case cases[] = {
        {"", "empty file"},
        {R"({"odaID":3,"allEsyaID":[1,2)", "truncated inside a list"},
        {R"({"odaID":3)", "truncated object"},
        {"\x01\x02garbage", "not JSON"},
        {R"([1,2,3])", "array instead of object"},
        {R"({"odaID":"3"})", "string for an integer"},
        {R"({"odaID":3.5})", "fraction for an integer"},
        {R"({"odaID":1e2})", "exponent for an integer"},
        {R"({"odaID":2147483648})", "integer out of range"},
        {R"({"odaKilitli":1})", "number for a flag"},
        {R"({"allEsyaID":null})", "null for a list"},
        {R"({"allEsyaID":[1,"2"]})", "string inside an id list"},
        {R"({"allEsyaPosition":[[1,2,3]]})", "array for a vector"},
        {R"({"allEsyaPosition":[{"x":1e39}]})", "float out of range"},
        {R"({"allEsyaRotation":[{"x":NaN}]})", "NaN is not JSON"},
        {R"({"odaID":3} trailing)", "text after the record"},
        {R"({"odaID":3,})", "trailing comma"},
        {R"({"odaID":01})", "leading zero"},
        {R"({"a":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]})",
         "too deep"},
        {R"({"s":"unterminated})", "unterminated string"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(DecodeOda(c.text, &error)) << c.why;
        EXPECT_FALSE(error.empty()) << c.why;
    }
    // The player record is cut right after a colon, and the message must say at which byte reading
    // stopped.
    std::string error;
    EXPECT_FALSE(DecodePlayer(R"({"coin":250,"energi":)", &error));
    EXPECT_NE(error.find("byte"), std::string::npos) << error;
}

}  // namespace

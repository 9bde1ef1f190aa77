// The loader's own JSON reader must give exactly the tree Json::parse gives (values, number kinds, key
// order), and leave every document it is unsure of to Json::parse, so errors read as they always did.
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "content/JsonParse.h"
#include "support/RunProcess.h"

namespace {

using content::Json;

// What Json::parse makes of `text`: the tree, or its error message.
struct Reference {
    bool ok = false;
    Json doc;
    std::string error;
};

Reference Parse(const std::string& text) {
    Reference r;
    try {
        r.doc = Json::parse(text);
        r.ok = true;
    } catch (const Json::exception& e) {
        r.error = e.what();
    }
    return r;
}

// Same tree down to the kind of every number (unsigned, signed, double) and the order of keys.
void ExpectSameTree(const Json& a, const Json& b, const std::string& where) {
    ASSERT_EQ(a.type(), b.type()) << where;
    if (a.is_object()) {
        ASSERT_EQ(a.size(), b.size()) << where;
        auto ib = b.begin();
        for (auto ia = a.begin(); ia != a.end(); ++ia, ++ib) {
            ASSERT_EQ(ia.key(), ib.key()) << where;
            ExpectSameTree(ia.value(), ib.value(), where + "/" + ia.key());
        }
    } else if (a.is_array()) {
        ASSERT_EQ(a.size(), b.size()) << where;
        for (size_t i = 0; i < a.size(); ++i) ExpectSameTree(a[i], b[i], where + "/" + std::to_string(i));
    } else if (a.is_number_float()) {
        // Bit for bit: -0.0 and the last digit of a long fraction included.
        const double x = a.get<double>(), y = b.get<double>();
        EXPECT_EQ(0, std::memcmp(&x, &y, sizeof x)) << where << ": " << x << " vs " << y;
    } else {
        EXPECT_EQ(a, b) << where;
    }
}

TEST(JsonParse, ReadsAsJsonParseOrLeavesItToIt) {
    const std::string cases[] = {
        // numbers: kinds and limits
        "1", "-1", "0", "-0", "1.5", "-0.0", "1e5", "1E+5", "1e-5", "0.1", "3.14159265358979", "-1e-7",
        "18446744073709551615", "18446744073709551616", "-9223372036854775808", "-9223372036854775809",
        "1e999", "1e-400", "[1e308, 2.2250738585072014e-308, 4.9e-324]", "01", "1.", "-", ".5", "+1", "1e",
        // strings: escapes, surrogates, UTF-8 well-formedness, control characters
        R"("a\u00e7\ud83d\ude00")", R"("\ud800")", R"("\udc00")", R"("\ud800\u0041")", R"("\u0000")",
        R"("\/\b\f\n\r\t\"\\")", R"("\x")", R"("\u12")", "\"\xc3\xa7\"", "\"\xc0\x80\"", "\"\xed\xa0\x80\"",
        "\"\xf4\x90\x80\x80\"", "\"\xf0\x9f\x98\x80\"", "\"\xc3\"", "\"\t\"", "\"open",
        // structure
        R"({"b": 1, "a": [true, false, null], "c": {}})", R"({"a": 1, "a": 2})", " [1, 2 ,3 ] ", "[1,]",
        "{,}", "{\"a\"}", "{\"a\":}", "[[[[]]]]", "tru", "nul", "", "   ", "{} x", "\xef\xbb\xbf{}",
        std::string("[1]\0", 4), std::string(300, '[') + std::string(300, ']')};
    for (const std::string& text : cases) {
        SCOPED_TRACE("input: " + text);
        const Reference want = Parse(text);
        Json fast;
        if (content::ParseJsonFast(text, fast)) {
            ASSERT_TRUE(want.ok) << "taken, but Json::parse refuses it: " << want.error;
            ExpectSameTree(fast, want.doc, "");
        }
        // Whichever reader answers, the caller sees Json::parse's tree or message.
        try {
            const Json got = content::ParseJson(text);
            ASSERT_TRUE(want.ok);
            ExpectSameTree(got, want.doc, "");
        } catch (const Json::exception& e) {
            EXPECT_EQ(e.what(), want.error);
        }
    }
}

TEST(JsonParse, EveryDataFileGivesTheSameTreeOnTheFastPath) {
    int files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(HOTEL_DATA_DIR)) {
        if (e.path().extension() != ".json") continue;
        ++files;
        const std::string text = testsupport::ReadAll(e.path().string());
        Json fast;
        ASSERT_TRUE(content::ParseJsonFast(text, fast)) << e.path().filename();
        ExpectSameTree(fast, Json::parse(text), e.path().filename().string());
    }
    EXPECT_GT(files, 20);
}

}  // namespace

/*
 * Checks that label markup turns into a flat list of styled runs, and that UTF-8 decoding copes
 * with malformed bytes. Most parser cases are rows of one table: each input is parsed once and the
 * whole run list compared with the expected one, built by the small helpers below. Separate tests
 * cover how a run's size is resolved against its label, and a seeded random test checks properties
 * that must hold for whatever input it builds.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/ui/RichText.h"
#include "engine/ui/Utf8.h"

namespace eng {
namespace {

// Runs are compared as a whole, so the parser's named colours have to match these values.
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kOrange{1, 0.5f, 0, 1};

// The defaults describe untagged text: no colour of its own, so the label's applies, the label's
// size and normal weight. TextRun is filled by position, so reordering its fields would change
// what these arguments mean.
TextRun MakeRun(std::string text, std::optional<Color> color = std::nullopt, float scale = 1, float abs = 0,
                bool bold = false) {
    return TextRun{std::move(text), color, scale, abs, bold, false};
}
// A run sized by a plain number <= 1, as `<size=0.1>` gives.
TextRun Fraction(std::string text, float scale, std::optional<Color> color = std::nullopt) {
    // The flag separates `<size=0.5>` from `<size=0.5em>`: both have scale 0.5, but only the plain
    // number can later be read as metres.
    TextRun r = MakeRun(std::move(text), color, scale);
    r.plainFraction = true;
    return r;
}
// A line break is a run of its own with empty text. It has no colour even inside a colour tag, as
// the break_inside_colour case expects.
TextRun Break(float scale = 1, float abs = 0) {
    TextRun r;
    r.lineBreak = true;
    r.sizeScale = scale;
    r.absoluteSize = abs;
    return r;
}

// The name becomes part of the test's name, so it has to be unique in the table and made of
// letters, digits and underscores.
struct ParseCase {
    const char* name;
    std::string input;
    std::vector<TextRun> expected;
};

class RichTextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParse, ProducesRuns) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(RichText::Parse(c.input), c.expected) << c.input;
}

// Neighbouring text of equal style is one run, which is why the nested orange tags give a single
// "Mr. Ali". Hex alpha 80 is 128 of 255. Two kinds of bad markup differ: an unknown or malformed
// tag is kept as literal text while valid tags around it still work, but a closing tag that does
// not match the innermost open one turns the whole label back into plain text. Tags still open at
// the end are no error.
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextParse,
    ::testing::Values(
        ParseCase{"plain", "hello", {MakeRun("hello")}},
        ParseCase{
            "named_colour", "a<color=green>b</color>c", {MakeRun("a"), MakeRun("b", kGreen), MakeRun("c")}},
        ParseCase{"case_insensitive", "<COLOR=Red>x</Color>", {MakeRun("x", kRed)}},
        ParseCase{"nested_colour_restores_outer",
                  "<color=orange>Mr. <color=orange>Ali</color></color> has arrived",
                  {MakeRun("Mr. Ali", kOrange), MakeRun(" has arrived")}},
        ParseCase{"hex_rgb", "<color=#ff0000>r</color>", {MakeRun("r", kRed)}},
        ParseCase{"hex_rgba", "<color=#00FF0080>g</color>", {MakeRun("g", Color(0, 1, 0, 128 / 255.0f))}},
        ParseCase{"bad_hex_is_text", "<color=#ff00>x</color>", {MakeRun("<color=#ff00>x</color>")}},
        ParseCase{"unknown_colour_is_text", "<color=chartreuse>x", {MakeRun("<color=chartreuse>x")}},
        ParseCase{"unknown_tag_is_text", "<i>x</i> <u>", {MakeRun("<i>x</i> <u>")}},
        ParseCase{"lone_brackets", "a < b > c <", {MakeRun("a < b > c <")}},
        ParseCase{"size_multiplier", "<size=0.5>s</size>", {Fraction("s", 0.5f)}},
        ParseCase{"size_em", "<size=0.5em>s</size>", {MakeRun("s", std::nullopt, 0.5f)}},
        ParseCase{"size_percent", "<size=150%>s</size>", {MakeRun("s", std::nullopt, 1.5f)}},
        ParseCase{"size_absolute", "<size=40>s</size>", {MakeRun("s", std::nullopt, 1, 40)}},
        ParseCase{"size_bad_value_is_text", "<size=-2>s</size>", {MakeRun("<size=-2>s</size>")}},
        ParseCase{"bold", "<b>B</b>n", {MakeRun("B", std::nullopt, 1, 0, true), MakeRun("n")}},
        ParseCase{"line_breaks", "a\n\nb", {MakeRun("a"), Break(), Break(), MakeRun("b")}},
        ParseCase{"break_inside_colour",
                  "<color=green>Income X2\n </color><color=orange>05:09</color>",
                  {MakeRun("Income X2", kGreen), Break(), MakeRun(" ", kGreen), MakeRun("05:09", kOrange)}},
        // Tags left open at the end close there: the staircase wall's label.
        ParseCase{"open_at_end_closes_there",
                  "Room Opened \n <size=0.1>5/<color=green>4</color>",
                  {MakeRun("Room Opened "), Break(), MakeRun(" "), Fraction("5/", 0.1f),
                   Fraction("4", 0.1f, kGreen)}},
        ParseCase{"several_open_at_end",
                  "a<b>b<color=red>c",
                  {MakeRun("a"), MakeRun("b", std::nullopt, 1, 0, true), MakeRun("c", kRed, 1, 0, true)}},
        // Markup that does not pair up shows the whole label as typed.
        ParseCase{"crossed_nesting", "<b><color=red>x</b></color>", {MakeRun("<b><color=red>x</b></color>")}},
        ParseCase{"close_without_open", "x</color>", {MakeRun("x</color>")}},
        // A closing tag with a value is no markup: it shows, and the open <b> closes at the end.
        ParseCase{"closing_tag_with_value", "<b>x</b=1>", {MakeRun("x</b=1>", std::nullopt, 1, 0, true)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichText, ColourOfTaggedRunIsKeptSeparateFromLabelColour) {
    auto runs = RichText::Parse("<color=green>$12 won!</color>");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].color, kGreen);
    // Only the tags go; the text inside and after them is joined.
    EXPECT_EQ(RichText::StripTags("<color=green>$</color>"
                                  "5"),
              "$5");
    // Without an absolute size the label's size is multiplied, 0.5 x 40 = 20; with one, the
    // label's 40 is ignored.
    EXPECT_FLOAT_EQ(MakeRun("x", {}, 0.5f).SizeFor(40), 20);
    EXPECT_FLOAT_EQ(MakeRun("x", {}, 1, 30).SizeFor(40), 30);
}

// `<size=0.1>` is a tenth of a HUD label (sized in canvas units) but 0.1 m on a world label (sized in
// metres), where a tenth would be too small to read; `em` and `%` stay multiples everywhere.
TEST(RichText, PlainFractionIsAMultipleOnScreenAndMetresInTheWorld) {
    // The same parsed run gives 0.1 x 40 = 4 here and 0.1 on the next line, so the choice is made
    // in SizeFor from the label's size and not while parsing.
    EXPECT_FLOAT_EQ(RichText::Parse("<size=0.1>x")[0].SizeFor(40), 4);
    EXPECT_FLOAT_EQ(RichText::Parse("<size=0.1>x")[0].SizeFor(0.16f), 0.1f);
    // 0.5 x 0.16 = 0.08: a multiple, even on a label sized in metres.
    EXPECT_FLOAT_EQ(RichText::Parse("<size=0.5em>x")[0].SizeFor(0.16f), 0.08f);
    EXPECT_FLOAT_EQ(RichText::Parse("<size=50%>x")[0].SizeFor(0.16f), 0.08f);
}

// Random mixes of markup fragments and bytes: parsing never crashes, and the visible text always comes
// from the input (either the text between known tags or the whole input).
TEST(RichText, FuzzNeverCrashesOrInventsText) {
    // Besides valid tags there are empty values, stray brackets, a euro sign cut short and a byte
    // that is not valid UTF-8, so that fragments can join into half-valid markup.
    const std::vector<std::string> pieces = {"<color=red>", "</color>", "<size=0.5>", "</size>",
                                             "<b>",         "</b>",     "<",          ">",
                                             "/",           "=",        "#ff00ff",    "<color=#12345678>",
                                             "\n",          "x",        "\xC3\xA7",   "\xE2\x82",
                                             "\xFF",        "<color=>", "<size=>",    " "};
    // The fixed seed repeats the same inputs on each run, so a failure can be reproduced.
    std::mt19937 rng(1234);
    for (int iteration = 0; iteration < 3000; ++iteration) {
        std::string input;
        // Zero pieces is possible, so the empty string is parsed as well.
        int count = std::uniform_int_distribution<int>(0, 12)(rng);
        for (int i = 0; i < count; ++i) input += pieces[rng() % pieces.size()];
        std::vector<TextRun> runs = RichText::Parse(input);
        size_t visible = 0;
        for (const TextRun& r : runs) {
            // A run is either a break without text or text that is not empty; renderers would
            // otherwise meet runs with nothing to draw.
            EXPECT_TRUE(r.lineBreak ? r.text.empty() : !r.text.empty());
            EXPECT_EQ(r.text.find('\n'), std::string::npos);
            EXPECT_GT(r.SizeFor(10), 0);
            // A break stands for one '\n' byte of the input, so it counts as 1.
            visible += r.lineBreak ? 1 : r.text.size();
        }
        // Equality holds when the whole input is shown as typed; removed tags make the sum
        // smaller. A larger sum would mean invented or repeated text.
        ASSERT_LE(visible, input.size()) << input;
    }
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    struct Case {
        std::string in;
        std::u32string cps;
    };
    // A malformed sequence gives one U+FFFD for each of its bytes: the decoder moves on by a
    // single byte and tries again. The three bytes of the surrogate therefore become three
    // replacements, and the 'z' after a stray byte survives.
    const Case cases[] = {
        {"a\xC3\xA7\xE2\x82\xAC\xF0\x9F\x98\x80", {U'a', 0xE7, 0x20AC, 0x1F600}},
        {"\xE2\x82", {0xFFFD, 0xFFFD}},              // truncated
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},              // overlong
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // surrogate
        {"\x80z", {0xFFFD, U'z'}},
    };
    for (const Case& c : cases) {
        std::u32string got;
        // Next moves pos past what it consumed. It has to advance on bad bytes too, or this loop
        // would not end.
        for (size_t pos = 0; pos < c.in.size();) got += utf8::Next(c.in, pos);
        EXPECT_EQ(got, c.cps);
        // Length must count replacements exactly as Next produces them.
        EXPECT_EQ(utf8::Length(c.in), c.cps.size());
    }
    EXPECT_EQ(utf8::Sanitize("ok\xFF"), "ok\xEF\xBF\xBD");
    // Converts a character index to a byte offset: character 1 starts after the two bytes of the
    // first letter.
    EXPECT_EQ(utf8::OffsetOf("\xC3\xA7x", 1), 2u);
}

}  // namespace
}  // namespace eng

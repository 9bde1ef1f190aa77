/*
 * Checks the text scripts that play the game unattended. ParseScript turns source into commands,
 * or into one error that names its line; ScriptRunner then feeds the commands to the input system
 * as frames go by. ScriptRun registers the runner as an input source, so Start() must come before
 * Run(), and hooks such as locateControl or typeText are set between the two. A command that
 * cannot be carried out ends the run with exit code 3, an expectation that does not hold with code
 * 4.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "InputFixture.h"
#include "engine/camera/Screen.h"
#include "engine/input/Joystick.h"
#include "engine/input/Script.h"

using namespace eng;

TEST(ScriptParser, GoodLines) {
    const auto r = ParseScript(
        "# a comment line\n"
        "\n"
        "wait 1.5   # trailing comment\n"
        "  TAP 640 50%\r\n"
        "press Check In BTN\n"
        "drag 900 300 1100 320 0.5\n"
        "joystick 0 -1 2\n"
        "key F3 0\n"
        "screenshot shots/lobby.png\n"
        "quit");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.commands.size(), 8u);
    const auto& c = r.commands;
    EXPECT_EQ(c[0].op, ScriptOp::Wait);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_FLOAT_EQ(c[0].seconds, 1.5f);
    EXPECT_EQ(c[1].op, ScriptOp::Tap);
    // A plain number is pixels and ignores the size passed in; a percentage is a share of it, so
    // 50% of 720 is 360.
    EXPECT_FLOAT_EQ(c[1].points[0].Resolve(1280), 640.0f);
    EXPECT_FLOAT_EQ(c[1].points[1].Resolve(720), 360.0f);
    // A name runs to the end of the line, so its spaces need no quotes.
    EXPECT_EQ(c[2].text, "Check In BTN");
    EXPECT_EQ(c[3].points.size(), 4u);
    EXPECT_FLOAT_EQ(c[3].seconds, 0.5f);
    EXPECT_EQ(c[4].axes, glm::vec2(0, -1));
    EXPECT_EQ(c[5].key, KeyCode::F3);
    EXPECT_EQ(c[6].text, "shots/lobby.png");
    EXPECT_EQ(c[7].op, ScriptOp::Quit);
    EXPECT_EQ(c[7].line, 10);
}

TEST(ScriptParser, BadLinesNameTheLineAndTheFault) {
    struct Case {
        const char* source;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"jump 1", 1, "unknown command 'jump'"},
        {"wait 1\n\ntap 1", 3, "tap takes 2 arguments (tap X Y), got 1"},
        {"wait", 1, "wait takes 1 argument (wait SECONDS), got 0"},
        {"quit now", 1, "quit takes 0 arguments"},
        {"wait soon", 1, "bad number 'soon'"},
        {"tap 10px 20", 1, "bad number '10px'"},
        {"wait nan", 1, "bad number 'nan'"},
        {"wait -1", 1, "seconds must not be negative"},
        {"joystick 2 0 1", 1, "axis must be in -1..1"},
        {"key hyper 1", 1, "unknown key 'hyper'"},
        {"press   # only a comment", 1, "missing argument: press NAME"},
        {"screenshot", 1, "missing argument: screenshot FILE"},
        // The file name never reaches a shell, but it is still kept to a plain .png path.
        {"screenshot ../../etc/x.png", 1, "must not contain '..'"},
        {"screenshot a.png; rm -rf x", 1, "must end in .png"},
        {"screenshot -o.png", 1, "must not start with '-'"},
        {"screenshot shot.txt", 1, "must end in .png"},
        // Numbers are finite and in range, so nothing resolves to infinity or a point off any screen.
        {"tap 9e37% 50%", 1, "a share of the screen must be in 0..100%, got '9e37'%"},
        {"tap 50% 100.5%", 1, "must be in 0..100%"},
        {"drag 0 0 99999 0 1", 1, "pixels must be in 0..16384, got '99999'"},
        {"tap -3 10", 1, "pixels must be in 0..16384"},
        {"tap 1e39 1", 1, "bad number '1e39'"},
        {"wait 1e30", 1, "seconds must be at most 1000000"},
        {"joystick 0 1 inf", 1, "bad number 'inf'"},
    };
    for (const Case& c : cases) {
        const auto r = ParseScript(c.source);
        EXPECT_FALSE(r.ok()) << c.source;
        EXPECT_EQ(r.errorLine, c.line) << c.source;
        // One bad line discards the good ones before it as well, so a faulty script is never half
        // run: the wait ahead of the bad tap is gone too.
        EXPECT_TRUE(r.commands.empty());
        // Searching backwards from position 0 can only match at the start, so this tests the
        // prefix.
        EXPECT_EQ(r.error.rfind("script line " + std::to_string(c.line) + ": ", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << "got: " << r.error;
    }
}

// What the log repeats from a script cannot steer a terminal, cut the line or flood the log.
TEST(ScriptParser, ErrorsQuoteTheScriptText) {
    struct Case {
        std::string source;
        std::string says;
    };
    // The second source is given its length, 9, because a plain C string would end at the zero
    // byte. Some literals are split so that the digits that follow are not read as part of the hex
    // escape. In the last case the argument is ten mebibytes of digits and one x; the error quotes
    // 200 bytes and counts the rest, hence the + 1 - 200.
    const Case cases[] = {
        {"jump\x1b[2J\x1b]0;owned\x07", "unknown command 'jump\\x1b[2J\\x1b]0;owned\\x07'"},
        {std::string("tap 1\0x 2", 9), "bad number '1\\0x'"},
        {"wait 1\r\nquit\n", ""},  // an ordinary CR LF file stays fine
        {"tap 5 \xc2\x9b" "31m", "bad number '\\u009b31m'"},
        {"expect a 1\x13" "0 0.5", "got 'a 1\\x130 0.5'"},  // found by the script fuzzer
        {"tap 5 " + std::string(10 * 1024 * 1024, '7') + "x",
         "... (" + std::to_string(10 * 1024 * 1024 + 1 - 200) + " more bytes)"},
    };
    for (const Case& c : cases) {
        const auto r = ParseScript(c.source);
        // An empty expectation marks a source that must parse without error.
        if (c.says.empty()) {
            EXPECT_TRUE(r.ok()) << r.error;
            continue;
        }
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error.substr(0, 300);
        // The bound holds for the ten-megabyte argument too, since the quoted part is cut before
        // it enters the message.
        EXPECT_LT(r.error.size(), 400u);
        // Read as unsigned, so bytes from 0x80 up do not turn negative and fail the comparison.
        // Line breaks fail it, which keeps each error on one line.
        for (unsigned char ch : r.error) EXPECT_TRUE(ch >= 0x20 && ch != 0x7f) << int(ch);
    }
}

TEST(ScriptParser, MissingFileOrAFolderCannotBeRead) {
    const auto folder = std::filesystem::temp_directory_path();
    // On some platforms a folder can be opened like a file and fails only when read, so a
    // successful open is not enough.
    for (const std::filesystem::path& p : {std::filesystem::path("no/such/script.txt"), folder}) {
        const auto r = LoadScriptFile(p);
        EXPECT_FALSE(r.ok()) << p;
        EXPECT_NE(r.error.find("'" + p.string() + "' cannot be read"), std::string::npos) << r.error;
    }
}

namespace {

// Runs a script and records, frame by frame, the touches it produced.
struct ScriptRun : input_test::InputFixture {
    std::shared_ptr<ScriptRunner> runner;
    std::vector<std::vector<Touch>> frames;

    // A failed ASSERT leaves only this helper, not the test that called it, so runner stays null
    // after a bad script. The pointer is shared with the input system so that tests can still set
    // hooks and read the outcome.
    void Start(const std::string& source) {
        auto parsed = ParseScript(source);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        runner = std::make_shared<ScriptRunner>(std::move(parsed.commands));
        in.AddSource(runner);
    }
    // Stops as soon as the script quits, so frames may hold fewer than n entries. The touches are
    // copied after each step because the next step changes the list.
    void Run(int n) {
        for (int i = 0; i < n && !engine.quitRequested(); ++i) {
            Frame();
            frames.push_back(in.touches());
        }
    }
    // First frame index at which a touch has this phase, or -1.
    int FirstFrameWith(TouchPhase p) const {
        for (size_t i = 0; i < frames.size(); ++i)
            for (const Touch& t : frames[i])
                if (t.phase == p) return static_cast<int>(i);
        return -1;
    }
};

}  // namespace

TEST_F(ScriptRun, TapAfterWaitLandsOnTheGameClock) {
    Start("wait 0.5\ntap 10% 100\nquit");
    Run(120);
    const int began = FirstFrameWith(TouchPhase::Began);
    // Frame i ends at (i + 1) / 60 s; the tap goes down in the frame that reaches 0.5 s.
    EXPECT_EQ(began, 29);
    // A tap that never came gives -1, which must not be used as an index below.
    ASSERT_GE(began, 0);
    ASSERT_EQ(frames[began].size(), 1u);
    // 10% of the 1280 pixel width is 128, while the plain 100 is taken as pixels.
    EXPECT_EQ(frames[began][0].position, glm::vec2(128, 100));
    EXPECT_EQ(FirstFrameWith(TouchPhase::Ended), began + 1);
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(engine.exitCode(), 0);
    EXPECT_TRUE(runner->finished());
}

TEST_F(ScriptRun, DragMovesTheFingerAcrossItsDuration) {
    Start("drag 600 100 900 400 0.5");
    Run(60);
    ASSERT_EQ(FirstFrameWith(TouchPhase::Began), 0);
    const int ended = FirstFrameWith(TouchPhase::Ended);
    // Half a second is 30 frames: the finger lands in frame 0 and lifts in frame 30.
    EXPECT_EQ(ended, 30);
    glm::vec2 sum{0.0f};
    // Frame 0 is left out because a touch that has just begun has not moved. The deltas after it,
    // the lifting frame's included, must add up to the whole path: 900 - 600 and 400 - 100, both
    // 300.
    for (int i = 1; i <= ended; ++i) {
        ASSERT_EQ(frames[i].size(), 1u);
        EXPECT_NE(frames[i][0].phase, TouchPhase::Stationary) << "frame " << i;
        sum += frames[i][0].deltaPosition;
    }
    EXPECT_NEAR(sum.x, 300.0f, 1e-3f);
    EXPECT_NEAR(sum.y, 300.0f, 1e-3f);
    EXPECT_EQ(frames[ended][0].position, glm::vec2(900, 400));
    EXPECT_EQ(frames[15][0].phase, TouchPhase::Moved);
    // Frame 15 is halfway through the 30, so x is 600 + 300 / 2 = 750.
    EXPECT_NEAR(frames[15][0].position.x, 750.0f, 1e-2f);
    EXPECT_TRUE(frames[ended + 1].empty());
    EXPECT_FALSE(engine.quitRequested()) << "a script that ends without quit lets the game run on";
}

TEST_F(ScriptRun, JoystickAndKeyHoldForTheirDuration) {
    Joystick* joy = engine.scene().CreateGameObject("joy")->AddComponent<Joystick>();
    Start("joystick 0.5 0 0.25\nkey d 0.25\nwait 0.1\nquit");
    Run(1);
    EXPECT_NEAR(joy->Horizontal(), 0.5f, 1e-5f) << "the scripted value passes the stick's dead zone intact";
    // 0.25 s is 15 frames, the one above and these 14, so the stick must still be held in the last
    // of them.
    Run(14);
    EXPECT_NEAR(joy->Horizontal(), 0.5f, 1e-5f);
    Run(2);
    EXPECT_FLOAT_EQ(joy->Horizontal(), 1.0f) << "then the d key pushes right";
    EXPECT_TRUE(Input::GetKey(KeyCode::D));
    // More frames than the key's 15 and the short wait need; Run() stops early at the quit. By
    // then both the key and the stick must have been let go.
    Run(60);
    EXPECT_FALSE(Input::GetKey(KeyCode::D));
    EXPECT_EQ(joy->Direction(), glm::vec2(0.0f));
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(ScriptRun, PressTapsTheControlOrStopsWithCodeThree) {
    Start("press Play\npress Hidden\ntap 1 1");
    runner->locateControl = [](const std::string& name, std::string& whyNot) -> std::optional<glm::vec2> {
        if (name == "Play") return glm::vec2(300, 200);
        whyNot = "hidden";
        return std::nullopt;
    };
    Run(10);
    ASSERT_FALSE(frames.empty());
    ASSERT_EQ(frames[0].size(), 1u);
    EXPECT_EQ(frames[0][0].position, glm::vec2(300, 200));
    EXPECT_TRUE(runner->failed());
    EXPECT_EQ(runner->error(), "script line 2: press 'Hidden': hidden");
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(engine.exitCode(), ScriptRunner::kScriptErrorExitCode);
}

TEST_F(ScriptRun, ScreenshotCallsTheFrontEndOrIsSkippedHeadless) {
    Start("screenshot a.png\nscreenshot b.png\nquit");
    std::vector<std::string> shots;
    // The reason is filled in on both calls but counts only when the hook returns false, so a.png
    // leaves no error and b.png fails the run.
    runner->screenshot = [&](const std::string& f, std::string& err) {
        shots.push_back(f);
        err = "disk full";
        return f == "a.png";
    };
    Run(3);
    EXPECT_EQ(shots, (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_EQ(runner->error(), "script line 2: screenshot 'b.png' not written: disk full");
    EXPECT_EQ(engine.exitCode(), 3);
}

// With no screenshot hook set, the command is passed over without an error and the script goes on
// to its quit.
TEST_F(ScriptRun, HeadlessScreenshotIsSkipped) {
    Start("screenshot a.png\nquit");
    Run(2);
    EXPECT_FALSE(runner->failed());
    EXPECT_EQ(engine.exitCode(), 0);
}

TEST_F(ScriptRun, InstallReportsParseErrorsWithExitCodeThree) {
    const std::string path = testing::TempDir() + "bad_script.txt";
    { std::ofstream(path) << "wait 1\nfly away\n"; }
    // The stream that wrote the file lived in its own braces, so the file is closed and complete
    // before it is read here. A bad script gives no runner, yet the engine is still told to quit.
    EXPECT_EQ(ScriptRunner::Install(path, nullptr, nullptr), nullptr);
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(engine.exitCode(), 3);
    std::remove(path.c_str());
}

TEST(ScriptParser, WorldVerbsAndExpectations) {
    // Names may hold spaces and slashes, and verbs and keywords ignore case. Expected text loses
    // the blanks around it and may be empty. Within it a backslash and n stand for a line break,
    // and a backslash before # keeps the # from starting a comment.
    const auto r = ParseScript(
        "goto Oda_1/Door\n"
        "LOOK Reception Desk\n"
        "expect odaSatinAlBTN shown\n"
        "expect Sign text hidden\n"  // the first keyword decides: a label whose text is "hidden"
        "expect Panel/Close Button HIDDEN\n"
        "expect Price_txt text   $100  # trailing comment\n"
        "expect Label text Day 1\\nMonday \\#2\n"
        "expect Empty text\n");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.commands.size(), 8u);
    const auto& c = r.commands;
    EXPECT_EQ(c[0].op, ScriptOp::Goto);
    EXPECT_EQ(c[0].text, "Oda_1/Door");
    EXPECT_EQ(c[1].op, ScriptOp::Look);
    EXPECT_EQ(c[1].text, "Reception Desk");
    struct Want {
        const char* name;
        ScriptExpect kind;
        const char* text;
    };
    const Want want[] = {
        {"odaSatinAlBTN", ScriptExpect::Shown, ""},   {"Sign", ScriptExpect::Text, "hidden"},
        {"Panel/Close Button", ScriptExpect::Hidden, ""}, {"Price_txt", ScriptExpect::Text, "$100"},
        {"Label", ScriptExpect::Text, "Day 1\nMonday #2"}, {"Empty", ScriptExpect::Text, ""},
    };
    for (size_t i = 0; i < std::size(want); ++i) {
        // The first two commands are the goto and the look, so expectation i is command i + 2.
        const ScriptCommand& e = c[i + 2];
        EXPECT_EQ(e.op, ScriptOp::Expect) << i;
        EXPECT_EQ(e.text, want[i].name) << i;
        EXPECT_EQ(e.expect, want[i].kind) << i;
        EXPECT_EQ(e.expectedText, want[i].text) << i;
    }
}

TEST(ScriptParser, BadWorldVerbs) {
    // A comment does not count as a name, a keyword alone has no control to check, and nothing may
    // follow shown.
    for (const char* src : {"goto", "look   # nothing", "expect", "expect Button", "expect Button visible",
                            "expect shown", "expect Button shown now"}) {
        const auto r = ParseScript(src);
        EXPECT_FALSE(r.ok()) << src;
        EXPECT_EQ(r.error.rfind("script line 1: ", 0), 0u) << r.error;
    }
}

TEST_F(ScriptRun, ExpectationsPassOnOrStopWithCodeFour) {
    struct Case {
        const char* line;
        int exitCode;  // 0: the run goes on to quit
        const char* error;
    };
    // Code 4 means the control was found in another state; code 3 means it could not be inspected
    // at all. Twin therefore fails with 3 even though hidden was expected: an ambiguous name must
    // not pass as a hidden control. Found text is escaped in the message, so the line break in
    // Note appears as a backslash and n.
    const Case cases[] = {
        {"expect Buy shown", 0, ""},
        {"expect Clean hidden", 0, ""},
        {"expect Price text $100", 0, ""},
        {"expect Note text two\\nlines", 0, ""},
        {"expect Buy hidden", 4, "script line 1: expect 'Buy' hidden, found shown"},
        {"expect Clean shown", 4, "script line 1: expect 'Clean' shown, found hidden"},
        {"expect Price text $90", 4, "script line 1: expect 'Price' text '$90', found '$100'"},
        {"expect Note text two lines", 4, "script line 1: expect 'Note' text 'two lines', found 'two\\nlines'"},
        {"expect Buy text $100", 4, "script line 1: expect 'Buy' text '$100', found no text"},
        {"expect Gone shown", 3, "script line 1: expect 'Gone' shown: missing"},
        {"expect Twin hidden", 3, "script line 1: expect 'Twin' hidden: ambiguous: 2 controls match"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto parsed = ParseScript(c.line);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        // Each case gets its own runner, fed by hand without stepping the engine, so the exit code
        // is read from the runner.
        ScriptRunner r(std::move(parsed.commands));
        // A state left at its defaults, as for Clean, reads as hidden. Buy is shown but has no
        // text, which is reported as "no text" and not as an empty string.
        r.inspectControl = [](const std::string& name) {
            ScriptRunner::ControlState s;
            if (name == "Buy") s.shown = true;
            if (name == "Price") s = {"", true, true, "$100"};
            if (name == "Note") s = {"", true, true, "two\nlines"};
            if (name == "Gone") s.error = "missing";
            if (name == "Twin") s.error = "ambiguous: 2 controls match";
            return s;
        };
        // One feed settles the single command, and the runner counts as finished whether it passed
        // or failed.
        r.Feed(in, 1.0f / 60.0f);
        EXPECT_TRUE(r.finished());
        EXPECT_EQ(r.failed(), c.exitCode != 0);
        EXPECT_EQ(r.exitCode(), c.exitCode);
        EXPECT_EQ(r.error(), c.error);
    }
}

TEST_F(ScriptRun, GotoAndLookHandTheNameOverOrStopWithCodeThree) {
    Start("goto Oda_1/Door\nlook OrderPC\ngoto Lamp\ntap 1 1");
    std::vector<std::string> calls;
    // Returning false for Lamp is what fails the third line; the reason is also set on the calls
    // that succeed, where it is ignored.
    runner->placePlayer = [&](ScriptOp op, const std::string& name, std::string& why) {
        calls.push_back((op == ScriptOp::Goto ? "goto " : "look ") + name);
        why = "ambiguous: 3 objects match";
        return name != "Lamp";
    };
    Run(1);
    EXPECT_EQ(calls.size(), 1u) << "goto takes its frame: the next command runs on the next one";
    Run(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"goto Oda_1/Door", "look OrderPC", "goto Lamp"}));
    EXPECT_EQ(runner->error(), "script line 3: goto 'Lamp': ambiguous: 3 objects match");
    EXPECT_EQ(engine.exitCode(), 3);
    // No touch ever began, so the tap after the failed goto was not run.
    EXPECT_EQ(FirstFrameWith(TouchPhase::Began), -1);
}

TEST_F(ScriptRun, TypeHandsItsTextToTheFocusedFieldOrStopsWithCodeThree) {
    // Without its backslash, #1 and the rest of that line would be dropped as a comment. The tags
    // reach the hook unchanged.
    Start("type Sunset Inn\ntype Room \\#1 <b>x</b>\ntype again");
    std::vector<std::string> typed;
    runner->typeText = [&](const std::string& text, std::string& why) {
        why = "no input field is focused";
        // Two texts are accepted and the third is refused, as if the field had lost its focus.
        if (typed.size() == 2) return false;
        typed.push_back(text);
        return true;
    };
    Run(1);
    EXPECT_EQ(typed.size(), 1u) << "typing takes its frame";
    Run(5);
    EXPECT_EQ(typed, (std::vector<std::string>{"Sunset Inn", "Room #1 <b>x</b>"}));
    EXPECT_EQ(runner->error(), "script line 3: type 'again': no input field is focused");
    EXPECT_EQ(engine.exitCode(), 3);
    auto bad = ParseScript("type\n");
    EXPECT_EQ(bad.error, "script line 1: missing argument: type TEXT");
}

/*
 * Turns script text into a list of commands and plays that list into the input system, frame by
 * frame. Parsing cuts comments and blanks from each line, finds the command word in a syntax table
 * and checks its arguments, so a malformed line is reported before anything runs. During play,
 * Feed adds each frame's time to a script clock and runs commands until one needs another frame.
 * The command index, the stage within the command and its start time carry progress from frame to
 * frame. The first failure is kept, asks the engine to quit and ends the run.
 */
#include "engine/input/Script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include <spdlog/spdlog.h>

#include "engine/camera/Screen.h"
#include "engine/core/Engine.h"
#include "engine/log/Quote.h"

namespace eng {

namespace {

// Absorbs rounding in the summed frame times: a sum of 0.9999999 already completes a one-second
// wait instead of costing another frame.
constexpr double kTimeEpsilon = 1e-6;
// Bounds of what a script may ask for: a screen is never wider than this, and no step needs longer.
constexpr float kMaxPixels = 16384.0f;
constexpr float kMaxSeconds = 1'000'000.0f;

// Returns a view into `s`, empty when there is nothing but blanks. '\r' is in the set so that
// lines ending in "\r\n" parse like those ending in "\n".
std::string_view Trim(std::string_view s) {
    const char* ws = " \t\r\v\f";
    const size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// The words are views into `s`, so the text must outlive them. ParseExpect also depends on this to
// work out a word's offset from its pointer.
std::vector<std::string_view> Split(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// A new command needs a row in kSyntax and a case in both ParseLine and ScriptRunner::Run. The
// name must be lower case, because ParseLine lowers the typed word before comparing.
struct Syntax {
    const char* name;
    ScriptOp op;
    int args;           // -1: the rest of the line is one text argument
    const char* usage;  // for error messages
};

constexpr Syntax kSyntax[] = {
    {"wait", ScriptOp::Wait, 1, "wait SECONDS"},
    {"tap", ScriptOp::Tap, 2, "tap X Y"},
    {"press", ScriptOp::Press, -1, "press NAME"},
    {"drag", ScriptOp::Drag, 5, "drag X1 Y1 X2 Y2 SECONDS"},
    {"joystick", ScriptOp::Joystick, 3, "joystick AX AY SECONDS"},
    {"key", ScriptOp::Key, 2, "key NAME SECONDS"},
    {"screenshot", ScriptOp::Screenshot, -1, "screenshot FILE"},
    {"quit", ScriptOp::Quit, 0, "quit"},
    {"goto", ScriptOp::Goto, -1, "goto NAME"},
    {"look", ScriptOp::Look, -1, "look NAME"},
    {"expect", ScriptOp::Expect, -1, "expect NAME shown|hidden, or expect NAME text TEXT"},
    {"type", ScriptOp::Type, -1, "type TEXT"},
};

// One line's parser; every failure throws its message, which the caller prefixes with the line.
struct LineParser {
    static float Number(std::string_view tok) {
        float v = 0.0f;
        const char* end = tok.data() + tok.size();
        auto [p, ec] = std::from_chars(tok.data(), end, v);
        // from_chars stops at the first character it cannot use, so the test against `end` rejects
        // "1.5x". It does accept "inf" and "nan", which isfinite then refuses.
        if (ec != std::errc() || p != end || !std::isfinite(v))
            throw std::runtime_error("bad number " + Log::Quote(tok));
        return v;
    }
    static float Seconds(std::string_view tok) {
        const float v = Number(tok);
        if (v < 0.0f)
            throw std::runtime_error("seconds must not be negative, got " + Log::Quote(tok));
        if (v > kMaxSeconds)
            throw std::runtime_error("seconds must be at most 1000000, got " + Log::Quote(tok));
        return v;
    }
    // "50%" gives value 50 with percent set, which resolves to 960 on a screen 1920 pixels wide.
    // "50" stays 50 pixels on any screen.
    static ScriptCoord Coord(std::string_view tok) {
        ScriptCoord c;
        if (!tok.empty() && tok.back() == '%') {
            c.percent = true;
            tok.remove_suffix(1);
        }
        c.value = Number(tok);
        // A share past the screen, or a huge pixel count, would resolve to a point no finger can touch
        // (or to infinity once multiplied by the screen size).
        if (c.percent && (c.value < 0.0f || c.value > 100.0f))
            throw std::runtime_error("a share of the screen must be in 0..100%, got " + Log::Quote(tok) + "%");
        if (!c.percent && (c.value < 0.0f || c.value > kMaxPixels))
            throw std::runtime_error("pixels must be in 0..16384, got " + Log::Quote(tok));
        return c;
    }
    // Each axis is checked alone, so "1 1" passes although its length is about 1.41. Run limits
    // the length when it sets the stick.
    static float Axis(std::string_view tok) {
        const float v = Number(tok);
        if (v < -1.0f || v > 1.0f)
            throw std::runtime_error("axis must be in -1..1, got " + Log::Quote(tok));
        return v;
    }
};

// "\n" is a line break, "\#" a '#' (a bare one starts a comment), "\\" a backslash.
std::string Unescape(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A backslash before any other character, or at the end of the text, is kept as it stands.
        // Skipping both characters of a pair matters: two backslashes and an 'n' become one
        // backslash and an 'n', not a line break.
        if (s[i] == '\\' && i + 1 < s.size()) {
            const char n = s[i + 1];
            if (n == 'n' || n == '#' || n == '\\') {
                out += n == 'n' ? '\n' : n;
                ++i;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// The argument text of `expect`: NAME, then the first word `shown` or `hidden` that ends the line, or
// `text` followed by the expected text (possibly empty).
void ParseExpect(ScriptCommand& c) {
    // A copy, because c.text is overwritten below while `words` still points into this string.
    const std::string rest = c.text;
    const auto words = Split(rest);
    // Starts at 1, so the first word always belongs to NAME, even if it is "text" or "shown". The
    // first later "text" ends the name, but "shown" and "hidden" count only as the last word:
    // "shown panel hidden" checks that "shown panel" is hidden.
    for (size_t k = 1; k < words.size(); ++k) {
        const std::string w = Lower(words[k]);
        const bool last = k + 1 == words.size();
        if (!(w == "text" || (last && (w == "shown" || w == "hidden")))) continue;
        // In "Score text 10" the word "text" starts at offset 6, so the name is the trimmed first
        // 6 characters, "Score", and the expected text is what follows offset 10, trimmed to "10".
        const size_t at = static_cast<size_t>(words[k].data() - rest.data());
        c.text = std::string(Trim(std::string_view(rest).substr(0, at)));
        if (w == "text") {
            c.expect = ScriptExpect::Text;
            // Trimming comes before unescaping, so a line break written as an escape at either end
            // of the text survives.
            c.expectedText = Unescape(Trim(std::string_view(rest).substr(at + words[k].size())));
        } else {
            c.expect = w == "shown" ? ScriptExpect::Shown : ScriptExpect::Hidden;
        }
        return;
    }
    throw std::runtime_error("expect needs NAME shown, NAME hidden or NAME text TEXT, got " + Log::Quote(rest));
}

// One line for a log: line breaks and other control characters written as escapes.
std::string OneLine(std::string_view s) {
    // The cast below keeps bytes from 0x80 up, such as UTF-8 letters: where char is signed they
    // are negative and would otherwise count as control characters.
    std::string out;
    for (char ch : s) {
        if (ch == '\n')
            out += "\\n";
        else if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f)
            out += '?';
        else
            out += ch;
    }
    return out;
}

// `line` must be trimmed and not empty, as ParseScript ensures: tokens[0] is read unchecked, and
// the text argument is taken as everything after that many characters.
ScriptCommand ParseLine(std::string_view line) {
    const auto tokens = Split(line);
    const std::string word = Lower(tokens[0]);
    const Syntax* syn = nullptr;
    for (const Syntax& s : kSyntax)
        if (word == s.name) syn = &s;
    if (!syn) throw std::runtime_error("unknown command " + Log::Quote(tokens[0]));

    ScriptCommand c;
    c.op = syn->op;
    const int given = static_cast<int>(tokens.size()) - 1;
    if (syn->args < 0) {
        c.text = std::string(Trim(line.substr(tokens[0].size())));
        if (c.text.empty()) throw std::runtime_error(std::string("missing argument: ") + syn->usage);
    } else if (given != syn->args) {
        throw std::runtime_error(std::string(syn->name) + " takes " + std::to_string(syn->args) +
                                 " argument" + (syn->args == 1 ? "" : "s") + " (" + syn->usage + "), got " +
                                 std::to_string(given));
    }
    // arg(0) is the first word after the command. The count check above makes the indexes used
    // below valid for commands with a fixed number of arguments.
    auto arg = [&](int i) { return tokens[static_cast<size_t>(i) + 1]; };
    switch (c.op) {
        case ScriptOp::Wait:
            c.seconds = LineParser::Seconds(arg(0));
            break;
        case ScriptOp::Tap:
            c.points = {LineParser::Coord(arg(0)), LineParser::Coord(arg(1))};
            break;
        case ScriptOp::Drag:
            for (int i = 0; i < 4; ++i) c.points.push_back(LineParser::Coord(arg(i)));
            c.seconds = LineParser::Seconds(arg(4));
            break;
        case ScriptOp::Joystick:
            c.axes = {LineParser::Axis(arg(0)), LineParser::Axis(arg(1))};
            c.seconds = LineParser::Seconds(arg(2));
            break;
        case ScriptOp::Key: {
            auto k = KeyCodeFromName(arg(0));
            if (!k || *k == KeyCode::None)
                throw std::runtime_error("unknown key " + Log::Quote(arg(0)));
            c.key = *k;
            c.seconds = LineParser::Seconds(arg(1));
            break;
        }
        case ScriptOp::Screenshot:
            // Checked while parsing, so a bad file name is reported before any input has been
            // played.
            if (auto why = CheckScreenshotPath(c.text)) throw std::runtime_error("screenshot " + *why);
            break;
        case ScriptOp::Expect:
            ParseExpect(c);
            break;
        case ScriptOp::Type:
            c.text = Unescape(c.text);
            break;
        // Names of controls and objects are not checked here; the runner's callbacks look them up
        // when the command runs.
        case ScriptOp::Press:
        case ScriptOp::Goto:
        case ScriptOp::Look:
        case ScriptOp::Quit:
            break;
    }
    return c;
}

std::string LinePrefix(int line) {
    return "script line " + std::to_string(line) + ": ";
}

}  // namespace

// Returns the reason for refusal, or nullopt for an acceptable name. Bytes are read as unsigned,
// so UTF-8 names pass the control character test.
std::optional<std::string> CheckScreenshotPath(std::string_view path) {
    if (path.empty()) return "file name is empty";
    for (unsigned char ch : path)
        if (ch < 0x20 || ch == 0x7f) return "file name has a control character";
    if (path.front() == '-') return "file name must not start with '-'";
    const std::filesystem::path p{std::string(path)};
    // Compares whole path components, so "a..b.png" is accepted and "../a.png" is not.
    for (const auto& part : p)
        if (part == "..") return "file name must not contain '..'";
    // The case of the extension does not matter. A file called just ".png" is refused, since
    // std::filesystem treats a leading dot as part of the name and reports no extension.
    if (Lower(p.extension().string()) != ".png") return "file must end in .png";
    return std::nullopt;
}

ScriptParseResult ParseScript(std::string_view source) {
    ScriptParseResult r;
    int lineNo = 0;
    size_t pos = 0;
    // `<=` lets an empty source, or the end after a final '\n', pass as one more empty line, which
    // is skipped. Once the last line has been cut, pos is size + 1 and the loop ends.
    while (pos <= source.size()) {
        size_t end = source.find('\n', pos);
        if (end == std::string_view::npos) end = source.size();
        std::string_view line = source.substr(pos, end - pos);
        pos = end + 1;
        // Counted before blank and comment lines are skipped, so errors give the line as an editor
        // shows it.
        ++lineNo;
        for (size_t hash = line.find('#'); hash != std::string_view::npos; hash = line.find('#', hash + 1)) {
            if (hash > 0 && line[hash - 1] == '\\') continue;  // an escaped '#' belongs to the text
            line = line.substr(0, hash);
            break;
        }
        line = Trim(line);
        if (line.empty()) continue;
        try {
            ScriptCommand c = ParseLine(line);
            c.line = lineNo;
            r.commands.push_back(std::move(c));
        } catch (const std::exception& e) {
            // A script with a bad line yields no commands at all, so the good lines before it
            // cannot be played by mistake.
            r.commands.clear();
            r.errorLine = lineNo;
            r.error = LinePrefix(lineNo) + e.what();
            return r;
        }
    }
    return r;
}

ScriptParseResult LoadScriptFile(const std::filesystem::path& file) {
    // Leaves errorLine at 0, which tells the caller that the file and not one of its lines is at
    // fault.
    auto unreadable = [&](const char* why) {
        ScriptParseResult r;
        r.error = "script " + Log::Quote(file.string()) + " cannot be read" + why;
        return r;
    };
    // A folder opens as a stream on Linux and reads as empty: it would pass as a script that does nothing.
    std::error_code ec;
    // This overload reports through `ec` instead of throwing, so a missing path gives false here
    // and is reported by the open check below.
    if (std::filesystem::is_directory(file, ec)) return unreadable(" (it is a folder)");
    std::ifstream in(file, std::ios::binary);
    if (!in) return unreadable("");
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return unreadable("");
    return ParseScript(ss.str());
}

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {}

// Sets only the two callbacks it is given. The caller must fill placePlayer, inspectControl and
// typeText on the returned runner before a goto, look, expect or type command is reached, or that
// command fails.
std::shared_ptr<ScriptRunner> ScriptRunner::Install(const std::filesystem::path& file, LocateControl locate,
                                                    TakeScreenshot shot) {
    ScriptParseResult parsed = LoadScriptFile(file);
    if (!parsed.ok()) {
        spdlog::error("{}", parsed.error);
        Engine::Get().Quit(kScriptErrorExitCode);
        return nullptr;
    }
    auto runner = std::make_shared<ScriptRunner>(std::move(parsed.commands));
    runner->locateControl = std::move(locate);
    runner->screenshot = std::move(shot);
    InputSystem::Get().AddSource(runner);
    return runner;
}

// Setting failed_ makes finished() true, so Feed runs nothing more, and next_ stays on the command
// that failed. Without an engine the failure can still be read from error() and exitCode().
void ScriptRunner::Fail(const ScriptCommand& c, const std::string& why, int exitCode) {
    failed_ = true;
    exitCode_ = exitCode;
    error_ = LinePrefix(c.line) + why;
    spdlog::error("{}", error_);
    if (Engine* e = Engine::TryGet()) e->Quit(exitCode);
}

// Looks once, in the frame the command is reached, and does not wait for the state to come true; a
// script needs a `wait` before it for anything that takes time. A control that cannot be read ends
// with code 3, a readable one in the wrong state with code 4.
ScriptRunner::Outcome ScriptRunner::Expect(const ScriptCommand& c) {
    const std::string what = "expect " + Log::Quote(c.text) + " " +
                             (c.expect == ScriptExpect::Shown    ? std::string("shown")
                              : c.expect == ScriptExpect::Hidden ? std::string("hidden")
                                                                 : "text " + Log::Quote(c.expectedText));
    if (!inspectControl) {
        Fail(c, what + ": no user interface to look at");
        return Outcome::Stop;
    }
    const ControlState st = inspectControl(c.text);
    if (!st.error.empty()) {
        Fail(c, what + ": " + st.error);
        return Outcome::Stop;
    }
    std::string found;
    if (c.expect == ScriptExpect::Text) {
        // Compares text only, whether or not the control is shown, and needs an exact match
        // including case.
        if (st.hasText && st.text == c.expectedText) return Outcome::Next;
        found = st.hasText ? "'" + OneLine(st.text) + "'" : "no text";
    } else {
        if (st.shown == (c.expect == ScriptExpect::Shown)) return Outcome::Next;
        found = st.shown ? "shown" : "hidden";
    }
    Fail(c, what + ", found " + found, kExpectFailedExitCode);
    return Outcome::Stop;
}

// `nextStart` may lie before the current clock, which is how time left over from a wait reaches
// the next command.
void ScriptRunner::Advance(double nextStart) {
    ++next_;
    stage_ = 0;
    started_ = nextStart;
}

// Takes the pair at `first` as x and y: 0 is a tap's point or a drag's start, 2 a drag's end.
// Shares are resolved against the screen size at the time of the call.
glm::vec2 ScriptRunner::Resolve(const ScriptCommand& c, size_t first) const {
    return {c.points[first].Resolve(Screen::width()), c.points[first + 1].Resolve(Screen::height())};
}

ScriptRunner::Outcome ScriptRunner::Run(InputSystem& input, const ScriptCommand& c) {
    const double elapsed = clock_ - started_;
    const bool timeUp = elapsed + kTimeEpsilon >= c.seconds;
    switch (c.op) {
        case ScriptOp::Wait:
            return timeUp ? Outcome::Next : Outcome::Stay;
        case ScriptOp::Press:
        case ScriptOp::Tap:
            // Stage 0 puts the finger down and the next frame lifts it. The position is kept in
            // pressAt_, so the finger lifts where it landed even if the control has moved
            // meanwhile.
            if (stage_ == 0) {
                if (c.op == ScriptOp::Tap) {
                    pressAt_ = Resolve(c, 0);
                } else {
                    std::string whyNot;
                    std::optional<glm::vec2> at;
                    if (locateControl)
                        at = locateControl(c.text, whyNot);
                    else
                        whyNot = "no user interface to press in";
                    if (!at) {
                        Fail(c, "press " + Log::Quote(c.text) + ": " + (whyNot.empty() ? "missing" : whyNot));
                        return Outcome::Stop;
                    }
                    pressAt_ = *at;
                }
                input.PushFingerDown(finger_, pressAt_);
                stage_ = 1;
                return Outcome::Stay;
            }
            // The id goes up after each touch, so the first uses 1000, the next 1001, and two
            // scripted touches do not share an id.
            input.PushFingerUp(finger_++, pressAt_);
            return Outcome::NextFrame;
        case ScriptOp::Drag: {
            const glm::vec2 from = Resolve(c, 0), to = Resolve(c, 2);
            if (stage_ == 0) {
                input.PushFingerDown(finger_, from);
                // Time counts from the frame in which the finger goes down, not from the start
                // Advance set, which after a wait can be earlier. If a wait was due at 1.0 and the
                // frame came at 1.2, the drag starts at 1.2.
                started_ = clock_;
                stage_ = 1;
                return Outcome::Stay;
            }
            // A 2-second drag from x = 100 to x = 300 is at f = 0.25 after 0.5 s, so x = 150. A
            // duration of zero goes straight to the end and avoids dividing by zero.
            const float f = c.seconds > 0.0f ? static_cast<float>(std::min(1.0, elapsed / c.seconds)) : 1.0f;
            input.PushFingerMove(finger_, from + (to - from) * f);
            if (!timeUp) return Outcome::Stay;
            // Lifts at `to` itself, since the epsilon in timeUp can end the drag with f just under
            // 1.
            input.PushFingerUp(finger_++, to);
            return Outcome::NextFrame;
        }
        case ScriptOp::Joystick:
            if (stage_ == 0) {
                // Pre-distort so the stick's dead zone hands the joystick exactly the scripted axes.
                glm::vec2 v = c.axes;
                const float len = glm::length(v);
                // With a dead zone of 0.2, axes (0.5, 0) are sent as 0.2 + 0.5 * 0.8 = 0.6. The
                // cap of 1 turns (1, 1) into about (0.71, 0.71), and a zero vector is left alone
                // because it has no length to divide by.
                if (len > 0.0f)
                    v *= std::min(1.0f, input.stickDeadZone + len * (1.0f - input.stickDeadZone)) / len;
                input.SetStick(Stick::Left, v);
                started_ = clock_;
                stage_ = 1;
                return Outcome::Stay;
            }
            if (!timeUp) return Outcome::Stay;
            input.SetStick(Stick::Left, glm::vec2(0.0f));
            return Outcome::NextFrame;
        case ScriptOp::Key:
            // The press always returns Stay, so even "key w 0" holds the key from one frame to the
            // next.
            if (stage_ == 0) {
                input.PushKey(c.key, true);
                started_ = clock_;
                stage_ = 1;
                return Outcome::Stay;
            }
            if (!timeUp) return Outcome::Stay;
            input.PushKey(c.key, false);
            return Outcome::NextFrame;
        case ScriptOp::Screenshot: {
            if (!screenshot) {
                spdlog::info("{}screenshot {} skipped: this run has no window", LinePrefix(c.line), Log::Quote(c.text));
                return Outcome::Next;
            }
            std::string err;
            if (!screenshot(c.text, err)) {
                Fail(c, "screenshot " + Log::Quote(c.text) + " not written: " + err);
                return Outcome::Stop;
            }
            return Outcome::Next;
        }
        case ScriptOp::Goto:
        case ScriptOp::Look: {
            std::string why = "no player in this run";
            // When the callback is not set, the short circuit leaves `why` at its default, which
            // becomes the error message.
            if (!placePlayer || !placePlayer(c.op, c.text, why)) {
                Fail(c, std::string(c.op == ScriptOp::Goto ? "goto " : "look ") + Log::Quote(c.text) + ": " + why);
                return Outcome::Stop;
            }
            return Outcome::NextFrame;
        }
        case ScriptOp::Expect:
            return Expect(c);
        case ScriptOp::Type: {
            std::string why = "no user interface to type into";
            if (!typeText || !typeText(c.text, why)) {
                Fail(c, "type " + Log::Quote(c.text) + ": " + why);
                return Outcome::Stop;
            }
            return Outcome::NextFrame;
        }
        case ScriptOp::Quit:
            if (Engine* e = Engine::TryGet()) e->Quit(0);
            // Moves past the last command so that finished() is true without the run counting as
            // failed. Stop then makes Feed return without calling Advance.
            next_ = commands_.size();
            return Outcome::Stop;
    }
    // Every ScriptOp returns from its case, so only a value outside the enum gets here.
    return Outcome::Stop;
}

void ScriptRunner::Feed(InputSystem& input, float deltaTime) {
    clock_ += deltaTime;
    // Several commands can run in one frame. With two waits of 0.1 s and a first frame of 0.25 s,
    // the first ends at 0.1, the second at 0.2, and the command after them starts in the same
    // frame.
    while (!finished()) {
        const ScriptCommand& c = commands_[next_];
        const Outcome o = Run(input, c);
        if (o == Outcome::Stay || o == Outcome::Stop) return;
        // A wait ends at its deadline, not at the frame that noticed it, so waits do not drift.
        const double nextStart = c.op == ScriptOp::Wait ? started_ + c.seconds : clock_;
        Advance(nextStart);
        // Advance has already run, so the next Feed begins with the following command.
        if (o == Outcome::NextFrame) return;
    }
}

}  // namespace eng

#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"

namespace eng {

// A coordinate as written in a script: pixels from the bottom left, or a percentage of the screen.
struct ScriptCoord {
    float value = 0.0f;
    bool percent = false;
    float Resolve(int screenPixels) const {
        return percent ? value * static_cast<float>(screenPixels) / 100.0f : value;
    }
};

enum class ScriptOp : uint8_t { Wait, Tap, Press, Drag, Joystick, Key, Screenshot, Quit, Goto, Look, Expect, Type };

// What `expect` checks.
enum class ScriptExpect : uint8_t { Shown, Hidden, Text };

struct ScriptCommand {
    ScriptOp op = ScriptOp::Wait;
    int line = 0;
    std::vector<ScriptCoord> points;  // tap: x y; drag: x1 y1 x2 y2
    glm::vec2 axes{0.0f};             // joystick
    float seconds = 0.0f;             // wait, drag, joystick, key
    KeyCode key = KeyCode::None;
    std::string text;  // press, goto, look, expect: object name or path; screenshot: file; type: the text
    ScriptExpect expect = ScriptExpect::Shown;
    std::string expectedText;  // expect NAME text TEXT, with \n turned into a line break
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    int errorLine = 0;  // the bad line; 0 when the file itself could not be read
    std::string error;  // "script line N: ...", empty when the script is good
    bool ok() const { return error.empty(); }
};

// Parses the timed-input language (see docs/script.md). Stops at the first bad line.
ScriptParseResult ParseScript(std::string_view source);
ScriptParseResult LoadScriptFile(const std::filesystem::path& file);

// A screenshot name must be a plain relative or absolute .png path: no "..", no control characters,
// no leading '-'. Returns the reason when it is not.
std::optional<std::string> CheckScreenshotPath(std::string_view path);

// Plays a parsed script into the input system on the game clock. Commands run one after another;
// a tap takes two frames (down, up), a drag or a held key or stick its duration.
class ScriptRunner final : public InputSource {
public:
    // Where `press NAME` taps: the centre of the named visible control, or nullopt with the reason.
    using LocateControl =
        std::function<std::optional<glm::vec2>(const std::string& name, std::string& whyNot)>;
    // Writes a screenshot; false with the reason when it cannot.
    using TakeScreenshot = std::function<bool(const std::string& file, std::string& error)>;
    // `goto NAME` / `look NAME` (op says which): false with the reason (no such object, more than one).
    using PlacePlayer = std::function<bool(ScriptOp op, const std::string& name, std::string& error)>;
    // What `expect NAME ...` reads of a control or label.
    struct ControlState {
        std::string error;  // the control cannot be told apart ("missing", "ambiguous: ..."); exit 3
        bool shown = false;
        bool hasText = false;
        std::string text;
    };
    using InspectControl = std::function<ControlState(const std::string& name)>;
    // `type TEXT`: hands the text to the focused input field; false with the reason when none is focused.
    using TypeText = std::function<bool(const std::string& text, std::string& error)>;

    explicit ScriptRunner(std::vector<ScriptCommand> commands);

    LocateControl locateControl;
    TakeScreenshot screenshot;  // empty (headless): the command is logged and skipped
    PlacePlayer placePlayer;
    InspectControl inspectControl;
    TypeText typeText;

    void Feed(InputSystem& input, float deltaTime) override;
    bool finished() const { return next_ >= commands_.size() || failed_; }
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    int exitCode() const { return exitCode_; }  // of a failed run: 3, or 4 for an unmet expect
    size_t commandIndex() const { return next_; }

    // Parses `file`, installs a runner on the running engine's input system and returns it. On a
    // parse error it logs "script line N: ...", asks the engine to quit with code 3 and returns null.
    static std::shared_ptr<ScriptRunner> Install(const std::filesystem::path& file, LocateControl locate,
                                                 TakeScreenshot shot);

    static constexpr int kScriptErrorExitCode = 3;
    static constexpr int kExpectFailedExitCode = 4;
    static constexpr int kFingerBase = 1000;  // finger ids of scripted touches

private:
    enum class Outcome { Stay, Next, NextFrame, Stop };
    // Runs the current command for this frame: Stay (not done), Next (done, the next one may run at
    // once), NextFrame (done; an input command, the next one starts next frame) or Stop.
    Outcome Run(InputSystem& input, const ScriptCommand& c);
    void Fail(const ScriptCommand& c, const std::string& why, int exitCode = kScriptErrorExitCode);
    Outcome Expect(const ScriptCommand& c);
    void Advance(double nextStart);
    glm::vec2 Resolve(const ScriptCommand& c, size_t firstCoord) const;

    std::vector<ScriptCommand> commands_;
    size_t next_ = 0;
    int stage_ = 0;         // progress inside the current command
    double clock_ = 0.0;    // script time: the sum of fed frame times
    double started_ = 0.0;  // when the current command began, on the script clock
    int finger_ = kFingerBase;
    int exitCode_ = 0;
    glm::vec2 pressAt_{0.0f};
    bool failed_ = false;
    std::string error_;
};

}  // namespace eng

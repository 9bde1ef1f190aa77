#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Touch.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIDrawList.h"

namespace eng {

// Lays out the canvases, routes touches to widgets and builds the draw list.
//
// It runs in the Input phase, right after the input system, so a tap's click handlers run before the
// frame's Update and IsPointerOverUI() is already correct for a touch that began this frame. The draw
// list is built on demand (BuildDrawList) after the frame, so it shows everything Update, routines and
// tweens changed.
class UISystem final : public EngineSystem {
public:
    static constexpr SystemPhase kPhase = SystemPhase::Input;
    static constexpr float kDragThreshold = 10.0f;  // pixels a finger moves before a drag starts
    // Text sharpness of world canvases (glyph pixels per canvas unit), fixed so that a label's layout
    // holds while the camera moves.
    static constexpr float kWorldTextPixelsPerUnit = 3.0f;

    UISystem();
    ~UISystem() override;
    static UISystem& Get() { return Engine::Get().GetSystem<UISystem>(); }

    void Step(float dt) override;
    void OnSceneUnload() override;

    // The screen size used for layout: Screen::size() (what the camera uses too) unless overridden.
    static glm::ivec2 ScreenSize();
    static void SetScreenSizeOverride(std::optional<glm::ivec2> size);

    // Where Step takes the frame's touches from; empty: the input module's touches.
    std::function<std::vector<Touch>()> touchSource;
    // Routes one touch (the same as Step does for each touch of the frame).
    void ProcessTouch(const Touch& t);

    // True while the finger's touch began over a UI element that takes touches (any graphic with
    // raycastTarget, even one without a handler), or the finger is over one now.
    bool IsPointerOverUI(int fingerId) const;
    bool IsPointOverUI(glm::vec2 pixels);

    struct Hit {
        Graphic* graphic = nullptr;       // top-most graphic under the point
        PointerHandler* click = nullptr;  // first handler wanting clicks, from the graphic upwards
        PointerHandler* drag = nullptr;   // first handler wanting drags
    };
    Hit HitTest(glm::vec2 pixels);

    // Rebuilds the draw list for the current screen size and returns it.
    const UIDrawList& BuildDrawList();
    const UIDrawList& drawList() const { return drawList_; }

    // Centre in screen pixels of the visible, interactable control that `name` names (an object name or
    // a path "A/B/C", see ObjectPath.h; a Button, Slider, InputField or any graphic taking touches).
    // Otherwise nullopt and `whyNot` is "missing", "ambiguous: N controls match", "hidden",
    // "not interactable" or "covered by <name>".
    std::optional<glm::vec2> LocateControl(const std::string& name, std::string& whyNot);

    // What a script's `expect` reads of the one control or label that `name` names.
    struct ControlProbe {
        std::string error;  // "missing" or "ambiguous: N controls match"; empty when found
        bool shown = false;  // visible (see IsVisible) and its centre on the screen
        bool hasText = false;
        std::string text;  // its own Text, else the first active one below it
    };
    ControlProbe ProbeControl(const std::string& name);

    // Text entry. The front end forwards text-input events and editing keys here; they go to the
    // focused field. onTextInputRequest(true/false) asks the front end to start or stop text input.
    InputField* focusedField() const { return focused_.get(); }
    void Focus(InputField* field);
    void ClearFocus();
    void OnTextInput(std::string_view utf8);
    void OnKey(UIKey key);
    std::function<void(bool active)> onTextInputRequest;

    // Visible means: active in the hierarchy, under a canvas, no zero scale on the way up, and no
    // enclosing canvas group at alpha 0.
    static bool IsVisible(const GameObject& go);
    // Its rect's centre lies on the screen.
    bool OnScreen(GameObject& go);

private:
    struct Pointer {
        int fingerId = 0;
        bool overUI = false;
        bool dragging = false;
        bool clickCancelled = false;
        bool ended = false;  // kept until the next frame so IsPointerOverUI still answers for it
        glm::vec2 pressPosition{0.0f};
        glm::vec2 lastPosition{0.0f};
        Ref<PointerHandler> click;
        Ref<PointerHandler> drag;
    };
    void Begin(const Touch& t);
    void Move(Pointer& p, const Touch& t);
    void End(Pointer& p, const Touch& t);
    std::vector<Canvas*> RootCanvases() const;

    struct PartsCache;  // UI components of each object, so the per-frame walk does no casts
    std::unique_ptr<PartsCache> parts_;
    std::unordered_map<int, Pointer> pointers_;
    UIDrawList drawList_;
    Ref<InputField> focused_;
    bool textInputActive_ = false;
};

}  // namespace eng

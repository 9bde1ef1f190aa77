#pragma once
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace eng {

enum class UIKey : uint8_t { Backspace, Delete, Left, Right, Home, End, Enter, Escape };

// A one-line text entry. Text arrives as UTF-8 (the windowed front end forwards its text-input events
// to OnTextInput through the UI system); the caret and characterLimit count code points, never bytes,
// so a multibyte letter is never split. Invalid UTF-8 bytes become U+FFFD; line breaks and other control
// characters are dropped.
class InputField final : public Selectable {
public:
    Ref<Text> textComponent;       // shows the text (as typed: markup is not interpreted)
    Ref<Text> placeholder;         // shown while the text is empty
    int characterLimit = 0;        // 0: no limit
    float caretBlinkRate = 0.85f;  // blinks per second
    float caretWidth = 2.0f;       // canvas units
    Color caretColor{0.2f, 0.2f, 0.2f, 1.0f};
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(std::string_view t);  // sanitised and cut to the limit; notifies when it changed
    void SetTextWithoutNotify(std::string_view t);
    size_t caretPosition() const { return caret_; }  // code points before the caret
    void SetCaretPosition(size_t cp);

    bool isFocused() const { return focused_; }
    // Focus goes through the UI system, which allows one focused field and asks the front end to start
    // or stop text input.
    void ActivateInputField();
    void DeactivateInputField();

    void OnTextInput(std::string_view utf8);
    void OnKey(UIKey key);

    void OnPointerClick(const PointerEvent&) override;
    void Awake() override { UpdateLabels(); }
    void OnDisable() override;
    // The caret in the text component's layout space; false when it should not be drawn now.
    bool CaretRect(double time, UIRect& out);

private:
    friend class UISystem;
    void Changed();
    void UpdateLabels();
    std::string text_;
    size_t caret_ = 0;
    bool focused_ = false;
    double focusTime_ = 0;
};

}  // namespace eng

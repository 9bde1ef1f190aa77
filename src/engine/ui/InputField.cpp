/*
 * Edits one line of text and keeps a caret in it, counted in code points while the string is
 * stored as UTF-8 bytes. Typed and assigned text both pass through Clean; typing and deleting end
 * in Changed, which refreshes the labels, restarts the blink and notifies listeners. Focus is
 * requested from and given back to UISystem. CaretRect finds the caret by adding up glyph advances
 * over the label's layout.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/ui/UISystem.h"
#include "engine/ui/Utf8.h"

namespace eng {
namespace {

// Covers line breaks and tabs as well as delete and the second control block, 0x80 to 0x9F.
bool Dropped(char32_t cp) {
    return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0);
}

// Valid UTF-8 without control characters, at most `limit` code points (0: any).
std::string Clean(std::string_view in, size_t limit, size_t* count = nullptr) {
    std::string out;
    size_t n = 0;
    for (size_t pos = 0; pos < in.size() && (limit == 0 || n < limit);) {
        char32_t cp = utf8::Next(in, pos);
        // Dropped characters do not use up the limit: a, line break, b with limit 2 gives ab.
        if (Dropped(cp)) continue;
        utf8::Append(out, cp);
        ++n;
    }
    if (count) *count = n;
    return out;
}

// Never creates the system: a field can be disabled while the engine shuts down.
UISystem* System() {
    Engine* e = Engine::TryGet();
    return e ? e->TryGetSystem<UISystem>() : nullptr;
}

}  // namespace

void InputField::SetTextWithoutNotify(std::string_view t) {
    text_ = Clean(t, characterLimit > 0 ? size_t(characterLimit) : 0);
    // Keeps the caret at or before the end when the new text is shorter; the editing code relies
    // on that.
    caret_ = std::min(caret_, utf8::Length(text_));
    UpdateLabels();
}

void InputField::SetText(std::string_view t) {
    std::string old = text_;
    SetTextWithoutNotify(t);
    // Compared after cleaning, so input that cleans to the present text stays silent.
    if (text_ != old) onValueChanged.Invoke(text_);
}

void InputField::SetCaretPosition(size_t cp) {
    caret_ = std::min(cp, utf8::Length(text_));
}

void InputField::UpdateLabels() {
    if (Text* t = textComponent.get()) {
        t->richText = false;  // what the player typed is shown as typed
        t->text = text_;
    }
    if (Text* p = placeholder.get())
        if (p->gameObject() != gameObject()) p->gameObject()->SetActive(text_.empty());
}

void InputField::Changed() {
    UpdateLabels();
    focusTime_ = Time::unscaledTime();  // the caret stays visible while typing
    onValueChanged.Invoke(text_);
}

void InputField::OnTextInput(std::string_view utf8In) {
    if (!IsInteractable()) return;
    size_t length = utf8::Length(text_);
    // The length can exceed a limit that was lowered later, and the unsigned subtraction would
    // then wrap.
    size_t room = characterLimit > 0 ? (length < size_t(characterLimit) ? characterLimit - length : 0) : 0;
    // Room 0 must stop here, because Clean reads a limit of 0 as no limit.
    if (characterLimit > 0 && room == 0) return;
    size_t added = 0;
    std::string insert = Clean(utf8In, room, &added);
    if (added == 0) return;
    // With limit 10 and 8 code points present, typing hello inserts he and moves the caret by 2.
    text_.insert(utf8::OffsetOf(text_, caret_), insert);
    caret_ += added;
    Changed();
}

void InputField::OnKey(UIKey key) {
    const size_t length = utf8::Length(text_);
    switch (key) {
        case UIKey::Backspace:
        case UIKey::Delete: {
            if (!IsInteractable()) return;
            // Backspace is a delete one code point earlier. In añb with the caret at 2, at is 1
            // and bytes 1 to 3 go, the whole ñ.
            size_t at = key == UIKey::Backspace ? caret_ - (caret_ > 0 ? 1 : 0) : caret_;
            if ((key == UIKey::Backspace && caret_ == 0) || at >= length) return;
            size_t begin = utf8::OffsetOf(text_, at);
            size_t end = utf8::OffsetOf(text_, at + 1);
            text_.erase(begin, end - begin);
            caret_ = at;
            Changed();
            return;
        }
        case UIKey::Left:
            caret_ = caret_ > 0 ? caret_ - 1 : 0;
            break;
        case UIKey::Right:
            caret_ = std::min(caret_ + 1, length);
            break;
        case UIKey::Home:
            caret_ = 0;
            break;
        case UIKey::End:
            caret_ = length;
            break;
        case UIKey::Enter:
        case UIKey::Escape:
            DeactivateInputField();
            return;
    }
    focusTime_ = Time::unscaledTime();
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    if (Engine* e = Engine::TryGet()) e->GetSystem<UISystem>().Focus(this);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // The system ends the edit while it holds this field as focused; otherwise the field does so
    // itself. focused_ is cleared before the event, so a handler calling back in returns at once.
    if (UISystem* ui = System(); ui && ui->focusedField() == this) {
        ui->ClearFocus();
    } else {
        focused_ = false;
        onEndEdit.Invoke(text_);
    }
}

void InputField::OnPointerClick(const PointerEvent&) {
    if (!IsInteractable()) return;
    ActivateInputField();
    caret_ = utf8::Length(text_);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

bool InputField::CaretRect(double time, UIRect& out) {
    Text* t = textComponent.get();
    if (!focused_ || !t) return false;
    if (caretBlinkRate > 0) {
        double period = 1.0 / caretBlinkRate;
        // Visible for the first half of each period: at 0.85 blinks per second that is about 0.59
        // of 1.18 seconds. A rate of 0 or less gives a steady caret.
        if (std::fmod(time - focusTime_, period) >= period * 0.5) return false;
    }
    FontRef font = t->font ? t->font : Font::Default(t->bold);
    if (!font) return false;
    UIRect rect = ComputeCanvasRect(*t->gameObject());
    // Asking with the scale of the last layout lets the cached one be reused.
    const TextLayout& layout = t->Layout(rect, t->lastPixelsPerUnit());
    if (layout.lines.empty()) return false;
    const TextLine& line = layout.lines.front();
    float x = line.x;
    char32_t prev = 0;
    size_t pos = 0;
    for (size_t i = 0; i < caret_ && pos < text_.size(); ++i) {
        char32_t cp = utf8::Next(text_, pos);
        if (prev) x += font->Kerning(prev, cp) * t->fontSize;
        x += font->Advance(cp) * t->fontSize;
        prev = cp;
    }
    // The sign of descent is flipped so that both values are distances from the baseline.
    float ascent = font->ascent() * t->fontSize, descent = -font->descent() * t->fontSize;
    out.min = rect.min + glm::vec2(x - caretWidth * 0.5f, line.baseline - descent);
    out.max = rect.min + glm::vec2(x + caretWidth * 0.5f, line.baseline + ascent);
    return true;
}

}  // namespace eng

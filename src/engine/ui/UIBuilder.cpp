/*
 * Builds widget trees in code: each helper makes a GameObject in ActiveScene(), gives it a
 * RectTransform, adds its UI components and returns the main one. Apart from the canvas,
 * everything starts at CreateRect, which applies the Anchors; panels and texts add a graphic to
 * it, and the composite controls are assembled from those. A parent is built before its children,
 * because each child needs the parent's Transform. The pointers to the children are handed to the
 * control last.
 */
#include "engine/ui/UIBuilder.h"

#include "engine/core/Engine.h"

namespace eng {

void Anchors::ApplyTo(RectTransform& rt) const {
    rt.anchorMin = min;
    rt.anchorMax = max;
    rt.pivot = pivot;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
}

namespace UI {

// No Anchors are applied here, so the canvas's own RectTransform keeps its default values.
GameObject* CreateCanvas(const std::string& name, int sortOrder, glm::vec2 referenceResolution) {
    GameObject* go = ActiveScene().CreateGameObject(name);
    go->AddComponent<RectTransform>();
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortOrder = sortOrder;
    canvas->referenceResolution = referenceResolution;
    return go;
}

RectTransform* CreateRect(Transform* parent, const std::string& name, const Anchors& a) {
    GameObject* go = ActiveScene().CreateGameObject(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    a.ApplyTo(*rt);
    return rt;
}

Image* CreatePanel(Transform* parent, const std::string& name, const Anchors& a, Color color) {
    auto* img = CreateRect(parent, name, a)->gameObject()->AddComponent<Image>();
    img->color = color;
    return img;
}

Text* CreateText(Transform* parent, const std::string& name, const std::string& text, float fontSize,
                 const Anchors& a, Color color, TextAnchor align) {
    auto* t = CreateRect(parent, name, a)->gameObject()->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = align;
    return t;
}

Button* CreateButton(Transform* parent, const std::string& name, const std::string& label, const Anchors& a,
                     Color background, std::function<void()> onClick, float fontSize) {
    Image* img = CreatePanel(parent, name, a, background);
    auto* button = img->gameObject()->AddComponent<Button>();
    // The panel's image takes the button's state tint. The label is a graphic on a child object
    // and keeps its own colour.
    button->targetGraphic = img;
    // An empty function, the default, registers no listener.
    if (onClick) button->onClick.AddListener(std::move(onClick));
    // The label covers the whole button. A press that lands on it still finds the button, because
    // the hit test climbs from the graphic to its parents.
    CreateText(&img->transform(), "Text", label, fontSize, Anchors::Stretch(), Colors::black);
    return button;
}

Slider* CreateSlider(Transform* parent, const std::string& name, const Anchors& a, float minValue,
                     float maxValue, float value) {
    RectTransform* root = CreateRect(parent, name, a);
    // The insets below are fractions of size.y, which equals the slider's height only when the
    // anchors have min.y == max.y. With h = 40 the track is inset by 12 at top and bottom, leaving
    // a bar 16 high.
    const float h = a.size.y;
    CreatePanel(&root->transform(), "Background", Anchors::Stretch({0, h * 0.3f}, {0, h * 0.3f}),
                {0.75f, 0.75f, 0.75f, 1});
    RectTransform* fillArea = CreateRect(&root->transform(), "Fill Area",
                                         Anchors::Stretch({h * 0.5f, h * 0.3f}, {h * 0.5f, h * 0.3f}));
    Image* fill = CreatePanel(&fillArea->transform(), "Fill", Anchors::Stretch(), {0.3f, 0.6f, 1, 1});
    // Half a handle width is kept free at each side, so a handle centred on either end stays
    // inside the slider. With h = 40 the area starts at 20 and the leftmost handle covers 0 to 40.
    RectTransform* slideArea =
        CreateRect(&root->transform(), "Handle Slide Area", Anchors::Stretch({h * 0.5f, 0}, {h * 0.5f, 0}));
    Image* handle = CreatePanel(&slideArea->transform(), "Handle",
                                {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {h, 0}}, Colors::white);
    auto* slider = root->gameObject()->AddComponent<Slider>();
    slider->fillRect = fill->GetComponent<RectTransform>();
    slider->handleRect = handle->GetComponent<RectTransform>();
    slider->targetGraphic = handle;
    slider->minValue = minValue;
    slider->maxValue = maxValue;
    // The value goes in last, when the rects and the range are set, and raises no change event.
    slider->SetValueWithoutNotify(value);
    return slider;
}

ScrollView* CreateScrollView(Transform* parent, const std::string& name, const Anchors& a,
                             float contentHeight, Color background) {
    // The background takes the touches of empty areas, so dragging works everywhere in the view.
    Image* bg = CreatePanel(parent, name, a, background);
    auto* view = bg->gameObject()->AddComponent<ScrollView>();
    RectTransform* viewport = CreateRect(&bg->transform(), "Viewport", Anchors::Stretch());
    // The mask sits on the viewport and not on the background, so it clips the content below it to
    // the view.
    viewport->gameObject()->AddComponent<RectMask>();
    // Full width, hung from the viewport's top edge. With the pivot at the top, a larger height
    // extends the content downwards and leaves its first row in place.
    RectTransform* content = CreateRect(&viewport->transform(), "Content",
                                        {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, contentHeight}});
    view->viewport = viewport;
    view->content = content;
    return view;
}

InputField* CreateInputField(Transform* parent, const std::string& name, const Anchors& a,
                             const std::string& placeholder, float fontSize, int characterLimit) {
    Image* bg = CreatePanel(parent, name, a, Colors::white);
    auto* field = bg->gameObject()->AddComponent<InputField>();
    // Text and placeholder share these insets, so the hint stands where typed text will appear. In
    // a 300 x 60 field both get 276 x 48.
    const Anchors inner = Anchors::Stretch({12, 6}, {12, 6});
    Text* text =
        CreateText(&bg->transform(), "Text", "", fontSize, inner, Colors::black, TextAnchor::MiddleLeft);
    text->horizontalOverflow = HorizontalWrap::Overflow;
    Text* hint = CreateText(&bg->transform(), "Placeholder", placeholder, fontSize, inner,
                            {0.5f, 0.5f, 0.5f, 1}, TextAnchor::MiddleLeft);
    hint->horizontalOverflow = HorizontalWrap::Overflow;
    field->textComponent = text;
    field->placeholder = hint;
    field->targetGraphic = bg;
    field->characterLimit = characterLimit;
    // Called once the child texts and the limit are in place, so the field starts out empty
    // without a change event.
    field->SetTextWithoutNotify("");
    return field;
}

}  // namespace UI
}  // namespace eng

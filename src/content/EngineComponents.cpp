// The engine's component types as the data names them. The engine itself knows nothing of the registry.
#include "content/Registry.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/camera/Camera.h"
#include "engine/gfx/Light.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/WorldText.h"
#include "engine/input/Joystick.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/PathMover.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/JoystickView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TweenAnimation.h"

using namespace eng;

// Each string is the key the data writes and each member pointer is where the value goes. Changing
// a string breaks data that uses it; a renamed member only needs its pointer changed here.
REGISTER_COMPONENT(MeshRenderer, [](auto& f) {
    f.Field("mesh", &MeshRenderer::mesh);
    f.Field("material", &MeshRenderer::material);
    // Start weights of the mesh's blend shapes, in shape order (0..100).
    f.template Setter<std::vector<float>>("blendWeights", [](MeshRenderer& r, const std::vector<float>& w) {
        // The position in the list is the shape index, so [0, 100] gives shape 0 the weight 0 and
        // shape 1 the weight 100. Shapes past the end of the list are not touched, and an empty
        // list changes nothing.
        for (size_t i = 0; i < w.size(); ++i) r.SetBlendShapeWeight(int(i), w[i]);
    });
});

REGISTER_COMPONENT(Camera, [](auto& f) {
    f.Field("fieldOfView", &Camera::fieldOfView);
    f.Field("nearClip", &Camera::nearClip);
    f.Field("farClip", &Camera::farClip);
    f.Field("backgroundColor", &Camera::backgroundColor);
    f.Field("depth", &Camera::depth);
});

// These two are the only Light members that the data can set through this table.
REGISTER_COMPONENT(Light, [](auto& f) {
    f.Field("color", &Light::color);
    f.Field("intensity", &Light::intensity);
});

// The data writes the name and this table supplies the number, so the numbers have to agree with
// the enum's own values. If the enum is reordered, this table must follow, or the same word in the
// data would select something else. The same holds for the other enum tables here.
REGISTER_ENUM(WorldTextAlign, {{"Left", 0}, {"Center", 1}, {"Right", 2}});
REGISTER_COMPONENT(WorldText, [](auto& f) {
    f.Field("text", &WorldText::text);
    f.Field("color", &WorldText::color);
    f.Field("size", &WorldText::size);
    f.Field("alignment", &WorldText::alignment);
    f.Field("billboard", &WorldText::billboard);
    f.Field("richText", &WorldText::richText);
    f.Field("bold", &WorldText::bold);
    f.Field("hideNearerThan", &WorldText::hideNearerThan);
});

// ---- UI ----

REGISTER_ENUM(Canvas::RenderMode, {{"ScreenSpaceOverlay", 0}, {"WorldSpace", 1}});
// One table serves both render modes. It does not tie any field to a mode, so writing worldSize on
// a "ScreenSpaceOverlay" canvas is not refused here.
REGISTER_COMPONENT(Canvas, [](auto& f) {
    f.Field("renderMode", &Canvas::renderMode);
    f.Field("worldSize", &Canvas::worldSize);
    f.Field("unitSize", &Canvas::unitSize);
    f.Field("billboard", &Canvas::billboard);
    f.Field("referenceResolution", &Canvas::referenceResolution);
    f.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    f.Field("sortOrder", &Canvas::sortOrder);
});

REGISTER_COMPONENT(CanvasGroup, [](auto& f) {
    f.Field("alpha", &CanvasGroup::alpha);
    f.Field("interactable", &CanvasGroup::interactable);
    f.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    f.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
});

// Has no settings, but still needs registering so that the data can name the component and put it
// on an object. The table parameter is unnamed because it is unused.
REGISTER_COMPONENT(RectMask, [](auto&) {});

REGISTER_COMPONENT(RectTransform, [](auto& f) {
    f.Field("anchorMin", &RectTransform::anchorMin);
    f.Field("anchorMax", &RectTransform::anchorMax);
    f.Field("pivot", &RectTransform::pivot);
    f.Field("anchoredPosition", &RectTransform::anchoredPosition);
    f.Field("sizeDelta", &RectTransform::sizeDelta);
});

REGISTER_ENUM(FillMethod, {{"None", 0}, {"Horizontal", 1}, {"Vertical", 2}, {"Radial360", 3}});
// The values run row by row: value = row * 3 + column, with Upper, Middle, Lower as rows 0 to 2
// and Left, Center, Right as columns 0 to 2. "MiddleRight" is 1 * 3 + 2 = 5.
REGISTER_ENUM(TextAnchor, {{"UpperLeft", 0},
                           {"UpperCenter", 1},
                           {"UpperRight", 2},
                           {"MiddleLeft", 3},
                           {"MiddleCenter", 4},
                           {"MiddleRight", 5},
                           {"LowerLeft", 6},
                           {"LowerCenter", 7},
                           {"LowerRight", 8}});
// "Overflow" is a name in this enum and in the next one; each table belongs to its own type, so
// the two do not clash.
REGISTER_ENUM(HorizontalWrap, {{"Wrap", 0}, {"Overflow", 1}});
REGISTER_ENUM(VerticalWrap, {{"Truncate", 0}, {"Overflow", 1}});

// color and raycastTarget are bound again in the Text table. The two have no shared helper as the
// layout groups do, so a change to how these are written in the data has to be made in both
// places.
REGISTER_COMPONENT(Image, [](auto& f) {
    f.Field("color", &Image::color);
    f.Field("raycastTarget", &Image::raycastTarget);
    f.Field("sprite", &Image::sprite);
    f.Field("fillMethod", &Image::fillMethod);
    f.Field("fillOrigin", &Image::fillOrigin);
    f.Field("fillClockwise", &Image::fillClockwise);
    f.Field("fillAmount", &Image::fillAmount);
    f.Field("preserveAspect", &Image::preserveAspect);
});

REGISTER_COMPONENT(Text, [](auto& f) {
    f.Field("color", &Text::color);
    f.Field("raycastTarget", &Text::raycastTarget);
    f.Field("text", &Text::text);
    f.Field("fontSize", &Text::fontSize);
    f.Field("alignment", &Text::alignment);
    f.Field("richText", &Text::richText);
    f.Field("lineSpacing", &Text::lineSpacing);
    f.Field("horizontalOverflow", &Text::horizontalOverflow);
    f.Field("verticalOverflow", &Text::verticalOverflow);
    f.Field("bold", &Text::bold);
    f.Field("resizeTextForBestFit", &Text::resizeTextForBestFit);
    f.Field("resizeTextMinSize", &Text::resizeTextMinSize);
});

// A struct and not a component: it cannot be put on an object by itself, but a field of this type
// can be written as an object with these four keys.
REGISTER_STRUCT(RectOffset, [](auto& f) {
    f.Field("left", &RectOffset::left);
    f.Field("right", &RectOffset::right);
    f.Field("top", &RectOffset::top);
    f.Field("bottom", &RectOffset::bottom);
});

REGISTER_COMPONENT(LayoutElement, [](auto& f) {
    f.Field("ignoreLayout", &LayoutElement::ignoreLayout);
    f.Field("minWidth", &LayoutElement::minWidth);
    f.Field("minHeight", &LayoutElement::minHeight);
    f.Field("preferredWidth", &LayoutElement::preferredWidth);
    f.Field("preferredHeight", &LayoutElement::preferredHeight);
    f.Field("flexibleWidth", &LayoutElement::flexibleWidth);
    f.Field("flexibleHeight", &LayoutElement::flexibleHeight);
});

// Fields shared by the layout groups.
template <class T>
void LayoutGroupFields(content::FieldTable<T>& f) {
    // The pointers name the base class LayoutGroup while the table is for T, so T has to derive
    // from LayoutGroup. A field added here becomes available to both the horizontal and the
    // vertical group.
    f.Field("padding", &LayoutGroup::padding);
    f.Field("spacing", &LayoutGroup::spacing);
    f.Field("childAlignment", &LayoutGroup::childAlignment);
    f.Field("childControlWidth", &LayoutGroup::childControlWidth);
    f.Field("childControlHeight", &LayoutGroup::childControlHeight);
    f.Field("childForceExpandWidth", &LayoutGroup::childForceExpandWidth);
    f.Field("childForceExpandHeight", &LayoutGroup::childForceExpandHeight);
    f.Field("reverseArrangement", &LayoutGroup::reverseArrangement);
}
// T is deduced from the table passed in, so neither group has to name its type. The two accept
// exactly the same keys; only the component created differs.
REGISTER_COMPONENT(HorizontalLayoutGroup, [](auto& f) { LayoutGroupFields(f); });
REGISTER_COMPONENT(VerticalLayoutGroup, [](auto& f) { LayoutGroupFields(f); });

REGISTER_ENUM(ContentSizeFitter::FitMode, {{"Unconstrained", 0}, {"MinSize", 1}, {"PreferredSize", 2}});
REGISTER_COMPONENT(ContentSizeFitter, [](auto& f) {
    f.Field("horizontalFit", &ContentSizeFitter::horizontalFit);
    f.Field("verticalFit", &ContentSizeFitter::verticalFit);
});

// Selectable fields shared by the controls.
template <class T>
void SelectableFields(content::FieldTable<T>& f) {
    // Used by Button, Slider and InputField, each of which adds its own fields after the call. T
    // has to derive from Selectable. A key changed here changes for all three controls at once.
    f.Field("interactable", &Selectable::interactable);
    f.Field("targetGraphic", &Selectable::targetGraphic);
    f.Field("normalColor", &Selectable::normalColor);
    f.Field("pressedColor", &Selectable::pressedColor);
    f.Field("disabledColor", &Selectable::disabledColor);
}

// The shared fields give a button its state and colours; onClick is the only key it adds to them.
REGISTER_COMPONENT(Button, [](auto& f) {
    SelectableFields(f);
    f.Field("onClick", &Button::onClick);
});

REGISTER_ENUM(Slider::Direction,
              {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});
REGISTER_COMPONENT(Slider, [](auto& f) {
    SelectableFields(f);
    f.Field("minValue", &Slider::minValue);
    f.Field("maxValue", &Slider::maxValue);
    f.Field("wholeNumbers", &Slider::wholeNumbers);
    f.Field("direction", &Slider::direction);
    f.Field("fillRect", &Slider::fillRect);
    f.Field("handleRect", &Slider::handleRect);
    // Uses a setter and not a member pointer, so the slider itself takes in the starting value.
    // The variant without notification is chosen because loading a value is not a change made by
    // the player, which onValueChanged is there to report.
    f.template Setter<float>("value", [](Slider& s, const float& v) { s.SetValueWithoutNotify(v); });
    f.Field("onValueChanged", &Slider::onValueChanged);
});

REGISTER_ENUM(ScrollView::Movement, {{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}});
REGISTER_COMPONENT(ScrollView, [](auto& f) {
    f.Field("content", &ScrollView::content);
    f.Field("viewport", &ScrollView::viewport);
    f.Field("horizontal", &ScrollView::horizontal);
    f.Field("vertical", &ScrollView::vertical);
    // The key is "movementType" although the enum is called Movement; the data writes one of the
    // three names registered above.
    f.Field("movementType", &ScrollView::movementType);
    f.Field("elasticity", &ScrollView::elasticity);
    f.Field("inertia", &ScrollView::inertia);
    f.Field("decelerationRate", &ScrollView::decelerationRate);
});

REGISTER_COMPONENT(InputField, [](auto& f) {
    SelectableFields(f);
    f.Field("textComponent", &InputField::textComponent);
    f.Field("placeholder", &InputField::placeholder);
    f.Field("characterLimit", &InputField::characterLimit);
    f.Field("caretColor", &InputField::caretColor);
    // Goes through the setter without notification for the same reason as the slider's value: the
    // text comes from the data and nobody typed it.
    f.template Setter<std::string>("text",
                                   [](InputField& i, const std::string& t) { i.SetTextWithoutNotify(t); });
    f.Field("onEndEdit", &InputField::onEndEdit);
});

// ---- physics and navigation ----

REGISTER_COMPONENT(BoxCollider, [](auto& f) {
    // Collider values go through setters, so the collider learns of each change; binding the
    // members directly would bypass whatever the setter does. The type in angle brackets tells the
    // table what to read from the JSON, since it cannot be deduced from a lambda. The word
    // `template` is required because the type of f depends on the generic lambda's parameter.
    f.template Setter<glm::vec3>("center", [](BoxCollider& c, const glm::vec3& v) { c.SetCenter(v); });
    f.template Setter<glm::vec3>("size", [](BoxCollider& c, const glm::vec3& v) { c.SetSize(v); });
    f.template Setter<bool>("isTrigger", [](BoxCollider& c, const bool& v) { c.SetTrigger(v); });
});

REGISTER_COMPONENT(CapsuleCollider, [](auto& f) {
    f.template Setter<glm::vec3>("center", [](CapsuleCollider& c, const glm::vec3& v) { c.SetCenter(v); });
    f.template Setter<float>("radius", [](CapsuleCollider& c, const float& v) { c.SetRadius(v); });
    f.template Setter<float>("height", [](CapsuleCollider& c, const float& v) { c.SetHeight(v); });
    // Read as a plain integer, so the data writes a number here and not a name as it does for
    // enums. No range is checked at this point.
    f.template Setter<int32_t>("direction", [](CapsuleCollider& c, const int32_t& v) { c.SetDirection(v); });
    f.template Setter<bool>("isTrigger", [](CapsuleCollider& c, const bool& v) { c.SetTrigger(v); });
});

// Mixes both ways of binding: center, radius and height describe the shape and go through setters,
// as for the colliders, while the movement limits and gravity are written straight into their
// members. Keep the shape values on the setters when adding to this table.
REGISTER_COMPONENT(CharacterMover, [](auto& f) {
    f.template Setter<glm::vec3>("center", [](CharacterMover& c, const glm::vec3& v) { c.SetCenter(v); });
    f.template Setter<float>("radius", [](CharacterMover& c, const float& v) { c.SetRadius(v); });
    f.template Setter<float>("height", [](CharacterMover& c, const float& v) { c.SetHeight(v); });
    f.Field("slopeLimit", &CharacterMover::slopeLimit);
    f.Field("stepOffset", &CharacterMover::stepOffset);
    f.Field("skinWidth", &CharacterMover::skinWidth);
    f.Field("gravity", &CharacterMover::gravity);
});

// The two flags are independent here; the table accepts any combination of them.
REGISTER_COMPONENT(Rigidbody, [](auto& f) {
    f.Field("isKinematic", &Rigidbody::isKinematic);
    f.Field("useGravity", &Rigidbody::useGravity);
});

REGISTER_ENUM(NavArea, {{"Walkable", 0}, {"NotWalkable", 1}, {"Ignore", 2}});
REGISTER_COMPONENT(NavWalkable, [](auto& f) {
    f.Field("area", &NavWalkable::area);
    f.Field("applyToChildren", &NavWalkable::applyToChildren);
});

// isStopped is part of the table, so the data can create an agent that is already stopped.
REGISTER_COMPONENT(NavAgent, [](auto& f) {
    f.Field("speed", &NavAgent::speed);
    f.Field("acceleration", &NavAgent::acceleration);
    f.Field("angularSpeed", &NavAgent::angularSpeed);
    f.Field("stoppingDistance", &NavAgent::stoppingDistance);
    f.Field("radius", &NavAgent::radius);
    f.Field("height", &NavAgent::height);
    f.Field("baseOffset", &NavAgent::baseOffset);
    f.Field("autoBraking", &NavAgent::autoBraking);
    f.Field("updatePosition", &NavAgent::updatePosition);
    f.Field("updateRotation", &NavAgent::updateRotation);
    f.Field("isStopped", &NavAgent::isStopped);
});

// Registered as a struct, so bake settings are a value inside something else in the data and not a
// component on an object.
REGISTER_STRUCT(NavBakeSettings, [](auto& f) {
    f.Field("cellSize", &NavBakeSettings::cellSize);
    f.Field("cellHeight", &NavBakeSettings::cellHeight);
    f.Field("agentRadius", &NavBakeSettings::agentRadius);
    f.Field("agentHeight", &NavBakeSettings::agentHeight);
    f.Field("agentMaxClimb", &NavBakeSettings::agentMaxClimb);
    f.Field("agentMaxSlope", &NavBakeSettings::agentMaxSlope);
    f.Field("minRegionSize", &NavBakeSettings::minRegionSize);
    f.Field("searchExtents", &NavBakeSettings::searchExtents);
    f.Field("maxAgents", &NavBakeSettings::maxAgents);
    // Layer numbers whose unmarked solid colliders block.
    f.template Setter<std::vector<int32_t>>("obstacleLayers",
                                            [](NavBakeSettings& s, const std::vector<int32_t>& v) {
                                                // Clearing first makes the list replace the default
                                                // mask instead of adding to it. An empty list
                                                // therefore leaves no obstacle layers.
                                                s.obstacleLayers = 0;
                                                // Each layer number becomes one bit, so [0, 3] gives
                                                // 1 | 8 = 9, and a repeated number changes nothing.
                                                // The & 31 keeps the shift below 32, since a larger
                                                // shift of a 32-bit value is undefined; it also
                                                // means that 35 selects the same bit as 3, and -1
                                                // selects bit 31.
                                                for (int32_t l : v)
                                                    s.obstacleLayers |= 1u << (uint32_t(l) & 31u);
                                            });
});

// ---- tweens set up in the data ----

REGISTER_ENUM(Ease, {{"Linear", 0},
                     {"OutQuad", 1},
                     {"InQuad", 2},
                     {"InOutQuad", 3},
                     {"OutBack", 4},
                     {"InBack", 5},
                     {"OutCubic", 6},
                     {"InOutSine", 7}});
REGISTER_ENUM(LoopType, {{"Restart", 0}, {"Yoyo", 1}, {"Incremental", 2}});
// These names are matched to values for the rotateMode field of TweenAnimation; PathMover has no
// such key.
REGISTER_ENUM(RotateMode, {{"Fast", 0}, {"FastBeyond360", 1}, {"LocalAxisAdd", 2}, {"WorldAxisAdd", 3}});
REGISTER_ENUM(TweenAnimationType, {{"Move", 0},
                                   {"LocalMove", 1},
                                   {"Rotate", 2},
                                   {"LocalRotate", 3},
                                   {"Scale", 4},
                                   {"Fade", 5},
                                   {"AnchorPos", 6}});

// Timing fields shared by the two tween components.
template <class T>
void TweenTimingFields(content::FieldTable<T>& f) {
    // The members are looked up on T itself and not on a named base class as in LayoutGroupFields,
    // so any type passed here must offer every one of these names, or it will not compile.
    f.Field("duration", &T::duration);
    f.Field("delay", &T::delay);
    f.Field("ease", &T::ease);
    f.Field("loops", &T::loops);
    f.Field("loopType", &T::loopType);
    f.Field("autoPlay", &T::autoPlay);
    f.Field("unscaled", &T::unscaled);
    f.Field("id", &T::id);
    // These five bind member functions and not values, so the string is the name by which the
    // function can be found. Renaming one affects data that refers to it, even if the C++ name
    // stays the same.
    f.Method("Play", &T::Play);
    f.Method("Pause", &T::Pause);
    f.Method("Restart", &T::Restart);
    f.Method("Rewind", &T::Rewind);
    f.Method("Complete", &T::Complete);
}

// The path can be given as points or through pathObject, and the pace through speed here or
// duration among the shared fields. The table accepts them together and sets no order of
// preference, so look in PathMover for how they combine.
REGISTER_COMPONENT(PathMover, [](auto& f) {
    f.Field("points", &PathMover::points);
    f.Field("pathObject", &PathMover::pathObject);
    f.Field("local", &PathMover::local);
    f.Field("relative", &PathMover::relative);
    f.Field("speed", &PathMover::speed);
    f.Field("orientToPath", &PathMover::orientToPath);
    f.Field("lookAhead", &PathMover::lookAhead);
    f.Field("destroyAtEnd", &PathMover::destroyAtEnd);
    TweenTimingFields(f);
});

// All animation types share one table: `to` and toAlpha are both accepted whatever animationType
// says. A new type that needs another kind of end value needs its own field here as well as a name
// in the enum table.
REGISTER_COMPONENT(TweenAnimation, [](auto& f) {
    f.Field("animationType", &TweenAnimation::animationType);
    f.Field("target", &TweenAnimation::target);
    f.Field("to", &TweenAnimation::to);
    f.Field("toAlpha", &TweenAnimation::toAlpha);
    f.Field("relative", &TweenAnimation::relative);
    f.Field("rotateMode", &TweenAnimation::rotateMode);
    TweenTimingFields(f);
});

// ---- input and sound ----

REGISTER_COMPONENT(Joystick, [](auto& f) {
    // Sizes appear both as fractions and as absolute values, such as radius and radiusFraction.
    // Both may be written, and this table does not decide between them.
    f.Field("areaWidthFraction", &Joystick::areaWidthFraction);
    f.Field("areaHeightFraction", &Joystick::areaHeightFraction);
    f.Field("areaPixels", &Joystick::areaPixels);
    f.Field("radius", &Joystick::radius);
    f.Field("radiusFraction", &Joystick::radiusFraction);
    f.Field("deadZone", &Joystick::deadZone);
    f.Field("followFinger", &Joystick::followFinger);
    f.Field("restCentreFraction", &Joystick::restCentreFraction);
});

REGISTER_COMPONENT(JoystickView, [](auto& f) {
    f.Field("color", &JoystickView::color);  // its alpha dims the whole stick
    // The view and the Joystick are separate components, and this field is what links them in the
    // data.
    f.Field("joystick", &JoystickView::joystick);
    f.Field("ringSprite", &JoystickView::ringSprite);
    f.Field("knobSprite", &JoystickView::knobSprite);
    f.Field("ringColor", &JoystickView::ringColor);
    f.Field("knobColor", &JoystickView::knobColor);
    f.Field("knobRadiusFraction", &JoystickView::knobRadiusFraction);
    f.Field("showWhenIdle", &JoystickView::showWhenIdle);
});

// A clip is named by one of the game's synthesised sounds; null is none.
REGISTER_VALUE_TYPE(AudioClipRef, [](AudioClipRef& out, const content::Json& j, content::ReadContext& c) {
    // Null is a valid value and clears a clip set earlier. It has to be handled before the string
    // test below, which would refuse it.
    if (j.is_null()) {
        out.reset();
        return true;
    }
    // Built before the tests because both error messages list the valid names. The separator is
    // added only when the text is not empty, so names "a" and "b" give "a, b" with no leading
    // comma.
    std::string known;
    for (const std::string& n : AudioSynth::Names()) known += (known.empty() ? "" : ", ") + n;
    // Has to come before get<std::string>(), which throws when the value is not a string.
    if (!j.is_string()) return c.Fail("expected the name of a sound (" + known + ") or null");
    out = AudioSynth::Get(j.get<std::string>());
    // A null result from Get is treated as an unknown name. `out` has been overwritten by then, so
    // a failed lookup leaves it null and the earlier clip is gone.
    return out != nullptr || c.Fail("no sound named \"" + j.get<std::string>() + "\" (there are " + known + ")");
});

REGISTER_COMPONENT(AudioSource, [](auto& f) {
    f.Field("clip", &AudioSource::clip);
    f.Field("volume", &AudioSource::volume);
    f.Field("loop", &AudioSource::loop);
    f.Field("playOnAwake", &AudioSource::playOnAwake);
    f.Field("mute", &AudioSource::mute);
    f.Check([](const AudioSource& s, content::ReadContext& c) {
        // Both ends are allowed, so 0 and 1 pass and 1.5 fails. A value outside the range is
        // refused and not clamped, so the mistake shows up at load time.
        return (s.volume >= 0.0f && s.volume <= 1.0f) || c.Fail("\"volume\" is 0 to 1");
    });
});

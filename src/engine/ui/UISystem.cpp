/*
 * Lays out the UI, routes touches to widgets, tracks the focused text field and turns the widget
 * trees into a draw list. Drawing and hit testing share Walk, which hands a Frame (matrix, rect,
 * alpha, clip, input flags) from parent to child, so both see the same order and placement. Step
 * passes touches to Begin, Move and End, which keep one Pointer per finger and call the handlers
 * HitTest found at the press. Step, BuildDrawList, LocateControl and ProbeControl rebuild the
 * layout first; HitTest uses it as it stands.
 */
#include "engine/ui/UISystem.h"

#include "engine/core/ObjectPath.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/ObjectPath.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

namespace eng {

UIMatrix LocalMatrixFor(const GameObject& go, const UIRect& parentRect);  // RectTransform.cpp

namespace {

// Static, so one override holds for the whole process; an empty optional means the real screen
// size is used.
std::optional<glm::ivec2>& ScreenOverride() {
    static std::optional<glm::ivec2> size;
    return size;
}

// A zero x or y scale leaves no area to draw or touch. z is not tested, since it does not affect a
// flat widget.
bool Collapsed(const Transform& t) {
    const glm::vec3& s = t.localScale();
    return s.x == 0.0f || s.y == 0.0f;
}

// The state handed down the widget tree.
struct Frame {
    // Maps the object's own space to the root space: screen pixels, or canvas units on a world
    // canvas.
    UIMatrix m;
    UIRect rect;
    float alpha = 1.0f;
    bool blocks = true;
    bool interactable = true;
    bool clipped = false;
    // In root space, and meaningful only when `clipped` is set.
    UIRect clip;
};

// A graphic that may take the touch. The frame's values are copied because the frame is gone once
// Walk returns.
struct HitEntry {
    Graphic* graphic;
    UIMatrix m;
    UIRect rect;
    bool clipped;
    UIRect clip;
};

// The UI components of one object.
struct Parts {
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
    RectMask* mask = nullptr;
    std::vector<Graphic*> graphics;
    std::vector<Selectable*> selectables;
};

}  // namespace

struct UISystem::PartsCache {
    ObjectPartsCache<Parts> cache;

    const Parts& Of(GameObject* go) {
        return cache.Of(*go, [](Parts& p, Component* raw) {
            // The first matching type wins, so each component is filed once. Graphics and
            // selectables keep the order in which they are visited, which decides the default tint
            // target.
            if (auto* rt = dynamic_cast<RectTransform*>(raw))
                p.rect = rt;
            else if (auto* g = dynamic_cast<CanvasGroup*>(raw))
                p.group = g;
            else if (auto* m = dynamic_cast<RectMask*>(raw))
                p.mask = m;
            else if (auto* gr = dynamic_cast<Graphic*>(raw))
                p.graphics.push_back(gr);
            else if (auto* s = dynamic_cast<Selectable*>(raw))
                p.selectables.push_back(s);
        });
    }
    void EndPass() { cache.EndPass(); }
};

namespace {

// Walks the visible widget tree in draw order; `visit(parts, frame)` sees every drawn object.
template <class Cache, class Visit>
void Walk(Cache& cache, GameObject* go, const Frame& parent, bool root, Visit& visit) {
    // Returning here drops the whole subtree, not just this object.
    if (!go->activeSelf() || Collapsed(go->transform())) return;
    const Parts& parts = cache.Of(go);
    Frame f = parent;
    // The root's matrix and rect come ready from RootFrame. An object without a RectTransform
    // passes its parent's rect on to its children.
    if (!root) {
        f.m = parent.m * LocalMatrixFor(*go, parent.rect);
        f.rect = parts.rect ? parts.rect->ComputeRect(parent.rect) : parent.rect;
    }
    if (CanvasGroup* g = parts.group; g && g->enabled()) {
        // Alphas multiply down the tree: 0.5 inside 0.5 gives 0.25. With ignoreParentGroups the
        // inner group starts afresh at 0.5.
        f.alpha = g->ignoreParentGroups ? g->alpha : f.alpha * g->alpha;
        f.blocks = f.blocks && g->blocksRaycasts;
        f.interactable = (g->ignoreParentGroups || f.interactable) && g->interactable;
    }
    if (RectMask* mask = parts.mask; mask && mask->enabled()) {
        // The clip is an axis-aligned box in root space, so a rotated mask clips to its bounding
        // box. Nested masks can only shrink it.
        UIRect bounds = f.m.MapBounds(f.rect);
        f.clip = f.clipped ? f.clip.Intersect(bounds) : bounds;
        f.clipped = true;
    }
    // Parents are visited before their children, so later visits lie on top. HitTest relies on
    // this order when it searches backwards.
    visit(parts, f);
    for (Transform* child : go->transform().children()) Walk(cache, child->gameObject(), f, false, visit);
}

Frame RootFrame(Canvas& c) {
    Frame f;
    float s = c.scaleFactor();
    // With a scale factor of 2, the canvas point (100, 50) lands at (200, 100) in root space.
    f.m = UIMatrix{glm::mat2(s), glm::vec2(0.0f)};
    f.rect = {glm::vec2(0.0f), c.canvasSize()};
    return f;
}

bool UnderCanvas(const GameObject& go) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return true;
    return false;
}

}  // namespace

// Created here so the input system is earlier in the Input phase and this frame's touches are ready.
UISystem::UISystem() : parts_(std::make_unique<PartsCache>()) {
    Engine::Get().GetSystem<InputSystem>();
}
UISystem::~UISystem() = default;

glm::ivec2 UISystem::ScreenSize() {
    if (ScreenOverride()) return *ScreenOverride();
    return Screen::size();
}

void UISystem::SetScreenSizeOverride(std::optional<glm::ivec2> size) {
    ScreenOverride() = size;
}

std::vector<Canvas*> UISystem::RootCanvases() const {
    std::vector<Canvas*> roots;
    for (Canvas* c : Canvas::Enabled()) {
        GameObject* go = c->gameObject();
        if (!go->activeInHierarchy() || go->destroyPending()) continue;
        bool nested = false;
        // A canvas below another canvas is reached by the outer one's walk; listing it too would
        // draw it twice.
        for (Transform* t = go->transform().parent(); t && !nested; t = t->parent())
            nested = t->gameObject()->GetComponent<Canvas>() != nullptr;
        if (!nested) roots.push_back(c);
    }
    // Higher sortOrder comes later and so on top; the stable sort keeps the existing order among
    // equals.
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    return roots;
}

// --- drawing ---

const UIDrawList& UISystem::BuildDrawList() {
    Layout::Rebuild();
    // The list is reused, so the reference returned by an earlier call shows the new contents.
    drawList_.clear();
    drawList_.screenSize = ScreenSize();
    const double now = Time::unscaledTime();
    InputField* focused = focused_.get();
    // `visit` captures this pointer and the value below by reference. Both are switched before the
    // world canvases are walked, so one visitor serves both passes.
    std::vector<UIQuad>* out = &drawList_.quads;
    float fixedPixelsPerUnit = 0.0f;
    auto visit = [&](const Parts& parts, const Frame& f) {
        for (Selectable* s : parts.selectables) {
            // Without a target of its own, a selectable tints the first graphic on its object.
            // This happens before the object's quads are built, so they carry the current tint.
            Graphic* target = s->targetGraphic ? s->targetGraphic.get()
                                               : (parts.graphics.empty() ? nullptr : parts.graphics.front());
            if (target) target->tint = s->TintFor(f.interactable);
        }
        // Only this object's quads are skipped. Walk still goes on to the children, where a group
        // with ignoreParentGroups may be visible again.
        if (f.alpha <= 0.0f) return;
        UIDrawContext ctx;
        ctx.toScreen = f.m;
        ctx.alpha = f.alpha;
        ctx.clipped = f.clipped;
        ctx.clip = f.clip;
        // The square root of the determinant is the average scale: 2 x 2 gives 4, then 2. abs
        // covers mirrored widgets, whose determinant is negative.
        ctx.pixelsPerUnit =
            fixedPixelsPerUnit > 0.0f ? fixedPixelsPerUnit : std::sqrt(std::abs(glm::determinant(f.m.m)));
        ctx.time = now;
        for (Graphic* g : parts.graphics) {
            if (!g->enabled()) continue;
            g->BuildQuads(f.rect, ctx, *out);
            UIRect caret;
            // The caret is added right after its text, so it is drawn over the text but under
            // later widgets.
            if (focused && focused->textComponent.get() == g && focused->CaretRect(now, caret)) {
                UIQuad q;
                q.color = focused->caretColor;
                q.color.w *= f.alpha;
                Graphic::EmitQuad(caret, ctx, q, *out);
            }
        }
    };
    std::vector<std::pair<float, Canvas*>> world;
    const Camera* cam = Camera::main();
    for (Canvas* c : RootCanvases()) {
        if (c->worldSpace()) {
            // Without a main camera, world canvases are not drawn.
            if (cam)
                world.push_back({glm::length(c->transform().position() - cam->transform().position()), c});
            continue;
        }
        Walk(*parts_, c->gameObject(), RootFrame(*c), true, visit);
    }
    // World canvases are drawn with the scene's depth, farthest first so nearer ones blend over them.
    // Their text is laid out at a fixed sharpness, so a layout is not redone as the camera moves.
    std::stable_sort(world.begin(), world.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    out = &drawList_.worldQuads;
    fixedPixelsPerUnit = kWorldTextPixelsPerUnit;
    for (const auto& [distance, c] : world) {
        // Marks where this canvas's share begins: with 10 quads before and 14 after, it records 4
        // from index 10. A canvas that adds none gets no entry.
        const size_t first = out->size();
        Walk(*parts_, c->gameObject(), RootFrame(*c), true, visit);
        if (out->size() > first)
            drawList_.worldCanvases.push_back({c->CanvasToWorld(), first, out->size() - first});
    }
    parts_->EndPass();
    return drawList_;
}

// --- hit testing ---

UISystem::Hit UISystem::HitTest(glm::vec2 pixels) {
    Hit hit;
    std::vector<HitEntry> entries;
    auto visit = [&](const Parts& parts, const Frame& f) {
        if (!f.blocks) return;
        // Alpha is not considered, so a fully transparent graphic, such as a scroll view's clear
        // background, still takes touches.
        for (Graphic* g : parts.graphics)
            if (g->enabled() && g->raycastTarget) entries.push_back({g, f.m, f.rect, f.clipped, f.clip});
    };
    // Top-most of the entries collected so far, for a point in their root space.
    auto topMost = [&](glm::vec2 p) -> Graphic* {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            // The clip is tested in root space. The point is then taken back into the widget's own
            // space, so a rotated widget is hit by its true shape.
            if (it->clipped && !it->clip.Contains(p)) continue;
            if (!it->m.Invertible()) continue;
            if (it->rect.Contains(it->m.Inverse().Apply(p))) return it->graphic;
        }
        return nullptr;
    };
    std::vector<std::pair<Canvas::PlaneHit, Canvas*>> world;
    for (Canvas* c : RootCanvases()) {
        if (!c->worldSpace()) {
            Walk(*parts_, c->gameObject(), RootFrame(*c), true, visit);
        } else if (auto h = c->ScreenToCanvas(pixels); h && UIRect{{0, 0}, c->worldSize}.Contains(h->point)) {
            world.push_back({*h, c});
        }
    }
    hit.graphic = topMost(pixels);
    // Screen canvases lie over the world; world canvases are tried nearest first.
    std::stable_sort(world.begin(), world.end(),
                     [](const auto& a, const auto& b) { return a.first.distance < b.first.distance; });
    // Each world canvas has its own hit point, so its entries are collected and tested apart from
    // the others'. The loop stops at the first graphic found.
    for (size_t i = 0; !hit.graphic && i < world.size(); ++i) {
        entries.clear();
        Walk(*parts_, world[i].second->gameObject(), RootFrame(*world[i].second), true, visit);
        hit.graphic = topMost(world[i].first.point);
    }
    if (!hit.graphic) return hit;
    // Click and drag handlers are looked for separately on the way up, so a button inside a scroll
    // view can give the click to the button and the drag to the view.
    for (Transform* t = &hit.graphic->transform(); t && !(hit.click && hit.drag); t = t->parent()) {
        for (auto& c : t->gameObject()->components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (!h || !h->enabled()) continue;
            if (!hit.click && h->WantsClick()) hit.click = h;
            if (!hit.drag && h->WantsDrag()) hit.drag = h;
        }
        if (t->gameObject()->GetComponent<Canvas>() && !t->parent()) break;
    }
    return hit;
}

bool UISystem::IsPointOverUI(glm::vec2 pixels) {
    return HitTest(pixels).graphic != nullptr;
}

// Tells where the press began, not where the finger is now. It still answers for a lifted finger
// until the next Step, and is false for unknown ones.
bool UISystem::IsPointerOverUI(int fingerId) const {
    auto it = pointers_.find(fingerId);
    return it != pointers_.end() && it->second.overUI;
}

// --- touch routing ---

void UISystem::Step(float) {
    std::erase_if(pointers_, [](const auto& kv) { return kv.second.ended; });
    Layout::Rebuild();
    if (textInputActive_ && !focused_) {  // the focused field was destroyed
        textInputActive_ = false;
        if (onTextInputRequest) onTextInputRequest(false);
    }
    if (touchSource) {
        for (const Touch& t : touchSource()) ProcessTouch(t);
    } else {
        // Resting fingers are skipped, as they would only cause drag events with no movement.
        for (const Touch& t : InputSystem::Get().touches())
            if (t.phase != TouchPhase::Stationary) ProcessTouch(t);
    }
    // Scroll views advance after the touches, on unscaled time, so they see this frame's drags and
    // keep moving when game time is paused.
    const float dt = Time::unscaledDeltaTime();
    for (ScrollView* s : ScrollView::Enabled())
        if (s->gameObject()->activeInHierarchy()) s->Tick(dt);
}

void UISystem::ProcessTouch(const Touch& t) {
    if (t.phase == TouchPhase::Began) {
        Begin(t);
        return;
    }
    auto it = pointers_.find(t.fingerId);
    // Touches whose start was not seen here, or which have already ended, are ignored.
    if (it == pointers_.end() || it->second.ended) return;
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
        End(it->second, t);
    else
        Move(it->second, t);
}

void UISystem::Begin(const Touch& t) {
    // A finger that starts again without having ended has its old press cancelled first, so the
    // old handlers still get their closing calls.
    if (auto old = pointers_.find(t.fingerId); old != pointers_.end() && !old->second.ended) {
        Touch cancel = t;
        cancel.phase = TouchPhase::Canceled;
        End(old->second, cancel);
    }
    Hit hit = HitTest(t.position);
    Pointer p;
    p.fingerId = t.fingerId;
    p.overUI = hit.graphic != nullptr;
    p.pressPosition = p.lastPosition = t.position;
    p.click = hit.click;
    p.drag = hit.drag;
    // Pressing anything but the focused field ends the edit, before the new handler hears of the
    // press.
    if (focused_ && hit.click != focused_.get()) ClearFocus();
    PointerEvent e{t.fingerId, t.position, glm::vec2(0.0f), t.position};
    if (PointerHandler* c = p.click.get()) c->OnPointerDown(e);
    // A control that both clicks and drags (a slider) follows the finger at once.
    if (p.drag && p.drag.get() == p.click.get()) {
        p.dragging = true;
        p.drag->OnBeginDrag(e);
    }
    // Stored after the handler calls, so IsPointerOverUI does not reflect this press while
    // OnPointerDown runs.
    pointers_[t.fingerId] = p;
}

void UISystem::Move(Pointer& p, const Touch& t) {
    PointerEvent e{p.fingerId, t.position, t.position - p.lastPosition, p.pressPosition};
    p.lastPosition = t.position;
    // The distance is measured from the press position, not from the last event, so a slow drag
    // also reaches the threshold.
    if (!p.dragging && p.drag && glm::length(t.position - p.pressPosition) >= kDragThreshold) {
        // The drag takes over: the press on a button inside a scroll view is cancelled.
        if (PointerHandler* c = p.click.get(); c && c != p.drag.get()) {
            c->OnPointerUp(e, false);
            p.clickCancelled = true;
        }
        p.dragging = true;
        p.drag->OnBeginDrag(e);
    }
    // The first OnDrag follows OnBeginDrag at once, with the same event. The handler is fetched
    // again because OnBeginDrag may have destroyed it.
    if (p.dragging)
        if (PointerHandler* d = p.drag.get()) d->OnDrag(e);
}

void UISystem::End(Pointer& p, const Touch& t) {
    PointerEvent e{p.fingerId, t.position, t.position - p.lastPosition, p.pressPosition};
    p.lastPosition = t.position;
    // Marked rather than erased, because `p` refers into pointers_; the next Step removes it.
    p.ended = true;
    if (p.dragging)
        if (PointerHandler* d = p.drag.get()) {
            // A cancelled touch ends the drag without a last movement.
            if (t.phase != TouchPhase::Canceled) d->OnDrag(e);
            d->OnEndDrag(e);
        }
    PointerHandler* c = p.click.get();
    if (!c || p.clickCancelled) return;
    // A click needs the release to lead to the same handler as the press. Sliding off a button and
    // letting go gives OnPointerUp with false and no click.
    bool inside = t.phase != TouchPhase::Canceled && HitTest(t.position).click == c;
    c->OnPointerUp(e, inside);
    // OnPointerUp may have disabled the control, so its state is checked again.
    if (inside && c->isActiveAndEnabled()) c->OnPointerClick(e);
}

void UISystem::OnSceneUnload() {
    // Presses are dropped without calling their handlers. textInputActive_ stays set, so the next
    // Step finds no focused field and closes the text input.
    pointers_.clear();
    focused_.reset();
}

// --- visibility and lookup ---

bool UISystem::IsVisible(const GameObject& go) {
    if (!go.activeInHierarchy() || go.destroyPending()) return false;
    bool canvas = false;
    float alpha = 1.0f;
    bool alphaFixed = false;
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        const GameObject* o = t->gameObject();
        if (o->GetComponent<Canvas>()) canvas = true;
        if (Collapsed(*t)) return false;
        // Going upwards, alphas multiply until a group ignores its parents. The loop still
        // continues, since a canvas or a collapsed ancestor may lie higher up.
        if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled() && !alphaFixed) {
            alpha *= g->alpha;
            alphaFixed = g->ignoreParentGroups;
        }
    }
    return canvas && alpha > 0.0f;
}

namespace {

// UI objects (under a canvas, drawing or taking touches) that `name` names, waiting ones excluded.
std::vector<GameObject*> ControlsNamed(const std::string& name, std::string& error) {
    std::vector<GameObject*> out;
    Engine* engine = Engine::TryGet();
    if (engine)
        for (GameObject* go : FindObjectsByPath(engine->scene(), name, true))
            if (UnderCanvas(*go) && (go->GetComponent<PointerHandler>() || go->GetComponent<Graphic>()))
                out.push_back(go);
    // `error` is written only when the match is not unique, so callers pass it in empty and read
    // it as the success flag.
    if (out.empty())
        error = "missing";
    else if (out.size() > 1)
        error = "ambiguous: " + std::to_string(out.size()) + " controls match";
    return out;
}

}  // namespace

bool UISystem::OnScreen(GameObject& go) {
    // Only the centre counts: a control that is partly on screen but has its centre outside is
    // reported as off screen.
    const glm::vec2 screen(ScreenSize());
    const std::optional<glm::vec2> c = ScreenCenterOf(go);  // through the camera on a world canvas
    return c && c->x >= 0 && c->y >= 0 && c->x <= screen.x && c->y <= screen.y;
}

std::optional<glm::vec2> UISystem::LocateControl(const std::string& name, std::string& whyNot) {
    whyNot.clear();
    Layout::Rebuild();
    const auto found = ControlsNamed(name, whyNot);
    if (!whyNot.empty()) return std::nullopt;
    GameObject* go = found.front();
    auto* handler = go->GetComponent<PointerHandler>();
    if (!IsVisible(*go) || !OnScreen(*go)) {
        whyNot = "hidden";
        return std::nullopt;
    }
    if (auto* sel = dynamic_cast<Selectable*>(handler); sel && !sel->IsInteractable()) {
        whyNot = "not interactable";
        return std::nullopt;
    }
    // The centre is known to exist, since OnScreen has just returned true. Sending it through
    // HitTest shows whether a real touch there would arrive.
    const glm::vec2 c = *ScreenCenterOf(*go);
    Hit hit = HitTest(c);
    bool reaches = false;
    if (hit.graphic) {
        // A control must be the click or drag handler that the touch finds. A plain graphic only
        // needs the hit to land on itself or on one of its descendants.
        if (handler)
            reaches = hit.click == handler || hit.drag == handler;
        else
            reaches = hit.graphic->transform().IsChildOf(&go->transform()) || hit.graphic->gameObject() == go;
    }
    if (reaches) return c;
    whyNot = hit.graphic ? "covered by " + hit.graphic->gameObject()->name : "hidden";
    return std::nullopt;
}

UISystem::ControlProbe UISystem::ProbeControl(const std::string& name) {
    ControlProbe p;
    Layout::Rebuild();
    const auto found = ControlsNamed(name, p.error);
    if (!p.error.empty()) return p;
    GameObject* go = found.front();
    // Being hidden is not an error here: the probe reports it in `shown` and still reads the text.
    p.shown = IsVisible(*go) && OnScreen(*go);
    const Text* label = go->GetComponent<Text>();
    // A button has no Text of its own, so its child label is read.
    if (!label) label = go->GetComponentInChildren<Text>();
    if (label) {
        p.hasText = true;
        p.text = label->text;
    }
    return p;
}

// --- text entry ---

void UISystem::Focus(InputField* field) {
    if (focused_.get() == field) return;
    // The old field's onEndEdit runs before the new field gains focus. A null field only clears,
    // and focusing the same field again does nothing.
    ClearFocus();
    if (!field) return;
    focused_ = field;
    field->focused_ = true;
    field->focusTime_ = Time::unscaledTime();
    textInputActive_ = true;
    if (onTextInputRequest) onTextInputRequest(true);
}

void UISystem::ClearFocus() {
    InputField* f = focused_.get();
    // Focus is dropped before the callbacks run, so a handler that calls Focus or ClearFocus finds
    // no field focused.
    focused_.reset();
    if (!f) return;
    f->focused_ = false;
    textInputActive_ = false;
    if (onTextInputRequest) onTextInputRequest(false);
    f->onEndEdit.Invoke(f->text());
}

void UISystem::OnTextInput(std::string_view utf8) {
    if (InputField* f = focused_.get()) f->OnTextInput(utf8);
}

void UISystem::OnKey(UIKey key) {
    if (InputField* f = focused_.get()) f->OnKey(key);
}

}  // namespace eng

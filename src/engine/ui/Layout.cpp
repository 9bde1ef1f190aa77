#include "engine/ui/Layout.h"

#include <algorithm>
#include <vector>

#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {

EnabledList<LayoutGroup>& Groups() {
    static EnabledList<LayoutGroup> list;
    return list;
}
EnabledList<ContentSizeFitter>& Fitters() {
    static EnabledList<ContentSizeFitter> list;
    return list;
}

LayoutGroup* EnabledGroup(const GameObject& go) {
    auto* g = go.GetComponent<LayoutGroup>();
    return g && g->enabled() ? g : nullptr;
}

// Where on an axis the leftover room goes: 0 = start (left, top), 1 = end.
float AlignmentOn(TextAnchor a, int axis) {
    const int i = static_cast<int>(a);
    return axis == 0 ? (i % 3) * 0.5f : (i / 3) * 0.5f;
}

float PaddingStart(const LayoutGroup& g, int axis) { return axis == 0 ? g.padding.left : g.padding.top; }
float PaddingTotal(const LayoutGroup& g, int axis) {
    return axis == 0 ? g.padding.left + g.padding.right : g.padding.top + g.padding.bottom;
}
bool Controls(const LayoutGroup& g, int axis) { return axis == 0 ? g.childControlWidth : g.childControlHeight; }
bool Expands(const LayoutGroup& g, int axis) {
    return axis == 0 ? g.childForceExpandWidth : g.childForceExpandHeight;
}

// The children a group arranges, in arrangement order.
std::vector<RectTransform*> LaidChildren(const LayoutGroup& g) {
    std::vector<RectTransform*> out;
    for (Transform* t : g.transform().children()) {
        GameObject* go = t->gameObject();
        if (!go->activeSelf() || go->destroyPending()) continue;
        auto* rt = go->GetComponent<RectTransform>();
        if (!rt) continue;
        if (auto* e = go->GetComponent<LayoutElement>(); e && e->enabled() && e->ignoreLayout) continue;
        out.push_back(rt);
    }
    if (g.reverseArrangement) std::reverse(out.begin(), out.end());
    return out;
}

// A child's sizes as its group sees them.
Layout::Sizes ChildSizes(const LayoutGroup& g, RectTransform& child, int axis) {
    Layout::Sizes s;
    if (Controls(g, axis)) {
        s = Layout::Of(*child.gameObject(), axis);
    } else {
        s.min = s.preferred = child.size()[axis];
    }
    if (Expands(g, axis)) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

// The group's own sizes: its children's along its direction plus spacing, their largest across.
Layout::Sizes GroupSizes(const LayoutGroup& g, int axis) {
    const bool along = (axis == 1) == g.isVertical();
    Layout::Sizes total;
    const auto children = LaidChildren(g);
    for (RectTransform* c : children) {
        const Layout::Sizes s = ChildSizes(g, *c, axis);
        if (along) {
            total.min += s.min;
            total.preferred += s.preferred;
            total.flexible += s.flexible;
        } else {
            total.min = std::max(total.min, s.min);
            total.preferred = std::max(total.preferred, s.preferred);
            total.flexible = std::max(total.flexible, s.flexible);
        }
    }
    if (along && children.size() > 1) {
        const float gaps = g.spacing * static_cast<float>(children.size() - 1);
        total.min += gaps;
        total.preferred += gaps;
    }
    total.min += PaddingTotal(g, axis);
    total.preferred += PaddingTotal(g, axis);
    return total;
}

// Puts a child at `pos` from the group's top or left edge; `size` < 0 keeps its size.
void Place(RectTransform& child, int axis, float pos, float size) {
    if (size < 0) size = child.size()[axis];
    // Anchored at the group's top left on this axis, so the numbers read as offsets from that corner.
    if (axis == 0) {
        child.anchorMin.x = child.anchorMax.x = 0.0f;
        child.sizeDelta.x = size;
        child.anchoredPosition.x = pos + size * child.pivot.x;
    } else {
        child.anchorMin.y = child.anchorMax.y = 1.0f;
        child.sizeDelta.y = size;
        child.anchoredPosition.y = -pos - size * (1.0f - child.pivot.y);
    }
}

void Arrange(LayoutGroup& g, int axis) {
    auto* own = g.gameObject()->GetComponent<RectTransform>();
    const float size = own ? own->size()[axis] : ComputeCanvasRect(*g.gameObject()).size()[axis];
    const auto children = LaidChildren(g);
    if (children.empty()) return;
    const bool along = (axis == 1) == g.isVertical();
    const bool control = Controls(g, axis);
    const float align = AlignmentOn(g.childAlignment, axis);
    auto startOffset = [&](float required) {
        return PaddingStart(g, axis) + (size - required - PaddingTotal(g, axis)) * align;
    };

    if (!along) {
        const float inner = size - PaddingTotal(g, axis);
        for (RectTransform* c : children) {
            const Layout::Sizes s = ChildSizes(g, *c, axis);
            const float required = std::clamp(inner, s.min, s.flexible > 0 ? std::max(s.min, size) : s.preferred);
            const float start = startOffset(required);
            if (control)
                Place(*c, axis, start, required);
            else
                Place(*c, axis, start + (required - c->size()[axis]) * align, -1);
        }
        return;
    }

    const Layout::Sizes total = GroupSizes(g, axis);
    float pos = PaddingStart(g, axis);
    float perFlexible = 0.0f;
    const float surplus = size - total.preferred;
    if (surplus > 0) {
        if (total.flexible == 0)
            pos = startOffset(total.preferred - PaddingTotal(g, axis));
        else
            perFlexible = surplus / total.flexible;
    }
    // Between each child's minimum and preferred size, by how much of that range the room covers.
    float minToPreferred = 0.0f;
    if (total.min != total.preferred) minToPreferred = std::clamp((size - total.min) / (total.preferred - total.min), 0.0f, 1.0f);
    for (RectTransform* c : children) {
        const Layout::Sizes s = ChildSizes(g, *c, axis);
        const float childSize = s.min + (s.preferred - s.min) * minToPreferred + s.flexible * perFlexible;
        if (control)
            Place(*c, axis, pos, childSize);
        else
            Place(*c, axis, pos + (childSize - c->size()[axis]) * align, -1);
        pos += childSize + g.spacing;
    }
}

void Fit(ContentSizeFitter& f, int axis) {
    const ContentSizeFitter::FitMode mode = axis == 0 ? f.horizontalFit : f.verticalFit;
    if (mode == ContentSizeFitter::FitMode::Unconstrained) return;
    auto* rt = f.gameObject()->GetComponent<RectTransform>();
    if (!rt) return;
    const Layout::Sizes s = Layout::Of(*f.gameObject(), axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                  mode == ContentSizeFitter::FitMode::MinSize ? s.min : s.preferred);
}

int Depth(const Component& c) {
    int d = 0;
    for (const Transform* t = c.transform().parent(); t; t = t->parent()) ++d;
    return d;
}

}  // namespace

void LayoutGroup::OnEnable() { Groups().Add(this); }
void LayoutGroup::OnDisable() { Groups().Remove(this); }
void ContentSizeFitter::OnEnable() { Fitters().Add(this); }
void ContentSizeFitter::OnDisable() { Fitters().Remove(this); }

Layout::Sizes Layout::Of(const GameObject& go, int axis) {
    Sizes s;
    if (const LayoutGroup* g = EnabledGroup(go)) {
        s = GroupSizes(*g, axis);
    } else if (auto* text = go.GetComponent<Text>(); text && text->enabled()) {
        s.preferred = text->PreferredSize()[axis];
    }
    if (auto* e = go.GetComponent<LayoutElement>(); e && e->enabled()) {
        const float mn = axis == 0 ? e->minWidth : e->minHeight;
        const float pr = axis == 0 ? e->preferredWidth : e->preferredHeight;
        const float fl = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        if (mn >= 0) s.min = mn;
        if (pr >= 0) s.preferred = pr;
        if (fl >= 0) s.flexible = fl;
    }
    s.preferred = std::max(s.preferred, s.min);
    return s;
}

void Layout::Rebuild() {
    struct Item {
        int depth;
        ContentSizeFitter* fitter;
        LayoutGroup* group;
    };
    std::vector<Item> items;
    for (ContentSizeFitter* f : Fitters().Live())
        if (f->gameObject()->activeInHierarchy()) items.push_back({Depth(*f), f, nullptr});
    for (LayoutGroup* g : Groups().Live())
        if (g->gameObject()->activeInHierarchy()) items.push_back({Depth(*g), nullptr, g});
    if (items.empty()) return;
    // Parents first; on one object its fitter sizes it before its group arranges the children.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.fitter && !b.fitter;
    });
    // Widths first: a label's height may follow from its width.
    for (int axis = 0; axis < 2; ++axis)
        for (const Item& it : items) {
            if (it.fitter)
                Fit(*it.fitter, axis);
            else
                Arrange(*it.group, axis);
        }
}

}  // namespace eng

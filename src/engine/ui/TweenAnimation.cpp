/*
 * Plays one configured animation on a target object: position, scale, anchored position, rotation
 * or alpha. MakeTween reads the starting state, plans the end from it and hands the TweenManager a
 * body that refers back to the component. That body calls PoseAt to show an eased progress and
 * NextLoop at each start after the first. Rotations run through turn_, while the other kinds blend
 * from_ into end_. BackToStart restores the state first read.
 */
#include "engine/ui/TweenAnimation.h"

#include "engine/gfx/Mesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {

bool IsTurn(TweenAnimationType t) {
    return t == TweenAnimationType::Rotate || t == TweenAnimationType::LocalRotate;
}

// The component can go away while the tween runs, so each use looks it up again and does nothing
// once it is gone.
class AnimationBody final : public TweenBody {
public:
    explicit AnimationBody(TweenAnimation& a) : owner_(&a) {}
    void Capture() override {
        // The first start is planned by the component; later ones are incremental loops.
        if (first_) {
            // Stepping on at the first start would skip a lap: a move from 0 to 10 would begin at
            // 10.
            first_ = false;
            return;
        }
        if (TweenAnimation* a = owner_.get()) a->NextLoop();
    }
    void Apply(float eased, float) override {
        if (TweenAnimation* a = owner_.get()) a->PoseAt(eased);
    }

private:
    Ref<TweenAnimation> owner_;
    bool first_ = true;
};

}  // namespace

GameObject* TweenAnimation::Subject() const {
    // A target that was set and is gone animates nothing (not this object in its place).
    if (target.id().gen != 0) return target.get();
    return gameObject();
}

// Needs a live Subject(), as do ReadRotation and WriteValue; their callers check it first. Fade
// takes a Graphic, then a CanvasGroup, then a MeshRenderer. WriteValue must keep that order, or
// the alpha read from one would be written to another.
glm::vec4 TweenAnimation::ReadValue() const {
    GameObject* go = Subject();
    Transform& t = go->transform();
    switch (animationType) {
        case TweenAnimationType::Move: return glm::vec4(t.position(), 0.0f);
        case TweenAnimationType::LocalMove: return glm::vec4(t.localPosition(), 0.0f);
        case TweenAnimationType::Scale: return glm::vec4(t.localScale(), 0.0f);
        case TweenAnimationType::AnchorPos:
            if (auto* rt = go->GetComponent<RectTransform>()) return glm::vec4(rt->anchoredPosition, 0.0f, 0.0f);
            return glm::vec4(0.0f);
        case TweenAnimationType::Fade:
            if (auto* g = go->GetComponent<Graphic>()) return glm::vec4(g->color.a);
            if (auto* cg = go->GetComponent<CanvasGroup>()) return glm::vec4(cg->alpha);
            if (auto* mr = go->GetComponent<MeshRenderer>()) return glm::vec4(mr->material.color.a);
            return glm::vec4(1.0f);
        case TweenAnimationType::Rotate:
        case TweenAnimationType::LocalRotate: break;
    }
    return glm::vec4(0.0f);
}

glm::quat TweenAnimation::ReadRotation() const {
    Transform& t = Subject()->transform();
    return animationType == TweenAnimationType::Rotate ? t.rotation() : t.localRotation();
}

void TweenAnimation::WriteValue(const glm::vec4& v) {
    GameObject* go = Subject();
    Transform& t = go->transform();
    switch (animationType) {
        case TweenAnimationType::Move: t.SetPosition(glm::vec3(v)); break;
        case TweenAnimationType::LocalMove: t.SetLocalPosition(glm::vec3(v)); break;
        case TweenAnimationType::Scale: t.SetLocalScale(glm::vec3(v)); break;
        case TweenAnimationType::AnchorPos:
            if (auto* rt = go->GetComponent<RectTransform>()) rt->anchoredPosition = glm::vec2(v);
            break;
        case TweenAnimationType::Fade:
            if (auto* g = go->GetComponent<Graphic>())
                g->color.a = v.x;
            else if (auto* cg = go->GetComponent<CanvasGroup>())
                cg->alpha = v.x;
            else if (auto* mr = go->GetComponent<MeshRenderer>())
                mr->material.color.a = v.x;
            break;
        // The vec4 holds x, y, z, w, but the glm::quat constructor takes w first.
        case TweenAnimationType::Rotate: t.SetRotation(glm::quat(v.w, v.x, v.y, v.z)); break;
        case TweenAnimationType::LocalRotate: t.SetLocalRotation(glm::quat(v.w, v.x, v.y, v.z)); break;
    }
}

void TweenAnimation::PlanFrom(const glm::vec4& startValue, const glm::quat& startRotation) {
    if (IsTurn(animationType)) {
        // A relative turn overrides the chosen rotateMode.
        turn_ = TurnPlan(relative ? RotateMode::LocalAxisAdd : rotateMode, to);
        turn_.Begin(startRotation);
        return;
    }
    from_ = startValue;
    const glm::vec4 goal = animationType == TweenAnimationType::Fade ? glm::vec4(toAlpha) : glm::vec4(to, 0.0f);
    // From 2 with a goal of 5, this ends at 7 when relative and at 5 otherwise.
    end_ = relative ? from_ + goal : goal;
}

void TweenAnimation::PoseAt(float p) {
    if (!Subject()) return;
    if (IsTurn(animationType)) {
        const glm::quat q = turn_.At(p);
        WriteValue(glm::vec4(q.x, q.y, q.z, q.w));
    } else {
        // p is not clamped, so an easing that overshoots to 1.1 puts a move from 0 to 10 at 11.
        WriteValue(from_ + (end_ - from_) * p);
    }
}

void TweenAnimation::NextLoop() {
    if (!Subject()) return;
    if (IsTurn(animationType)) {
        // A turn goes on from the rotation the target has now; the other kinds go on from the
        // planned end, even if something else has moved the target.
        turn_.Begin(ReadRotation());
        return;
    }
    // The same step is repeated: 2 to 7 is followed by 7 to 12.
    const glm::vec4 step = end_ - from_;
    from_ = end_;
    end_ = from_ + step;
}

TweenHandle TweenAnimation::MakeTween() {
    GameObject* subject = Subject();
    if (!subject) return {};
    // The start is kept for later calls, so playing a relative animation again repeats the same
    // path instead of moving on from where the last one stopped.
    if (!haveStart_) {
        haveStart_ = true;
        startValue_ = ReadValue();
        startRotation_ = ReadRotation();
    }
    PlanFrom(startValue_, startRotation_);
    auto body = std::make_unique<AnimationBody>(*this);
    if (IsTurn(animationType)) body->SetTurnsTarget();
    return Engine::Get().GetSystem<TweenManager>().Add(subject->instanceId(), std::move(body), duration);
}

void TweenAnimation::BackToStart() {
    // Before the first MakeTween no start has been read, and writing the defaults would move the
    // target.
    if (!haveStart_ || !Subject()) return;
    if (IsTurn(animationType)) {
        WriteValue(glm::vec4(startRotation_.x, startRotation_.y, startRotation_.z, startRotation_.w));
    } else {
        WriteValue(startValue_);
    }
}

}  // namespace eng

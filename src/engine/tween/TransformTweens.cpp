/*
 * Builds the move, turn, scale, jump, punch and path tweens of a Transform and registers them
 * under the id of its game object. Simple values go through TweenTo with a getter and a setter;
 * the rest use a body class. A body's Capture stores the starting pose and Apply computes the pose
 * from that start and the current progress, so Capture has to come before Apply. Bodies and
 * closures keep a plain pointer to the Transform and do not own it.
 */
#include "engine/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

namespace {

ObjectId TargetOf(Transform& t) {
    return t.gameObject()->instanceId();
}

// Position read and written in world or local space.
glm::vec3 GetPosition(const Transform& t, bool local) {
    return local ? t.localPosition() : t.position();
}
void SetPosition(Transform& t, const glm::vec3& p, bool local) {
    if (local) {
        t.SetLocalPosition(p);
    } else {
        t.SetPosition(p);
    }
}

TweenHandle MoveTo(Transform& t, const glm::vec3& end, float duration, bool local) {
    // The closures outlive this call, so they copy the pointer and the flag instead of referring
    // to the parameters.
    Transform* tp = &t;
    return TweenTo(
        TargetOf(t), [tp, local] { return GetPosition(*tp, local); },
        [tp, local](const glm::vec3& p) { SetPosition(*tp, p, local); }, end, duration, tp);
}

glm::quat GetRotation(const Transform& t, bool local) {
    return local ? t.localRotation() : t.rotation();
}
void SetRotation(Transform& t, const glm::quat& q, bool local) {
    if (local) {
        t.SetLocalRotation(q);
    } else {
        t.SetRotation(q);
    }
}

// Shared last step of the turning tweens: the body is marked as turning its target while this
// function still owns it, then ownership passes to the manager.
TweenHandle AddTurn(Transform& t, std::unique_ptr<TweenBody> body, float duration) {
    body->SetPrefetchHint(&t);
    body->SetTurnsTarget();
    return Engine::Get().GetSystem<TweenManager>().Add(TargetOf(t), std::move(body), duration);
}

// Every way of turning: the plan's mode says how the end is reached (see RotateMode).
class RotateBody final : public TweenBody {
public:
    RotateBody(Transform& t, const glm::vec3& euler, RotateMode mode, bool local)
        : t_(&t), plan_(mode, euler), local_(local) {}
    void Capture() override { plan_.Begin(GetRotation(*t_, local_)); }
    void Apply(float eased, float) override { SetRotation(*t_, plan_.At(eased), local_); }

private:
    Transform* t_;
    TurnPlan plan_;
    bool local_;
};

// Yaw about the world's up axis by the signed angle found at the start.
class TurnToFaceBody final : public TweenBody {
public:
    TurnToFaceBody(Transform& t, const glm::vec3& point) : t_(&t), point_(point) {}
    void Capture() override {
        from_ = t_->rotation();
        // The angle is fixed here; if the object or the point's surroundings move later, the turn
        // still ends at this yaw.
        yaw_ = YawTowards(*t_, point_);
    }
    void Apply(float eased, float) override {
        // Multiplying on the left turns about the world's up axis, so any pitch or roll in from_
        // is carried round unchanged.
        t_->SetRotation(glm::angleAxis(yaw_ * eased, glm::vec3(0, 1, 0)) * from_);
    }
    // Signed angle about +Y that turns the flat forward onto the flat direction to `point`.
    static float YawTowards(const Transform& t, const glm::vec3& point) {
        // Both directions are flattened, so height differences do not count. With f = (0,0,1) and
        // d = (1,0,0) the result is atan2(1, 0), a quarter turn; the range of atan2 makes it the
        // shorter way round.
        glm::vec3 f = t.forward(), d = point - t.position();
        f.y = d.y = 0.0f;
        // Looking straight up or down, or a point directly above or below, leaves no flat
        // direction. Normalizing such a vector would divide by zero, so the yaw is 0.
        if (glm::dot(f, f) < 1e-12f || glm::dot(d, d) < 1e-12f) return 0.0f;
        f = glm::normalize(f);
        d = glm::normalize(d);
        // Left-handed, +Y up: a positive yaw turns +Z towards +X.
        return std::atan2(f.z * d.x - f.x * d.z, glm::dot(f, d));
    }

private:
    Transform* t_;
    glm::vec3 point_;
    glm::quat from_{1, 0, 0, 0};
    float yaw_ = 0.0f;
};

TweenHandle RotateTo(Transform& t, const glm::quat& end, float duration, bool local) {
    Transform* tp = &t;
    auto get = [tp, local] { return GetRotation(*tp, local); };
    auto set = [tp, local](const glm::quat& q) { SetRotation(*tp, q, local); };
    return AddTurn(t, std::make_unique<ValueTweenBody<glm::quat, decltype(get), decltype(set)>>(get, set, end),
                   duration);
}

// Adds two motions: a straight line from start to end driven by eased progress, and hops driven by
// linear progress, so the hops take equal time whatever the ease.
class JumpBody final : public TweenBody {
public:
    // A count of 0 is raised to 1; otherwise the phase would stay at 0 and the object would slide
    // without a hop.
    JumpBody(Transform& t, const glm::vec3& end, float height, int jumps, bool local)
        : t_(&t), end_(end), height_(height), jumps_(std::max(1, jumps)), local_(local) {
        SetPrefetchHint(t_);
    }
    void Capture() override { from_ = GetPosition(*t_, local_); }
    void Apply(float eased, float linear) override {
        glm::vec3 p = from_ + (end_ - from_) * eased;
        // The whole part of phase counts finished hops and the fraction is the place within the
        // current one. With 3 jumps at linear 0.5, phase is 1.5 and hop 0.5, so the lift is height
        // * 4 * 0.5 * 0.5, the full height.
        const float phase = std::clamp(linear, 0.0f, 1.0f) * static_cast<float>(jumps_);
        float hop = phase - std::floor(phase);
        if (phase >= static_cast<float>(jumps_)) hop = 0.0f;
        p.y += height_ * 4.0f * hop * (1.0f - hop);  // a parabola peaking at `height` mid-hop
        SetPosition(*t_, p, local_);
    }

private:
    Transform* t_;
    glm::vec3 end_;
    float height_;
    int jumps_;
    bool local_;
    glm::vec3 from_{0.0f};
};

// Adds a swinging offset to the captured scale or local position. The offset is added, not
// multiplied: a rest scale of 2 with punch 0.5 peaks at 2.5 when the curve is 1.
class PunchBody final : public TweenBody {
public:
    enum class What { Scale, Position };
    PunchBody(Transform& t, What what, const glm::vec3& punch, int vibrato, float elasticity)
        : t_(&t), what_(what), punch_(punch), vibrato_(vibrato), elasticity_(elasticity) {
        SetPrefetchHint(t_);
    }
    void Capture() override { rest_ = what_ == What::Scale ? t_->localScale() : t_->localPosition(); }
    void Apply(float eased, float) override {
        const glm::vec3 v = rest_ + punch_ * PunchCurve(eased, vibrato_, elasticity_);
        if (what_ == What::Scale) {
            t_->SetLocalScale(v);
        } else {
            t_->SetLocalPosition(v);
        }
    }

private:
    Transform* t_;
    What what_;
    glm::vec3 punch_;
    int vibrato_;
    float elasticity_;
    glm::vec3 rest_{0.0f};
};

TweenHandle Punch(Transform& t, PunchBody::What what, const glm::vec3& punch, float duration, int vibrato,
                  float elasticity) {
    auto body = std::make_unique<PunchBody>(t, what, punch, vibrato, elasticity);
    // PunchCurve already shapes the motion, and Linear keeps its swings evenly spaced in time.
    return Engine::Get()
        .GetSystem<TweenManager>()
        .Add(TargetOf(t), std::move(body), duration)
        .SetEase(Ease::Linear);
}

// Moves along straight segments by distance, not by point index, so long and short segments are
// passed at the same speed under a linear ease. After Capture, way_ and along_ have the same size
// and hold at least the start.
class PathBody final : public TweenBody {
public:
    PathBody(Transform& t, std::vector<glm::vec3> points, PathOptions options)
        : t_(&t), points_(std::move(points)), options_(options) {
        SetPrefetchHint(t_);
    }

    void Capture() override {
        // Rebuilt from empty, so a repeated Capture does not append a second way.
        way_.clear();
        way_.push_back(GetPosition(*t_, options_.local));
        way_.insert(way_.end(), points_.begin(), points_.end());
        // Running totals of the segment lengths: segments of 3 and 4 give 0, 3, 7. PointAt relies
        // on these never decreasing.
        along_.assign(1, 0.0f);
        for (size_t i = 1; i < way_.size(); ++i)
            along_.push_back(along_.back() + glm::distance(way_[i - 1], way_[i]));
    }

    void Apply(float eased, float) override {
        const glm::vec3 p = PointAt(eased);
        SetPosition(*t_, p, options_.local);
        // The fallback heading below reads the last two way points, so a way with only the start
        // stops here.
        if (options_.lookAhead <= 0.0f || way_.size() < 2) return;
        // The look-ahead is a share of the whole length: 0.01 on a way of 50 looks 0.5 further on.
        glm::vec3 dir = PointAt(std::min(1.0f, eased + options_.lookAhead)) - p;
        if (glm::dot(dir, dir) < 1e-10f)
            dir = way_.back() - way_[way_.size() - 2];  // at the end: keep heading
        // The last two points coincide as well, so there is no heading and the rotation is left as
        // it is.
        if (glm::dot(dir, dir) < 1e-10f) return;
        glm::vec3 aheadWorld = p + dir;
        // LookAt is given a world position, while a local way is in the parent's space.
        if (options_.local && t_->parent()) aheadWorld = t_->parent()->TransformPoint(aheadWorld);
        t_->LookAt(aheadWorld);
    }

private:
    glm::vec3 PointAt(float u) const {
        const float total = along_.back();
        // Covers a way with no points and one whose points all coincide. It also keeps a
        // single-entry way from the clamp below, whose upper bound would be less than its lower
        // bound.
        if (total <= 0.0f) return way_.back();
        // Clamping keeps the object on the way when a Back curve leaves 0..1.
        const float d = std::clamp(u, 0.0f, 1.0f) * total;
        // Finds the first total beyond d, which is the end of the current segment. With totals 0,
        // 3, 7 and u = 0.5, d is 3.5, seg is 2 and f is 0.5 / 4 = 0.125. At u = 1 nothing lies
        // beyond d, and the clamp picks the last segment.
        size_t seg = static_cast<size_t>(std::upper_bound(along_.begin(), along_.end(), d) - along_.begin());
        seg = std::clamp<size_t>(seg, 1, way_.size() - 1);
        const float len = along_[seg] - along_[seg - 1];
        // A repeated final point gives a segment of length 0; f = 1 then returns that point
        // without dividing by zero.
        const float f = len > 0.0f ? (d - along_[seg - 1]) / len : 1.0f;
        return way_[seg - 1] + (way_[seg] - way_[seg - 1]) * f;
    }

    Transform* t_;
    std::vector<glm::vec3> points_;
    PathOptions options_;
    std::vector<glm::vec3> way_;  // start position, then the points
    std::vector<float> along_;    // distance from the start to each way point
};

}  // namespace

glm::quat TurnPlan::At(float p) const {
    switch (mode) {
        // Blends the angles themselves, so 0 to 720 makes two full turns, and 350 to 10 goes back
        // through 340 degrees.
        case RotateMode::FastBeyond360: return QuatFromEuler(fromEuler_ + (euler - fromEuler_) * p);
        // Multiplying on the right adds the turn about the object's own axes.
        case RotateMode::LocalAxisAdd: return from * QuatFromEuler(euler * p);
        // Multiplying on the left adds it about the axes of the space from is given in: the
        // world's, or the parent's when RotateBody works on the local rotation.
        case RotateMode::WorldAxisAdd: return QuatFromEuler(euler * p) * from;
        case RotateMode::Fast: break;
    }
    // slerp takes the shorter arc, so a yaw from 350 to 10 degrees turns by 20.
    return glm::normalize(glm::slerp(from, end_, p));
}

TweenHandle DOMove(Transform& t, const glm::vec3& end, float duration) {
    return MoveTo(t, end, duration, false);
}
TweenHandle DOLocalMove(Transform& t, const glm::vec3& end, float duration) {
    return MoveTo(t, end, duration, true);
}

TweenHandle DOMoveAxis(Transform& t, int axis, float end, float duration, bool local) {
    // The axis indexes a vec3 directly, so values outside 0..2 are pulled to x or z.
    axis = std::clamp(axis, 0, 2);
    Transform* tp = &t;
    return TweenTo(
        TargetOf(t), [tp, axis, local] { return GetPosition(*tp, local)[axis]; },
        [tp, axis, local](float v) {
            // The position is read again for each write so the other two axes keep their current
            // values, which lets an x tween and a y tween run together.
            glm::vec3 p = GetPosition(*tp, local);
            p[axis] = v;
            SetPosition(*tp, p, local);
        },
        end, duration, tp);
}

TweenHandle DORotate(Transform& t, const glm::vec3& endEulerDegrees, float duration, RotateMode mode) {
    return AddTurn(t, std::make_unique<RotateBody>(t, endEulerDegrees, mode, false), duration);
}
TweenHandle DOLocalRotate(Transform& t, const glm::vec3& endEulerDegrees, float duration, RotateMode mode) {
    return AddTurn(t, std::make_unique<RotateBody>(t, endEulerDegrees, mode, true), duration);
}
TweenHandle DOTurnToFace(Transform& t, const glm::vec3& worldPoint, float duration) {
    glm::vec3 d = worldPoint - t.position();
    d.y = 0.0f;
    // The point is straight above or below, so there is nothing to turn towards: no tween is added
    // and the caller gets an empty handle.
    if (glm::dot(d, d) < 1e-12f) return {};
    return AddTurn(t, std::make_unique<TurnToFaceBody>(t, worldPoint), duration);
}
TweenHandle DORotateQuaternion(Transform& t, const glm::quat& end, float duration) {
    return RotateTo(t, end, duration, false);
}
TweenHandle DOLocalRotateQuaternion(Transform& t, const glm::quat& end, float duration) {
    return RotateTo(t, end, duration, true);
}

TweenHandle DOScale(Transform& t, const glm::vec3& end, float duration) {
    Transform* tp = &t;
    return TweenTo(
        TargetOf(t), [tp] { return tp->localScale(); }, [tp](const glm::vec3& s) { tp->SetLocalScale(s); },
        end, duration, tp);
}
TweenHandle DOScale(Transform& t, float end, float duration) {
    return DOScale(t, glm::vec3(end), duration);
}

TweenHandle DOJump(Transform& t, const glm::vec3& end, float height, int jumps, float duration, bool local) {
    auto body = std::make_unique<JumpBody>(t, end, height, jumps, local);
    return Engine::Get().GetSystem<TweenManager>().Add(TargetOf(t), std::move(body), duration);
}

float PunchCurve(float p, int vibrato, float elasticity) {
    // At least one cycle, since the amplitude divides by it.
    const float cycles = static_cast<float>(std::max(1, vibrato));
    p = std::clamp(p, 0.0f, 1.0f);
    // With vibrato 2, p = 0.125 gives phase 0.25, amplitude 1 and a peak of 1; p = 0.625 gives
    // phase 1.25, amplitude 0.5 and a peak of 0.5.
    const float phase = p * cycles;
    // Each swing out and back shares one amplitude, fading to 0 over the swings.
    const float amplitude = 1.0f - std::min(std::floor(phase), cycles) / cycles;
    float wave = std::sin(2.0f * std::numbers::pi_v<float> * phase);
    // Elasticity scales only the swing past rest on the far side: 0 removes it, 1 makes it as
    // large as the outward one.
    if (wave < 0.0f) wave *= std::clamp(elasticity, 0.0f, 1.0f);
    // Exactly 0 at the end, so PunchBody finishes on the captured rest value.
    return p >= 1.0f ? 0.0f : amplitude * wave;
}

TweenHandle DOPunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato,
                         float elasticity) {
    return Punch(t, PunchBody::What::Scale, punch, duration, vibrato, elasticity);
}
TweenHandle DOPunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato,
                            float elasticity) {
    return Punch(t, PunchBody::What::Position, punch, duration, vibrato, elasticity);
}

TweenHandle DOPath(Transform& t, std::vector<glm::vec3> points, float duration, PathOptions options) {
    auto body = std::make_unique<PathBody>(t, std::move(points), options);
    // Matches the test in PathBody::Apply, which turns the object only for a positive look-ahead.
    // It must be set before the body is moved into the manager.
    if (options.lookAhead > 0.0f) body->SetTurnsTarget();
    return Engine::Get().GetSystem<TweenManager>().Add(TargetOf(t), std::move(body), duration);
}

// Sums the same straight segments as PathBody, so from the same start both agree on the length; no
// points gives 0.
float PathLength(const glm::vec3& start, const std::vector<glm::vec3>& points) {
    float length = 0.0f;
    glm::vec3 at = start;
    for (const glm::vec3& p : points) {
        length += glm::distance(at, p);
        at = p;
    }
    return length;
}

}  // namespace eng

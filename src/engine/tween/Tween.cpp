/*
 * Advances time-based animations and lets callers adjust, query or end them through handles. Add
 * stores a record and points a slot at it; a handle keeps slot and serial, and reaches its record
 * only while the serials agree. Step walks the records and gives each running one to Advance,
 * which waits out the delay, captures the start value, applies eased progress and passes the last
 * loop to Finish. Ending a tween by any route goes through Retire, which only marks it, so bodies
 * and positions stay put until Sweep compacts the vector after the outermost step.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace eng {

namespace {
// Slack so that a tween of exactly N fixed steps ends on step N despite float rounding of the step.
constexpr double kTimeSlack = 1e-6;
constexpr size_t kLookAhead = 8;

// Serials are unique across managers, so a handle kept from an earlier engine never names a new tween.
uint32_t NextSerial() {
    static uint32_t next = 0;
    // Zero marks a handle or slot without a tween, so the wrap skips it: 4294967295 is followed by
    // 1.
    if (++next == 0) ++next;
    return next;
}

// Null when there is no engine or it has no tween manager; callers then do nothing or report zero
// or false.
TweenManager* CurrentManager() {
    Engine* e = Engine::TryGet();
    return e ? e->TryGetSystem<TweenManager>() : nullptr;
}
}  // namespace

// ---- Handle ----------------------------------------------------------------------------------------

template <class F>
TweenHandle& TweenHandle::Edit(F&& edit) {
    // The record reference holds only during the edit call, so an edit must not add tweens, which
    // could move records_.
    if (TweenManager* m = CurrentManager()) {
        const size_t i = m->IndexOf(*this);
        if (i != TweenManager::kNone) edit(m->records_[i]);
    }
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease e) {
    return Edit([&](auto& r) { r.ease = e; });
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    return Edit([&](auto& r) {
        // Once the tween has started, elapsed counts time within a loop instead of the delay, so a
        // later change is ignored.
        if (!r.started) r.delay = std::max(0.0f, seconds);
    });
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
    return Edit([&](auto& r) {
        r.loops = count < 0 ? -1 : std::max(1, count);
        r.loopType = type;
    });
}

TweenHandle& TweenHandle::SetId(std::string id) {
    return Edit([&](auto& r) {
        // An empty id clears the flag, so killing by an empty string matches nothing. The hash is
        // taken before the string is moved away.
        r.hasId = !id.empty();
        r.idHash = std::hash<std::string_view>{}(id);
        r.body->extras().id = std::move(id);
    });
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    return Edit([&](auto& r) { r.body->extras().onComplete = std::move(fn); });
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) {
    return Edit([&](auto& r) { r.body->extras().onUpdate = std::move(fn); });
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
    return Edit([&](auto& r) { r.unscaled = unscaled; });
}

TweenHandle& TweenHandle::Pause() {
    return Edit([&](auto& r) { r.paused = true; });
}

TweenHandle& TweenHandle::Play() {
    return Edit([&](auto& r) { r.paused = false; });
}

bool TweenHandle::IsPlaying() const {
    const TweenManager* m = CurrentManager();
    if (!m) return false;
    const size_t i = m->IndexOf(*this);
    return i != TweenManager::kNone && !m->records_[i].paused && !m->TargetGone(m->records_[i]);
}

bool TweenHandle::IsActive() const {
    const TweenManager* m = CurrentManager();
    if (!m) return false;
    const size_t i = m->IndexOf(*this);
    // A destroyed target makes the tween inactive at once, even if no step has retired its record
    // yet.
    return i != TweenManager::kNone && !m->TargetGone(m->records_[i]);
}

void TweenHandle::Complete() {
    TweenManager* m = CurrentManager();
    if (!m) return;
    const size_t i = m->IndexOf(*this);
    if (i != TweenManager::kNone) m->CompleteAt(i);
}

void TweenHandle::Kill(bool complete) {
    if (complete) {
        Complete();
        return;
    }
    TweenManager* m = CurrentManager();
    if (!m) return;
    const size_t i = m->IndexOf(*this);
    // The value stays where the last step left it and no callback runs.
    if (i != TweenManager::kNone) m->Retire(m->records_[i]);
}

// ---- Manager ---------------------------------------------------------------------------------------

TweenManager::~TweenManager() = default;

// Takes ownership of the body; a null one gives an inactive handle. Nothing is captured or applied
// here, so the chained setters can still configure the tween before it first advances.
TweenHandle TweenManager::Add(ObjectId target, std::unique_ptr<TweenBody> body, float duration) {
    if (!body) return {};
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Record r;
    r.body = std::move(body);
    r.target = target;
    r.hasTarget = target.gen != 0;
    // A negative, NaN or infinite duration becomes 0, which makes the tween finish on its first
    // advance after the delay.
    r.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    r.slot = slot;
    r.serial = NextSerial();
    // The index is the position the push_back below will fill, so it must be read before the
    // record is added.
    slots_[slot] = {r.serial, static_cast<uint32_t>(records_.size())};
    records_.push_back(std::move(r));
    return TweenHandle(slot, records_.back().serial);
}

size_t TweenManager::IndexOf(const TweenHandle& h) const {
    if (h.serial_ == 0 || h.slot_ >= slots_.size()) return kNone;
    const Slot& s = slots_[h.slot_];
    // A reused slot carries a new serial: a handle with serial 7 finds nothing once the slot holds
    // serial 12.
    return s.serial == h.serial_ ? s.index : kNone;
}

bool TweenManager::TargetGone(const Record& r) const {
    return r.hasTarget && ObjectRegistry::Lookup(r.target) == nullptr;
}

bool TweenManager::MatchesId(const Record& r, std::string_view id, size_t hash) const {
    // The hash rules out most records without a string compare. hasId is only true after SetId has
    // created extras_, so the dereference is valid.
    return r.hasId && r.idHash == hash && r.body->extras_->id == id;
}

// Counts tweens per object, since several may turn the same one: with two running, the first to
// end leaves a count of 1 and IsTurning stays true.
void TweenManager::SetTurning(Record& r, bool on) {
    if (!r.body->turns_ || !r.hasTarget) return;
    auto it = std::find_if(turning_.begin(), turning_.end(), [&](const auto& e) { return e.first == r.target; });
    if (on) {
        if (it == turning_.end())
            turning_.push_back({r.target, 1});
        else
            ++it->second;
    } else if (it != turning_.end() && --it->second == 0) {
        *it = turning_.back();
        turning_.pop_back();
    }
}

bool TweenManager::IsTurning(ObjectId target) const {
    for (const auto& [id, count] : turning_)
        if (id == target) return true;
    return false;
}

void TweenManager::Retire(Record& r) {
    // Makes repeated calls harmless; otherwise deadCount_ and the turning count would change twice
    // for one tween.
    if (r.dead) return;
    if (r.started) SetTurning(r, false);
    r.dead = true;
    // Outstanding handles go inactive right away, but the slot is not reusable until Sweep frees
    // it.
    slots_[r.slot].serial = 0;
    ++deadCount_;
}

void TweenManager::Step(float deltaTime) {
    ++stepping_;
    const float unscaledDt = Time::unscaledDeltaTime();
    // Tweens added by callbacks land past `n` and first advance next frame.
    const size_t n = records_.size();
    for (size_t i = 0; i < n; ++i) {
        // Bodies and what they write sit all over the heap: ask for them a few tweens ahead.
        if (i + 2 * kLookAhead < n) __builtin_prefetch(records_[i + 2 * kLookAhead].body.get());
        // hot_ can only be read from the body itself, so the body is requested 16 records ahead
        // and the memory it writes 8 ahead.
        if (i + kLookAhead < n) {
            if (const char* hot = static_cast<const char*>(records_[i + kLookAhead].body->hot_)) {
                __builtin_prefetch(hot);
                __builtin_prefetch(hot + 48);
            }
        }
        Record& r = records_[i];
        if (r.dead || r.paused) continue;
        if (TargetGone(r)) {
            Retire(r);
            continue;
        }
        Advance(i, r.unscaled ? unscaledDt : deltaTime);
    }
    // A nested step must not sweep, because the outer loop still relies on its indices.
    if (--stepping_ == 0 && deadCount_ > 0) Sweep();
}

// Callbacks (getters, setters, OnUpdate, OnComplete) may add tweens and so move records_: after each
// one, the record is looked up again by index. Bodies live on the heap and stay put until the sweep.
void TweenManager::Advance(size_t i, float dt) {
    Record* r = &records_[i];
    double time = r->elapsed + dt;
    if (!r->started) {
        if (time + kTimeSlack < r->delay) {
            r->elapsed = time;
            return;
        }
        // Time left over from the delay counts towards the first loop: delay 0.5, elapsed 0.45 and
        // a step of 0.1 start the tween 0.05 in.
        time = std::max(0.0, time - r->delay);
        // Set before Capture, so that if a getter kills this tween, Retire sees it as started and
        // takes back its turning count.
        r->started = true;
        r->elapsed = 0;
        SetTurning(*r, true);
        r->body->Capture();
        r = &records_[i];
        if (r->dead) return;
        if (TargetGone(*r)) {
            Retire(*r);
            return;
        }
    }
    // Also keeps a zero duration out of the divisions below; such a tween finishes at once even
    // when set to loop forever.
    if (r->duration <= 0 || !std::isfinite(time)) {
        Finish(i);
        return;
    }
    if (time + kTimeSlack >= r->duration) {
        // One long step may cover several loops. With duration 0.5, a time of 1.2 gives 2 passes
        // and leaves 0.2, so progress is 0.4, or 0.6 on an odd yoyo loop.
        const double passes = std::max(1.0, std::floor((time + kTimeSlack) / r->duration));
        time = std::max(0.0, time - passes * r->duration);
        if (r->loops >= 0) {
            if (r->loopIndex + passes >= r->loops) {
                Finish(i);
                return;
            }
            // The check above proves passes is below loops, so the cast fits an int.
            r->loopIndex += static_cast<int>(passes);
        } else {
            // Endless loops only need the parity (for yoyo).
            r->loopIndex = (r->loopIndex + static_cast<int>(std::fmod(passes, 2.0))) & 1;
        }
        if (r->loopType == LoopType::Incremental) {
            // Each finished loop lands on its end, which becomes the next loop's start.
            TweenBody* b = r->body.get();
            for (double k = 0; k < passes; ++k) {
                b->Apply(1.0f, 1.0f);
                b->Capture();
            }
            r = &records_[i];
            if (r->dead) return;
        }
    }
    r->elapsed = time;
    float p = static_cast<float>(time / r->duration);
    if (r->loopType == LoopType::Yoyo && (r->loopIndex & 1)) p = 1.0f - p;
    TweenBody* b = r->body.get();
    // The body pointer stays valid even if the setter adds tweens and moves records_; the record
    // pointer may not, so it is not used after this.
    b->Apply(EaseValue(r->ease, p), p);
    RunOnUpdate(*b);
}

void TweenManager::RunOnUpdate(TweenBody& b) {
    if (!b.extras_ || !b.extras_->onUpdate) return;
    // Held outside its slot while it runs, so it may safely set a new OnUpdate on its own tween.
    auto& slot = b.extras_->onUpdate;
    auto running = std::move(slot);
    slot = nullptr;
    running();
    // The old callback goes back only if it did not install a replacement while running.
    if (!slot) slot = std::move(running);
}

void TweenManager::Finish(size_t i) {
    Record& r = records_[i];
    if (r.dead) return;
    if (TargetGone(r)) {
        Retire(r);
        return;
    }
    // An even number of yoyo loops ends back where it started.
    const bool backAtStart = r.loopType == LoopType::Yoyo && r.loops > 0 && r.loops % 2 == 0;
    Retire(r);  // first, so a callback that completes this id again finds nothing to do
    TweenBody* b = r.body.get();
    // Four yoyo loops finish at 0, three at 1. Both progress values are exact, so the final value
    // does not depend on the last step's timing.
    const float end = backAtStart ? 0.0f : 1.0f;
    b->Apply(end, end);
    RunOnUpdate(*b);
    if (b->extras_ && b->extras_->onComplete) {
        auto done = std::move(b->extras_->onComplete);
        b->extras_->onComplete = nullptr;
        done();
    }
}

void TweenManager::CompleteAt(size_t i) {
    Record* r = &records_[i];
    if (r->dead) return;
    if (TargetGone(*r)) {
        Retire(*r);
        return;
    }
    // A tween still in its delay has no start value yet, so it is captured now; the rest of the
    // delay is skipped.
    if (!r->started) {
        r->started = true;
        SetTurning(*r, true);
        r->body->Capture();
        // The getter may have added tweens and moved the records. Finish then checks again for a
        // kill or a lost target.
        r = &records_[i];
    }
    Finish(i);
}

// Keeps the survivors in order and repoints their slots. With B dead in A, B, C, record C moves
// from index 2 to 1 and its slot follows, so its handles still work.
void TweenManager::Sweep() {
    size_t w = 0;
    for (size_t i = 0; i < records_.size(); ++i) {
        Record& r = records_[i];
        if (r.dead) {
            slots_[r.slot].serial = 0;
            freeSlots_.push_back(r.slot);
            continue;
        }
        if (w != i) records_[w] = std::move(r);
        slots_[records_[w].slot].index = static_cast<uint32_t>(w);
        ++w;
    }
    // Destroys the leftover tail, including the bodies of dead records not already overwritten by
    // a move.
    records_.resize(w);
    deadCount_ = 0;
}

template <class Pred>
int TweenManager::KillWhere(Pred pred, bool complete) {
    int count = 0;
    // Fixed up front, so tweens added by completion callbacks are neither killed nor completed by
    // this call.
    const size_t n = records_.size();
    for (size_t i = 0; i < n; ++i) {
        Record& r = records_[i];
        if (r.dead || !pred(r)) continue;
        if (TargetGone(r)) {  // already dead in all but name: no callback, not counted
            Retire(r);
            continue;
        }
        ++count;
        if (complete) {
            // Callbacks may move records_, so r must not be used after this; the next pass fetches
            // it anew.
            CompleteAt(i);
        } else {
            Retire(r);
        }
    }
    return count;
}

int TweenManager::Complete(std::string_view id) {
    return Kill(id, true);
}

int TweenManager::Kill(std::string_view id, bool complete) {
    const size_t hash = std::hash<std::string_view>{}(id);
    return KillWhere([&](const Record& r) { return MatchesId(r, id, hash); }, complete);
}

int TweenManager::KillTarget(ObjectId target, bool complete) {
    // Generation 0 means no target, so it must not select the tweens that were added without one.
    if (target.gen == 0) return 0;
    return KillWhere([&](const Record& r) { return r.hasTarget && r.target == target; }, complete);
}

int TweenManager::KillAll(bool complete) {
    return KillWhere([](const Record&) { return true; }, complete);
}

bool TweenManager::IsTweening(std::string_view id) const {
    const size_t hash = std::hash<std::string_view>{}(id);
    return std::any_of(records_.begin(), records_.end(),
                       [&](const Record& r) { return !r.dead && !TargetGone(r) && MatchesId(r, id, hash); });
}

bool TweenManager::IsTweening(ObjectId target) const {
    if (target.gen == 0) return false;
    return std::any_of(records_.begin(), records_.end(), [&](const Record& r) {
        return !r.dead && r.hasTarget && r.target == target && !TargetGone(r);
    });
}

size_t TweenManager::ActiveCount() const {
    // Paused and delayed tweens count; dead records awaiting the sweep do not, so this can be less
    // than records_.size().
    return static_cast<size_t>(std::count_if(records_.begin(), records_.end(),
                                             [&](const Record& r) { return !r.dead && !TargetGone(r); }));
}

// ---- Controls by id --------------------------------------------------------------------------------

namespace Tweens {
int Complete(std::string_view id) {
    TweenManager* m = CurrentManager();
    // Without a manager there is nothing to affect, so the count is 0; the functions below follow
    // the same pattern.
    return m ? m->Complete(id) : 0;
}
int Kill(std::string_view id, bool complete) {
    TweenManager* m = CurrentManager();
    return m ? m->Kill(id, complete) : 0;
}
int KillTarget(ObjectId target, bool complete) {
    TweenManager* m = CurrentManager();
    return m ? m->KillTarget(target, complete) : 0;
}
int KillAll(bool complete) {
    TweenManager* m = CurrentManager();
    return m ? m->KillAll(complete) : 0;
}
bool IsTweening(std::string_view id) {
    TweenManager* m = CurrentManager();
    return m && m->IsTweening(id);
}
bool IsTweening(ObjectId target) {
    TweenManager* m = CurrentManager();
    return m && m->IsTweening(target);
}
bool IsTurning(ObjectId target) {
    TweenManager* m = CurrentManager();
    return m && m->IsTurning(target);
}
}  // namespace Tweens

}  // namespace eng

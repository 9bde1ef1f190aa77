#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace eng {

// The last N answers to a question asked again and again (a ray from a player standing still), kept
// while what they depend on holds: `Keep(epoch)` forgets them all when the epoch differs from the one
// they were found at. Queries compare with ==; the oldest answer makes room for a new one.
template <class Query, class Answer, size_t N>
class RecentAnswers {
public:
    void Keep(uint64_t epoch) {
        if (epoch == epoch_) return;
        epoch_ = epoch;
        Clear();
    }
    void Clear() { count_ = next_ = 0; }
    const Answer* Find(const Query& q) const {
        for (size_t i = 0; i < count_; ++i)
            if (slots_[i].query == q) return &slots_[i].answer;
        return nullptr;
    }
    // A slot for the answer to `q`, to be filled by the caller.
    Answer& Add(const Query& q) {
        Slot& s = slots_[next_];
        next_ = (next_ + 1) % N;
        if (count_ < N) ++count_;
        s.query = q;
        return s.answer;
    }

private:
    struct Slot {
        Query query{};
        Answer answer{};
    };
    std::array<Slot, N> slots_{};
    size_t count_ = 0, next_ = 0;
    uint64_t epoch_ = UINT64_MAX;
};

}  // namespace eng

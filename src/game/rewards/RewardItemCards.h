#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

// The item cards of a reward panel: each time the panel opens, card i shows the picture and name of
// the catalog entry at position i of the reward's list; cards beyond the list are hidden.
class RewardItemCards final : public eng::Component {
public:
    int32_t rewardNo = 0;
    std::vector<eng::Ref<eng::GameObject>> cards;
    std::vector<eng::Ref<eng::Image>> pictures;  // one per card
    std::vector<eng::Ref<eng::Text>> names;      // one per card

    bool wantsUpdate() const override { return false; }
    void OnEnable() override;
    void Fill();
};

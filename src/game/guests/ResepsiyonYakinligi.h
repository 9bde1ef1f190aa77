#pragma once
// Stand-in for the interaction targeting's reception-computer button until targeting lands: shows
// the look-at-computer button while the player stands within reach of the computer and no panel is
// open. Delete it (and its scene entry) when targeting shows pcBTN itself.
#include "engine/core/Component.h"
#include "engine/core/TaggedObject.h"

class ResepsiyonYakinligi final : public eng::Component {
public:
    float erisim = 3.0f;  // metres, on the floor plane

    void Update() override;

private:
    int gosterilen_ = -1;  // -1 unknown, 0 hidden, 1 shown
    eng::TaggedObject oyuncu_{"Player"}, pc_{"pc"};
};

/*
 * Gives each non-null button a click listener that loads the scene whose index follows the active
 * one, reading that index when the click comes.
 */
#include "content/HotelChoiceStandIn.h"

#include "content/Registry.h"
#include "engine/core/Engine.h"

namespace content {

REGISTER_COMPONENT(HotelChoiceStandIn, [](auto& f) { f.Field("buttons", &HotelChoiceStandIn::buttons); });

void HotelChoiceStandIn::Awake() {
    for (auto& b : buttons)
        if (eng::Button* button = b.get())
            button->onClick.AddListener([] {
                eng::Engine& e = eng::Engine::Get();
                e.LoadScene(e.activeSceneIndex() + 1);
            });
}

}  // namespace content

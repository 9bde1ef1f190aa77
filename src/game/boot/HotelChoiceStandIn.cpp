/*
 * Gives each assigned button a listener that loads the scene after the active one, with the index
 * read at the click, and skips empty references.
 */
#include "game/boot/HotelChoiceStandIn.h"

#include "content/Registry.h"
#include "engine/core/Engine.h"

void HotelChoiceStandIn::Awake() {
    for (auto& b : buttons)
        if (eng::Button* button = b.get())
            button->onClick.AddListener([] {
                eng::Engine& e = eng::Engine::Get();
                e.LoadScene(e.activeSceneIndex() + 1);
            });
}

REGISTER_COMPONENT(HotelChoiceStandIn, [](auto& f) { f.Field("buttons", &HotelChoiceStandIn::buttons); });

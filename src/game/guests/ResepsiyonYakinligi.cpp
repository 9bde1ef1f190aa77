/*
 * Measures each frame how far the player is from the computer and calls the UI just when the
 * answer changes.
 */
#include "game/guests/ResepsiyonYakinligi.h"

#include "content/Registry.h"
#include "engine/core/Engine.h"
#include "game/services/GameManager.h"
#include "game/ui/UIKontrol.h"

void ResepsiyonYakinligi::Update() {
    eng::GameObject* oyuncu = oyuncu_.get();
    eng::GameObject* pc = pc_.get();
    bool yakin = false;
    if (oyuncu && pc && !GameManager::isPanelAcik) {
        glm::vec3 d = pc->transform().position() - oyuncu->transform().position();
        d.y = 0;
        // Compares squares to spare a root: with a reach of 3, offsets of 2 and 2 give 8, within
        // 9, while 3 and 1 give 10, too far.
        yakin = glm::dot(d, d) <= erisim * erisim;
    }
    if (static_cast<int>(yakin) == gosterilen_) return;
    gosterilen_ = yakin;
    if (UIKontrol* ui = eng::FindObjectOfType<UIKontrol>(/*includeInactive=*/true)) {
        if (yakin)
            ui->LookAtPC_BTNGoster();
        else
            ui->LookAtPC_BTNGizle();
    }
}

REGISTER_COMPONENT(ResepsiyonYakinligi, [](auto& f) { f.Field("erisim", &ResepsiyonYakinligi::erisim); });

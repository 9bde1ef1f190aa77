/*
 * Refills the cards on enabling, turning the reward number into catalog positions and each
 * position into an entry. Every card is visited, so one left showing by a longer list is hidden
 * again.
 */
#include "game/rewards/RewardItemCards.h"

#include "content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/state/AllEsyaKontrol.h"
#include "game/state/DataController.h"

void RewardItemCards::OnEnable() {
    Fill();
}

void RewardItemCards::Fill() {
    const AllEsyaKontrol* katalog = AllEsyaKontrol::instance.get();
    const auto sira = DataController::RewardPositions(rewardNo);
    for (size_t i = 0; i < cards.size(); ++i) {
        const ESYA* e = nullptr;
        // The entry stays null, which hides the card, when the list is too short, the catalog is
        // absent or the position lies outside it, such as -1 or 12 in a catalog of 12.
        if (i < sira.size() && katalog && sira[i] >= 0 && static_cast<size_t>(sira[i]) < katalog->allEsya.size())
            e = &katalog->allEsya[static_cast<size_t>(sira[i])];
        if (eng::GameObject* card = cards[i].get()) card->SetActive(e != nullptr);
        if (!e) continue;
        if (i < pictures.size())
            if (eng::Image* im = pictures[i].get()) im->sprite = e->grafik;
        if (i < names.size())
            if (eng::Text* t = names[i].get()) t->text = e->adi;
    }
}

REGISTER_COMPONENT(RewardItemCards, [](auto& f) {
    f.Field("rewardNo", &RewardItemCards::rewardNo);
    f.Field("cards", &RewardItemCards::cards);
    f.Field("pictures", &RewardItemCards::pictures);
    f.Field("names", &RewardItemCards::names);
});

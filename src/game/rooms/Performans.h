#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
}

// Keeps the scene light: the decorative people inside and around the hotel are on only where the player
// is, and only the furniture of the room whose door opened is drawn.
class Performans final : public eng::Component {
public:
    static inline eng::Ref<Performans> instance;

    std::vector<eng::Ref<eng::GameObject>> allAiOteldeki;
    std::vector<eng::Ref<eng::GameObject>> cevreHavuz;
    std::vector<eng::Ref<eng::GameObject>> cevreGym;
    std::vector<eng::Ref<eng::GameObject>> cevreArcade;
    // The players of the two courts, shown like the other facilities' visitors once bought.
    std::vector<eng::Ref<eng::GameObject>> cevreBasketball;
    std::vector<eng::Ref<eng::GameObject>> cevreVolleyball;
    std::vector<eng::Ref<eng::GameObject>> cevreTelefon;

    void Awake() override;
    bool wantsUpdate() const override { return false; }

    void TumOtelIciAiAcKapat(bool deger, bool odayaGirCikMi);
    void TumCevrekiBinadakiAiKapat(bool deger);
    // Shows the furniture of room `odaid` only; every other piece is hidden.
    void OdadakiEsyayiGorunurYap(int32_t odaid);
};

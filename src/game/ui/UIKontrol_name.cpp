// The hotel's name (asked once, on the first start) and the congratulation pop-up.
#include <algorithm>

#include "engine/storage/Prefs.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Utf8.h"
#include "game/ui/TutorialKontrol.h"
#include "game/ui/UIKontrol.h"

namespace {

// The first congratulation shown is the one about the fourth room, the first room that calls it.
constexpr int32_t kIlkTebrikYazisi = 3;

// The name is the player's own text: never read as markup.
void AdiYaz(eng::Text* label, const std::string& ad) {
    if (!label) return;
    // Markup is switched off before the text is set, so a name such as "<b>Inn</b>" shows its tags
    // as plain characters.
    label->richText = false;
    label->text = ad;
}

}  // namespace

std::vector<std::string> UIKontrol::TebrikYazilari() {
    // U+00A0 keeps a few word pairs on one line.
    return {
        "Fantastic work!\n You've unlocked the first room.\n Let's design it to delight your guests, earn more hotel "
        "stars, and collect exciting rewards! Enjoy this special gift as a reward for your achievement!",
        "Unlock the pool area to attract VIP guests to your\u00a0hotel! Your guests are thrilled.",
        "Your guests love the arcade area! Unlock the open mall to attract even more visitors.",
        "Congratulations!\n You've unlocked the fourth room. Keep going to unlock the rest and complete your "
        "first\u00a0hotel\u00a0branch!",
        "New opportunities await!\n We've added four more hotel branches for you to build. Play more to expand "
        "your\u00a0hotel\u00a0empire!",
        "Almost there!\n You're so close to achieving a 5-star hotel. Upgrade your room furnishings to create a "
        "luxurious\u00a0experience!",
        "Great job!\n You're on your way to becoming the king of hotel chains. Only seven more "
        "hotels\u00a0to\u00a0build!",
        "Your management prowess is skyrocketing your hotels' fame! Keep playing to make your hotel chain the most "
        "renowned\u00a0in\u00a0the\u00a0world!",
        "Impressive design skills!\n Keep up the great work to launch your second\u00a0hotel\u00a0branch.",
    };
}

// Returns the name without outer spaces and within the length limit, or an empty string when
// nothing but spaces is left. Callers take empty as the sign to use the scene's own name.
std::string UIKontrol::OtelAdiTemizle(const std::string& ad) {
    const std::string temiz = eng::utf8::Sanitize(ad);
    const size_t bas = temiz.find_first_not_of(' ');
    if (bas == std::string::npos) return {};
    const size_t son = temiz.find_last_not_of(' ');
    std::string kirpik = temiz.substr(bas, son - bas + 1);
    // The limit goes through OffsetOf because resize counts bytes, while one UTF-8 character can
    // take several.
    kirpik.resize(eng::utf8::OffsetOf(kirpik, kOtelAdiUzunlugu));
    // The cut can land just after a space, so the end is trimmed again: "Blue Bay" cut to five
    // characters is "Blue ", which becomes "Blue".
    const size_t sonBosluk = kirpik.find_last_not_of(' ');
    kirpik.resize(sonBosluk == std::string::npos ? 0 : sonBosluk + 1);
    return kirpik;
}

// Loads the pop-up position and prepares the name label and input field. The scene's name must be
// saved before OtelinAdiniGoster runs, since that call may overwrite the label.
void UIKontrol::Start() {
    if (eng::Prefs::HasKey(kPopUpYaziNoKey)) {
        tebrikYaziPopUpNo = eng::Prefs::GetInt(kPopUpYaziNoKey, 1);
    } else {
        tebrikYaziPopUpNo = 1;
        eng::Prefs::SetInt(kPopUpYaziNoKey, 1);
    }
    if (eng::Text* l = otelAdi_txt.get()) {
        l->richText = false;
        // The fallback for an empty name, both when a saved name is loaded and while the player
        // types.
        otelAdiVarsayilan_ = l->text;
    }
    if (eng::InputField* f = otelIsmi_txt.get()) {
        f->characterLimit = kOtelAdiUzunlugu;
        // The listener holds a Ref instead of this, so an edit that arrives after the object is
        // gone does nothing.
        eng::Ref<UIKontrol> self = this;
        f->onValueChanged.AddListener([self](const std::string&) {
            if (UIKontrol* u = self.get()) u->OtelAdiDegisimi();
        });
    }
    OtelinAdiniGoster();
}

void UIKontrol::OtelinAdiniGoster() {
    // With no saved name the label keeps the text set in the scene.
    if (!eng::Prefs::HasKey(kOtelAdiKey)) return;
    // The saved name is cleaned again on loading, so a stored value that is blank or too long
    // still follows the current rules.
    const std::string ad = OtelAdiTemizle(eng::Prefs::GetString(kOtelAdiKey, ""));
    AdiYaz(otelAdi_txt.get(), ad.empty() ? otelAdiVarsayilan_ : ad);
}

void UIKontrol::OtelAdiPNLGoster() {
    eng::GameObject* p = otelAdiPNL.get();
    if (!p) return;
    p->transform().SetLocalScale(glm::vec3(0.75f));
    p->SetActive(true);
    eng::DOScale(p, 1.0f, 0.3f).SetEase(eng::Ease::OutBack);
}

void UIKontrol::OtelAdiDegisimi() {
    const eng::InputField* f = otelIsmi_txt.get();
    if (!f) return;
    // Nothing typed (or only spaces) keeps the scene's name.
    const std::string ad = OtelAdiTemizle(f->text());
    AdiYaz(otelAdi_txt.get(), ad.empty() ? otelAdiVarsayilan_ : ad);
}

void UIKontrol::OtelAdiPNLOKBTN() {
    // Must come first: it puts the cleaned name or the fallback into the label, and the label's
    // text is what gets saved below.
    OtelAdiDegisimi();
    const eng::Text* l = otelAdi_txt.get();
    eng::Prefs::SetString(kOtelAdiKey, l ? l->text : otelAdiVarsayilan_);
    if (eng::InputField* f = otelIsmi_txt.get()) f->DeactivateInputField();
    if (eng::GameObject* p = otelAdiPNL.get()) p->SetActive(false);
    // Hands the tutorial its own current step number, so closing the name panel doesn't advance
    // the step from here.
    if (TutorialKontrol* t = TutorialKontrol::Bul()) t->TutorialShow(t->currentTutorialNo, false);
}

// Shows the next congratulation and saves the position after it, so the sequence carries on after
// a restart.
void UIKontrol::TebriklerPOPUPGoster() {
    if (allTebrikPopUpYazi.empty()) return;
    const int32_t son = static_cast<int32_t>(allTebrikPopUpYazi.size()) - 1;
    // A fresh save holds 1, which is raised to 3, the fourth text. The clamp then keeps the index
    // inside the list, even when the list has fewer than four entries or the saved number is too
    // large.
    const int32_t no = std::clamp(std::max(tebrikYaziPopUpNo, kIlkTebrikYazisi), 0, son);
    if (eng::Text* t = tebriklerPopUpInfo_txt.get()) t->text = allTebrikPopUpYazi[static_cast<size_t>(no)];
    PanelAc(tebriklerPopUpPNL.get());
    // Stops at the last text instead of wrapping. With nine texts, showing index 3 stores 4, while
    // showing index 8 stores 8 again, so the last one repeats.
    tebrikYaziPopUpNo = std::min(no + 1, son);
    eng::Prefs::SetInt(kPopUpYaziNoKey, tebrikYaziPopUpNo);
}

void UIKontrol::TebriklerPOPUPKapat() {
    if (eng::GameObject* p = tebriklerPopUpPNL.get()) p->SetActive(false);
}

// HUD counters, star bars, the coin burst and the too-few-stars notice.
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/random/Random.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/state/DataController.h"
#include "game/ui/UIKontrol.h"

namespace {

constexpr float kCounterSeconds = 1.0f;     // counter run, seconds
// The pulse waits the same time, so the badge starts moving together with the digits.
constexpr float kCounterDelay = 1.0f;  // coins and energy wait this long before counting
constexpr float kPulseStrength = 0.2f;
constexpr float kPulseSeconds = 0.1f;
constexpr int kPulseVibrato = 10;
// Ten loops of 0.1 seconds make one second, the same as kCounterSeconds, so the pulse ends with
// the count. Change these values together.
constexpr int kPulseLoops = 10;

}  // namespace

int32_t UIKontrol::F() const {
    const DataController* dc = DataController::instance.get();
    // Without a controller the fallback is still non-zero, which StarBarFills needs because it
    // divides by this value.
    return dc ? dc->YildizOtelFullDegeri() : 1000;
}

std::string UIKontrol::WithThousandsSeparators(int64_t deger) {
    const bool negatif = deger < 0;
    // Work on the magnitude as unsigned so the most negative value has a magnitude too.
    uint64_t m = negatif ? 0 - static_cast<uint64_t>(deger) : static_cast<uint64_t>(deger);
    std::string rakamlar = std::to_string(m);
    std::string out;
    // Room for the digits, at most one comma per three digits and the minus sign, so the appends
    // below don't reallocate.
    out.reserve(rakamlar.size() + rakamlar.size() / 3 + 1);
    if (negatif) out += '-';
    // The first group takes the digits left over from groups of three, or a full three when none
    // are left over. 1234567 starts with "1" and becomes 1,234,567; 123456 starts with "123", so
    // no comma leads.
    const size_t ilk = rakamlar.size() % 3 == 0 ? 3 : rakamlar.size() % 3;
    out.append(rakamlar, 0, ilk);
    for (size_t i = ilk; i < rakamlar.size(); i += 3) {
        out += ',';
        out.append(rakamlar, i, 3);
    }
    return out;
}

namespace {

// The badge around a counter label: its parent.
eng::GameObject* Badge(eng::Text* label) {
    if (!label) return nullptr;
    eng::Transform* p = label->transform().parent();
    return p ? p->gameObject() : label->gameObject();
}

}  // namespace

// Writes the new value at once, or runs the digits from onceki to yeni while pulseTarget pulses.
// The count is tied to the label's instance id and the pulse to tag, so counters with different
// tags don't stop each other's pulse.
void UIKontrol::ShowCounter(eng::Text* label, eng::GameObject* pulseTarget, const char* tag, int32_t onceki,
                            int32_t yeni, bool animasyonlu, float gecikme) {
    if (!label) return;
    if (!animasyonlu) {
        label->text = std::to_string(yeni);
        return;
    }
    // Ends a pulse still running from the last change, so the new punch starts from the resting
    // scale.
    eng::Tweens::Complete(tag);
    eng::TweenInt(
        label->instanceId(), [onceki] { return static_cast<int>(onceki); },
        [label](int v) { label->text = WithThousandsSeparators(v); }, static_cast<int>(yeni), kCounterSeconds)
        .SetDelay(gecikme)
        .OnComplete([label, yeni] { label->text = std::to_string(yeni); });
    eng::DOPunchScale(pulseTarget, glm::vec3(kPulseStrength), kPulseSeconds, kPulseVibrato, 1.0f)
        .SetLoops(kPulseLoops, eng::LoopType::Restart)
        .SetDelay(gecikme)
        .SetId(tag);
}

void UIKontrol::CoinGoster(int32_t oncekiDeger, int32_t yeniDeger, bool isAnimasyonlu) {
    ShowCounter(coin_txt.get(), Badge(coin_txt.get()), kCoinTag, oncekiDeger, yeniDeger, isAnimasyonlu,
                kCounterDelay);
}

void UIKontrol::EnergiGoster(int32_t oncekiDeger, int32_t yeniDeger, bool isAnimasyonlu) {
    ShowCounter(energi_txt.get(), Badge(energi_txt.get()), kEnergyTag, oncekiDeger, yeniDeger, isAnimasyonlu,
                kCounterDelay);
}

// Stars count at once and pulse the label itself.
void UIKontrol::AnimasyonluYildizDegeri(int32_t oncekiDeger, int32_t yeniDeger, bool isAnimasyon) {
    eng::Text* label = currentHotelYildiz_txt.get();
    ShowCounter(label, label ? label->gameObject() : nullptr, kStarTag, oncekiDeger, yeniDeger, isAnimasyon,
                0.0f);
}

// The level is how many whole multiples of F the value has reached, kept between 1 and 5. With F
// at 1000, 1999 gives 1, 2000 gives 2 and 5000 or more gives 5. Level 1 also covers values below
// F.
int32_t UIKontrol::StarLevel(int32_t deger, int32_t F) {
    const float p = static_cast<float>(deger);
    const float f = static_cast<float>(F);
    if (p < 2.0f * f) return 1;
    if (p < 3.0f * f) return 2;
    if (p < 4.0f * f) return 3;
    if (p < 5.0f * f) return 4;
    return 5;
}

int32_t UIKontrol::GetYildizDegeri(int32_t deger) const {
    return StarLevel(deger, F());
}

// Turns a value into five fill amounts, where each bar stands for one F and fills from the left.
// With F at 1000, 2500 gives 1, 1, 0.5, 0, 0. F must not be zero.
std::array<float, 5> UIKontrol::StarBarFills(int32_t deger, int32_t F) {
    const float d = static_cast<float>(deger);
    const float f = static_cast<float>(F);
    std::array<float, 5> bar{};
    // Range k holds kF < d <= (k+1)F; a value on a boundary belongs to the lower range.
    for (int k = 0; k < 5; ++k) {
        if (d <= static_cast<float>(k + 1) * f) {
            for (int i = 0; i < k; ++i) bar[i] = 1.0f;
            // The part of this range already covered, as a fraction of F. Exactly 2000 with F at
            // 1000 stops at k = 1 and gives a full second bar, not an empty third one.
            bar[k] = (d - static_cast<float>(k) * f) / f;
            return bar;
        }
    }
    // Reached when the value is above 5F; the extra has no bar to show it.
    bar.fill(1.0f);
    return bar;
}

void UIKontrol::YildizGoster(int32_t deger) {
    const std::array<float, 5> bar = StarBarFills(deger, F());
    // Both sizes are checked, so a scene with fewer or more than five bars is handled.
    for (size_t i = 0; i < allYildizBar.size() && i < bar.size(); ++i)
        if (eng::Image* img = allYildizBar[i].get()) img->fillAmount = bar[i];
}

void UIKontrol::ParaEfektiOlustur(int32_t miktar) {
    StartRoutine(ParaOlustur(miktar));
}

// Spawns miktar coins around the canvas centre offset, then sends them to the coin badge one by
// one. Ten coins take about 0.2 seconds to appear, rest for 0.25 and leave 0.05 apart. The coin
// total is not touched here.
eng::Routine UIKontrol::ParaOlustur(int32_t miktar) {
    // Refs rather than raw pointers, because a coin can be destroyed while the routine sleeps; the
    // second loop skips those.
    std::vector<eng::Ref<eng::GameObject>> paralar;
    for (int32_t i = 0; i < miktar; ++i) {
        eng::GameObject* parent = canvas.get();
        if (!paraPrefab || !parent) break;
        eng::GameObject* para = eng::Instantiate(paraPrefab, &parent->transform());
        if (!para) break;
        para->transform().SetLocalScale(glm::vec3(0.0f));
        if (auto* rt = para->GetComponent<eng::RectTransform>())
            rt->anchoredPosition = {eng::Random::Range(-100.0f, 100.0f), eng::Random::Range(-100.0f, 100.0f)};
        eng::DOScale(para, 1.0f, 0.05f);
        paralar.emplace_back(para);
        co_await eng::Wait(0.02f);
    }
    co_await eng::Wait(0.25f);
    for (const eng::Ref<eng::GameObject>& ref : paralar) {
        eng::GameObject* para = ref.get();
        if (!para) continue;
        eng::RectTransform* rt = para->GetComponent<eng::RectTransform>();
        eng::GameObject* rozet = Badge(coin_txt.get());
        eng::RectTransform* hedef = rozet ? rozet->GetComponent<eng::RectTransform>() : nullptr;
        if (rt && hedef) {
            // Screen positions are used because the coin hangs under the canvas and the badge may
            // have another parent, so their anchored positions can't be compared.
            const glm::vec2 varis = hedef->ScreenCenter();
            eng::TweenTo<glm::vec2>(
                rt->instanceId(), [rt] { return rt->ScreenCenter(); },
                [rt](glm::vec2 p) { rt->SetScreenPosition(p); }, varis, 0.15f)
                .SetEase(eng::Ease::InBack);
        }
        // The delay equals the flight time, so the coin goes as it arrives. A coin without a
        // target is removed too.
        eng::Destroy(para, 0.15f);
        co_await eng::Wait(0.05f);
    }
}

void UIKontrol::YildizPNLBTN() {
    yildizPNL.YildizPNLGoster();
}

void UIKontrol::YildizPNLKapat() {
    if (eng::GameObject* panel = yildizPNL.yildizPNL.get()) panel->SetActive(false);
}

void UIKontrol::YetersizYildizInfoGoster() {
    // Calls made while the notice is up are dropped, so repeated taps neither stack routines nor
    // extend the two seconds.
    if (yetersizYildizInfoFunc.IsRunning()) return;
    yetersizYildizInfoFunc = StartRoutine(YetesizYildizPNLGoster());
}

eng::Routine UIKontrol::YetesizYildizPNLGoster() {
    if (eng::GameObject* p = yetersizYildizInfoPNL.get()) {
        // The last showing left the panel at 1.5, so it must go back to 1 for the growth to be
        // seen again.
        p->transform().SetLocalScale(glm::vec3(1.0f));
        p->SetActive(true);
        eng::DOScale(p, 1.5f, 0.3f);
    }
    co_await eng::Wait(2.0f);
    if (eng::GameObject* p = yetersizYildizInfoPNL.get()) p->SetActive(false);
    yetersizYildizInfoFunc.Reset();
}

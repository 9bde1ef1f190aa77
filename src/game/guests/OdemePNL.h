#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace eng {
class Image;
class Text;
class RectTransform;
}  // namespace eng

// The payment terminal: the card keypad or the cash drawer, slid in from below for one payment.
// It credits nothing itself; the booking that follows a right amount does.
class OdemePNL final : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> allOdemeYontemi;  // 0 card terminal, 1 cash drawer
    float tiklananNakitDegeri = 0.0f;
    float odenecekDeger = 0.0f;  // the rent; in cash mode the change due
    std::string posEkranDegeri;
    eng::Ref<eng::Text> POS_total_txt;
    eng::Ref<eng::Text> PC_krediTotal_txt;
    eng::Ref<eng::Text> PC_nakitTotal_txt;
    eng::Ref<eng::Text> nakitReceived_txt;
    eng::Ref<eng::Text> nakitChange_txt;
    eng::Ref<eng::Text> nakitGiving_txt;
    eng::Ref<eng::GameObject> pcOyunLogo;
    eng::Ref<eng::GameObject> krediPCYaziAnim;  // the screen's card texts, animated in
    eng::Ref<eng::GameObject> nakitPCYaziAnim;  // the screen's cash texts, animated in
    eng::Ref<eng::GameObject> yanlisTutarInfo;
    eng::RoutineHandle yanlisTutarFunc;
    int32_t toplamNakitOdeme = 0;  // cash payments started since the scene started

    static constexpr float kGizliY = -2000.0f;

    void Awake() override;
    bool wantsUpdate() const override { return false; }

    void OdemeAsamasinaGec(int32_t kiralamaBedeli);
    void OdemeButonDegeri(std::string deger);
    void ClearBTN();
    void POS_OKBTN();
    void OdemeNakitButonDegeri(float deger);
    void CleanNakitBTN();
    void Nakit_OKBTN();
    void TiklamaGorunumu(eng::Ref<eng::Image> img);
    void OdemePNLGoster();

    // Rounded to cents, halves to the even neighbour.
    static float KurusaYuvarla(float v);
    // "0.00" pattern.
    static std::string IkiOndalik(float v);
    // Shortest general form: 150 for 150.0, 37.5 for 37.5.
    static std::string Sade(float v);

private:
    void Resetle();
    void OdemeYontemiGorunurYap(int no, bool isReset);
    void KrediKartiylaOdemeAyarlari();
    void NakitOdemeAyarlari();
    void OdemeKabul();
    void YanlisTutar();
    eng::Routine KrediPCEkrandaGecikmeliBorcGoster();
    eng::Routine NakitPCEkrandaGecikmeliBorcGoster();
    eng::Routine YanlisTutariGoster();
    void Kaydir(float y);
};

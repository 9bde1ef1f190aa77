// The fields and buttons of UIKontrol that scene data sets and calls.
#include "content/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "game/ui/UIKontrol.h"

// Registered as a struct because YildizPNL is a plain record, not a component; it reaches the
// scene nested in the yildizPNL field of UIKontrol. Inside the record the same key means the panel
// object itself.
REGISTER_STRUCT(YildizPNL, [](auto& f) {
    f.Field("yildizPNL", &YildizPNL::yildizPNL);
    f.Field("yildizPNLBar", &YildizPNL::yildizPNLBar);
    f.Field("yourStarPoint_txt", &YildizPNL::yourStarPoint_txt);
    // Order matters: DegerleriAta writes F * (k + 1) into element k, so the labels have to be
    // listed from the first star to the fifth.
    f.Field("allYildizFullDegeri_txt", &YildizPNL::allYildizFullDegeri_txt);
    // Listed in star order too, since element k lights at (k + 1) fifths of the bar. Icons after
    // the fifth are only ever given the unlit colour.
    f.Field("allYildizGrafik", &YildizPNL::allYildizGrafik);
});

// The strings are separate from the C++ names. Renaming a member leaves its key alone, while
// changing a key breaks the tie to scene data that uses the old one.
REGISTER_COMPONENT(UIKontrol, [](auto& f) {
    f.Field("coin_txt", &UIKontrol::coin_txt);
    f.Field("energi_txt", &UIKontrol::energi_txt);
    f.Field("currentHotelYildiz_txt", &UIKontrol::currentHotelYildiz_txt);
    f.Field("allYildizBar", &UIKontrol::allYildizBar);
    f.Field("paraPrefab", &UIKontrol::paraPrefab);
    f.Field("canvas", &UIKontrol::canvas);
    f.Field("yetersizYildizInfoPNL", &UIKontrol::yetersizYildizInfoPNL);
    f.Field("yildizPNL", &UIKontrol::yildizPNL);
    f.Field("tarih_txt", &UIKontrol::tarih_txt);
    f.Field("nextDay_txt", &UIKontrol::nextDay_txt);
    f.Field("gunSonuPNL", &UIKontrol::gunSonuPNL);
    f.Field("PC_PNL", &UIKontrol::PC_PNL);
    f.Field("pcBTN", &UIKontrol::pcBTN);
    f.Field("incomePNL", &UIKontrol::incomePNL);
    f.Field("incomePNLbaslik_txt", &UIKontrol::incomePNLbaslik_txt);
    f.Method("PCBTN", &UIKontrol::PCBTN);
    f.Method("IncomePNLGizle", &UIKontrol::IncomePNLGizle);
    f.Method("IncomePNLReklamBTN", &UIKontrol::IncomePNLReklamBTN);
    f.Method("SaatliNextDay", &UIKontrol::SaatliNextDay);
    // This field and the OdaSatinAlBTN method below differ only in the case of the first letter:
    // one is the button object, the other its handler.
    f.Field("odaSatinAlBTN", &UIKontrol::odaSatinAlBTN);
    f.Field("odaSatinAlBTNMiktar_txt", &UIKontrol::odaSatinAlBTNMiktar_txt);
    f.Field("odaSatinAlBTNyildiz_txt", &UIKontrol::odaSatinAlBTNyildiz_txt);
    f.Field("openBTN", &UIKontrol::openBTN);
    f.Field("cleanBTN", &UIKontrol::cleanBTN);
    f.Method("YildizPNLBTN", &UIKontrol::YildizPNLBTN);
    f.Method("OdaSatinAlBTN", &UIKontrol::OdaSatinAlBTN);
    f.Method("OpenBTNClick", &UIKontrol::OpenBTNClick);
    // The key and the method differ on purpose of signature: UIKontrol::CleanBTN needs the rubbish
    // object as an argument, whereas CleanBTNTikla takes none and passes on the one remembered in
    // islemdekiCop.
    f.Method("CleanBTN", &UIKontrol::CleanBTNTikla);
    f.Method("YildizPNLKapat", &UIKontrol::YildizPNLKapat);
    f.Method("YetersizYildizInfoGoster", &UIKontrol::YetersizYildizInfoGoster);
    f.Field("yetersizBakiyePNL", &UIKontrol::yetersizBakiyePNL);
    f.Field("yetersizBakiyeMiktar_txt", &UIKontrol::yetersizBakiyeMiktar_txt);
    f.Field("yetersizEnergyPNL", &UIKontrol::yetersizEnergyPNL);
    f.Field("yetersizEnergyMiktar_txt", &UIKontrol::yetersizEnergyMiktar_txt);
    f.Field("cantaPNL", &UIKontrol::cantaPNL);
    f.Field("cantaGrafik", &UIKontrol::cantaGrafik);
    f.Field("kutuPrefab", &UIKontrol::kutuPrefab);
    f.Field("kamyonuBosaltBTN", &UIKontrol::kamyonuBosaltBTN);
    f.Field("kutuyuBosaltBTN", &UIKontrol::kutuyuBosaltBTN);
    // A list whose members are shown and hidden together during placement. The angle button is a
    // field of its own because YerlestirBTNGoster shows it only on request.
    f.Field("yerlestir_and_slider", &UIKontrol::yerlestir_and_slider);
    f.Field("esyaAciBTN", &UIKontrol::esyaAciBTN);
    f.Field("aciSlider", &UIKontrol::aciSlider);
    f.Field("esyayiGeriAlBTN", &UIKontrol::esyayiGeriAlBTN);
    f.Field("tuvaleteYerlestirInfo", &UIKontrol::tuvaleteYerlestirInfo);
    f.Field("esyaUstuYerlestirInfo", &UIKontrol::esyaUstuYerlestirInfo);
    f.Method("KamyonuBosaltBTN", &UIKontrol::KamyonuBosaltBTN);
    f.Method("KutuyuBosaltBTNDown", &UIKontrol::KutuyuBosaltBTNDown);
    f.Method("CantaBTN", &UIKontrol::CantaBTN);
    f.Method("CantayiKapat", &UIKontrol::CantayiKapat);
    f.Method("YerlestirBTN", &UIKontrol::YerlestirBTN);
    f.Method("YerlestirIPTALBTN", &UIKontrol::YerlestirIPTALBTN);
    f.Method("EsyaAciBTN", &UIKontrol::EsyaAciBTN);
    // Receives no value from the slider event and reads aciSlider instead, so a scene that calls
    // this method must also set that field, or the call does nothing.
    f.Method("EsyaAciSlider", &UIKontrol::EsyaAciSlider);
    f.Method("EsyayiGeriAlBTN", &UIKontrol::EsyayiGeriAlBTN);
    f.Method("TuvaleteYerlestirInfokapat", &UIKontrol::TuvaleteYerlestirInfokapat);
    f.Method("YetersizPanelleriKapat", &UIKontrol::YetersizPanelleriKapat);
    f.Method("YetersizBakiyeReklamBTN", &UIKontrol::YetersizBakiyeReklamBTN);
});

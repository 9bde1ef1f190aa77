/*
 * Makes up a random guest: sex first, then a name from the matching list, then the length of stay.
 * Both lists have the same length, so one index range serves either.
 */
#include "game/guests/MUSTERI.h"

#include "engine/random/Random.h"

// Each list must fill all kAdSayisi slots: an empty slot would be a null pointer, which the
// constructor would turn into a std::string.
const std::array<const char*, MUSTERI::kAdSayisi> MUSTERI::kErkekAdlari{
    "Aaron",    "Abel",   "Adam",     "Adrian", "Albert", "Alexander", "Alvin",  "Arthur", "Austin",
    "Axel",     "Benedict", "Benjamin", "Bert", "Boris",  "Brendon",   "Coleman", "Davin", "Dean",
    "Dustin",   "Elvis",  "Felix",    "Frank",  "Hector", "James",     "Jerry",  "Kelvin", "Luke",
    "Merlin",   "Morgan", "Owen",     "Peter",  "Rex",    "Shaw",      "Tylor",  "Victor", "Willy"};

const std::array<const char*, MUSTERI::kAdSayisi> MUSTERI::kKadinAdlari{
    "Cameron", "Sarah",  "Jasmin", "Alexandra", "Ellie",   "Leila",   "Nathalie", "Mary",  "Nicole",
    "Elina",   "Juno",   "Sahra",  "Angelina",  "Carol",   "Claire",  "Daisy",    "Diana", "Emma",
    "Elena",   "Grace",  "Hannah", "Lucia",     "Megan",   "Nora",    "Terra",    "Alice", "April",
    "Amy",     "Agatha", "Beatrix", "Camelia",  "Clara",   "Casey",   "Daisy",    "Emilia", "Hazel"};

MUSTERI::MUSTERI(bool isTutorial) {
    for (size_t i = 0; i < kAdSayisi; ++i) {
        allMusteriManAdi[i] = kErkekAdlari[i];
        allMusteriWomenAdi[i] = kKadinAdlari[i];
    }
    cinsiyet = eng::Random::Range(0, 2);
    const auto& liste = cinsiyet == 1 ? allMusteriWomenAdi : allMusteriManAdi;
    // The upper bound of Range is exclusive, so the index stays within 0..35.
    adi = liste[eng::Random::Range(0, static_cast<int>(kAdSayisi))];
    // Range(1, 3) gives 1 or 2.
    kalacagiGunSayisi = isTutorial ? 1 : eng::Random::Range(1, 3);
}

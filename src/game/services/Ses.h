#pragma once
#include "engine/storage/Prefs.h"

// The game's sounds. The clips and their sources arrive with the sound settings; until then the
// calls are silent.
class Ses {
public:
    static void KapiSesi() {}
    static void YerlestirmeSesi() {}
    // Game sound is on unless "sesAcikMi" reads "false".
    static bool sesAcikMi() { return eng::Prefs::GetString("sesAcikMi", "true") != "false"; }
};

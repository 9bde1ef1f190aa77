#pragma once
// Stand-in for the boot and settings service until it lands: the "a panel is open" flag the panels
// share, and whether game sound is on ("sesAcikMi" in the preferences, on unless it reads "false").
#include "engine/storage/Prefs.h"

struct GameManager {
    static inline bool isPanelAcik = false;
};

struct Ses {
    static bool sesAcikMi() { return eng::Prefs::GetString("sesAcikMi", "true") != "false"; }
};

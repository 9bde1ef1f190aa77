#pragma once
// Stand-in for the boot and settings service until it lands: the "a panel is open" flag the panels
// share.
struct GameManager {
    static inline bool isPanelAcik = false;
};

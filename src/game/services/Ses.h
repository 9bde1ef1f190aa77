#pragma once

// The game's sounds. The clips and their sources arrive with the sound settings; until then the
// calls are silent.
class Ses {
public:
    static void KapiSesi() {}
};

// Start-up steps whose behaviour arrives with the features that own them (queued orders, the
// staircase notice). They exist now so the start-up runs in its final order.
#include "game/state/DataController.h"

void DataController::KayitliTumSiparisEsyalariniVer() {}

void DataController::MerdivenKontrolEt() {}

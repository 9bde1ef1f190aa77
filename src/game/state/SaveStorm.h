#pragma once
// Developer setting "dev-save-storm" = N: from the start of the game scene, every frame makes N changes
// of coins, of one room's record and of a preference, each saved at once. The crash-safety test kills the
// game in the middle of this and checks every file; nothing else uses it.
namespace eng {
class Component;
}

namespace SaveStorm {
inline constexpr const char* kSetting = "dev-save-storm";
// Starts the storm on `owner` (the DataController) when the setting asks for it.
void StartIfAsked(eng::Component& owner);
}  // namespace SaveStorm

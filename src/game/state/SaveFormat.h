#pragma once
// Save-file text of ODA and PlayerData: one compact JSON object, keys in declaration order.
// Decoding starts from the constructor defaults; present keys overwrite, unknown keys are ignored,
// and any syntax or type fault rejects the whole file (the error says where).
#include <optional>
#include <string>
#include <string_view>

#include "game/state/Records.h"

std::string EncodeOda(const ODA& oda);
std::string EncodePlayer(const PlayerData& player);
// Appends to `out` (saves reuse one buffer).
void EncodeOdaTo(std::string& out, const ODA& oda);
void EncodePlayerTo(std::string& out, const PlayerData& player);

std::optional<ODA> DecodeOda(std::string_view text, std::string* error = nullptr);
std::optional<PlayerData> DecodePlayer(std::string_view text, std::string* error = nullptr);

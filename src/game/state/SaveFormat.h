#pragma once
// Save-file text of ODA and PlayerData: one compact JSON object, keys in declaration order.
// Decoding starts from the constructor defaults; present keys overwrite, unknown keys are ignored,
// and any syntax or type fault rejects the whole file (the error says where).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/state/Records.h"

std::string EncodeOda(const ODA& oda);
std::string EncodePlayer(const PlayerData& player);
// Appends to `out` (saves reuse one buffer).
void EncodeOdaTo(std::string& out, const ODA& oda);
void EncodePlayerTo(std::string& out, const PlayerData& player);

std::optional<ODA> DecodeOda(std::string_view text, std::string* error = nullptr);
std::optional<PlayerData> DecodePlayer(std::string_view text, std::string* error = nullptr);

// Records that parse but contradict themselves are mended at load, conservatively. Each returns what it
// changed, one short phrase per repair (empty: the record was consistent):
// - room: the four furniture lists are cut to the shortest (entry i of each is the same piece, so only
//   entries present in all four are whole); exactly one state stays by the precedence
//   odaKirli > odaDolu > odaBos > odaKilitli, and a room in none is locked;
// - player: negative coins or energy become 0.
std::vector<std::string> RepairOda(ODA& oda);
std::vector<std::string> RepairPlayer(PlayerData& player);

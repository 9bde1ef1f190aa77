#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace eng::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point at `pos` and advances `pos` past it. Malformed bytes (bad lead byte, truncated
// or overlong sequence, surrogate, beyond U+10FFFF) yield U+FFFD and consume exactly one byte.
char32_t Next(std::string_view s, size_t& pos);
void Append(std::string& out, char32_t cp);
// Number of code points (malformed bytes count one each).
size_t Length(std::string_view s);
// Byte offset of the code point with index `index` (s.size() when past the end).
size_t OffsetOf(std::string_view s, size_t index);
// Re-encodes `s` with every malformed byte replaced by U+FFFD.
std::string Sanitize(std::string_view s);

}  // namespace eng::utf8

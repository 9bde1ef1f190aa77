#pragma once
#include <string_view>

#include "content/Json.h"

namespace content {

// Parses a data file into `out` several times faster than Json::parse (its lexer reads a character at
// a time through several layers; start-up parses about 1.6 MB). It takes only what it is sure to read
// exactly as Json::parse would, giving the same tree; for anything else (any error, a byte-order mark,
// duplicate keys, a number out of range, very deep nesting) it returns false without touching `out`,
// and the caller parses with Json::parse, which gives the tree or the usual error message.
bool ParseJsonFast(std::string_view text, Json& out);

// ParseJsonFast, else Json::parse (which throws Json::exception on a bad document).
Json ParseJson(std::string_view text);

}  // namespace content

#pragma once
#include <nlohmann/json.hpp>

namespace content {

// Data documents keep their key order, so fields apply in the order the file gives them (a slider's
// range before its value, a mesh before its blend weights).
using Json = nlohmann::ordered_json;

}  // namespace content

#pragma once
#include <json/json.h>

#include <string>

namespace ZuliHost {

// Nesting deeper than this is refused like malformed JSON, well before the
// JSON library's own limit, which ends the program with an exception.
constexpr int kMaxJsonDepth = 64;

// Every JSON document the platform reads goes through here. False with a
// one-line `why` when the text is not JSON or is nested too deep.
bool ParseJsonText(const std::string& text, Json::Value& out, std::string& why);

// What a JSON text cut short still holds: its longest beginning that ends
// after a whole value and closes into JSON. A number or word at the very end
// may itself be cut ("50" of "500"), so it counts only when followed by
// white space. False when no beginning closes.
bool ParseJsonBeginning(const std::string& text, Json::Value& out);

}  // namespace ZuliHost

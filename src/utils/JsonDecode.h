#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

// Decoding of JSON that comes from a server, without throwing: the value, or one short line of
// what was wrong and where ("not JSON at byte 12"). Nesting deeper than maxDepth is refused
// before the text is parsed, so no later walk over the value can run out of stack.
struct JsonDecoded {
    std::optional<nlohmann::json> value;
    std::string error;  // set when value is empty
};

inline constexpr int kJsonMaxDepth = 64;

JsonDecoded decodeJson(std::string_view text, int maxDepth = kJsonMaxDepth);

// A server value as it may appear in a log line: a number as written, a text as a short quoted
// prefix, anything else by its kind ("object", "array", ...). Never the whole value.
std::string jsonForLog(const nlohmann::json& v);

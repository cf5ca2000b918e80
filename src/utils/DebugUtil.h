#pragma once
#include <string_view>

// The switchable debug print; nothing in the system turns it on.
namespace DebugUtil {
inline bool isDebugMode = false;
void debugPrint(std::string_view text);
}  // namespace DebugUtil

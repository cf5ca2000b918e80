#pragma once
#include <functional>

// The one way the login ends the process (every exit box goes through it).
namespace ExitService {
void exitApp(int status);
// Where exits go; the default ends the process. Returns the earlier sink.
std::function<void(int)> setSink(std::function<void(int)> sink);
}  // namespace ExitService

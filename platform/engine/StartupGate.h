#pragma once
#include <chrono>
#include <functional>

namespace yr {

// Work that can wait for the first frame (opening the network library and its thirty-odd
// libraries) holds until the frame is on screen, so it does not compete with it for the loader
// and the address space. Open unless a host closed it; the desktop host closes it before its
// entry runs and opens it once the first frame is shown and the loop goes on.
namespace StartupGate {

void close();
void open();
bool isOpen();
// Returns true once the gate is open, false when `limit` passed first or `cancelled()` became
// true (whoever sets what it reads calls wake()).
bool waitOpen(std::chrono::milliseconds limit, const std::function<bool()>& cancelled);
void wake();

}  // namespace StartupGate

}  // namespace yr

#pragma once
#include "platform/engine/Node.h"

namespace app {

// The platform's own start scene, shown until the system's entry is wired in: a sprite, a
// Chinese label and a second styled label.
yr::Node::Ptr makeStartScene();

}  // namespace app

/*
 * Builds the one shared instance on the first getInstance call.
 */
#include "platform/engine/Configuration.h"

namespace yr {

Configuration& Configuration::getInstance() {
    static Configuration c;
    return c;
}

}  // namespace yr

/*
 * Writes text to the engine log only while isDebugMode is set.
 */
#include "src/utils/DebugUtil.h"

#include "platform/engine/Log.h"

void DebugUtil::debugPrint(std::string_view text) {
    if (isDebugMode) yr::log(text);
}

/*
 * Holds the tip to be shown and announces it through the event system, and turns colour kinds into
 * colours for plain or rich labels. The record stays here after the event, for the tips layer to
 * read through getCurrentTips.
 */
#include "src/object/tips/TipsManager.h"

#include "platform/engine/Log.h"
#include "src/config/ConfigMgr.h"
#include "src/config/FontConfig.h"
#include "src/gameevent/EventSystem.h"
#include "src/gameevent/GameEvent.h"

namespace {
const char* colorNameOf(int kind) {
    switch (kind) {
        case 0:
            return "ColorWhite2";
        case 1:
            return "ColorRed2";
        case 2:
            return "ColorGreen2";
        case 3:
            return "ColorYellow1";
        default:
            return nullptr;
    }
}
}  // namespace

void TipsManager::insertTips(const std::optional<TipsRecord>& record) {
    if (!record) {
        yr::log("ArgError:TipsManager:insertTips");
        return;
    }
    // Stored before Fire, since the handler in SystemTips reads the record from here; the event
    // carries only the kind.
    tips = record;
    if (!GlobalEventSystem) {
        yr::log("TipsManager:insertTips: no event system, the tip is not shown");
        return;
    }
    GlobalEventSystem->Fire(std::string(GameEvent::EventTipsInsert),
                            {record->type ? yr::Value(*record->type) : yr::Value()});
}

// Leaves the current tip and the marquee values as they are.
void TipsManager::clear() {
    tipsList.clear();
    tipCount = 0;
    showFlag = true;
}

void TipsManager::insertUnShowTipsList(const std::optional<std::string>& text) {
    if (!text) {
        yr::log("ArgError:TipsManager:insertUnShowTipsList");
        return;
    }
    tipsList.push_back(*text);
}

std::optional<yr::Color3B> TipsManager::getFontColorByType(int kind) const {
    const char* name = colorNameOf(kind);
    if (!name) return std::nullopt;
    return FCOLOR(name);
}

std::optional<std::string> TipsManager::getFontColorByTypeForRichLabel(int kind) const {
    const char* name = colorNameOf(kind);
    if (!name) return std::nullopt;
    auto it = Config::FontColor.find(name);
    // A known kind can still give nullopt, when the colour table has no entry of that name.
    if (it == Config::FontColor.end()) return std::nullopt;
    return it->second;
}

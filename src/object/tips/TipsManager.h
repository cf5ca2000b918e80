#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Geometry.h"

// A segment of a system tip: its text and six hex digits of colour (no "#").
struct TipWord {
    std::string word;
    std::string color;
};

// One tip as the UI manager builds it and the tips layer reads it.
struct TipsRecord {
    std::optional<int> type;  // an E_TipsType value, or none
    std::vector<TipWord> msg;
    float fontsize = 18;
    float duration = 2;
    yr::Size viewsize{0, 20};
};

// Keeps the current tip and announces it (EventTipsInsert); also the unshown list, the show flag
// and the marquee message of the game proper.
class TipsManager {
  public:
    TipsManager() = default;

    void insertTips(const std::optional<TipsRecord>& record);
    const std::optional<TipsRecord>& getCurrentTips() const { return tips; }
    void removeTips() { tips.reset(); }
    void clear();
    void setTipsShowFlag(bool flag) { showFlag = flag; }
    bool getTipsShowFlag() const { return showFlag; }
    void insertUnShowTipsList(const std::optional<std::string>& text);
    const std::vector<std::string>& getUnShowTipsList() const { return tipsList; }
    void cleanUnShowTipsList() { tipsList.clear(); }
    std::optional<yr::Color3B> getFontColorByType(int kind) const;
    std::optional<std::string> getFontColorByTypeForRichLabel(int kind) const;
    void setSystemMarqueeMessage(std::optional<std::string> msg) { systemMarquee = std::move(msg); }
    const std::optional<std::string>& getSystemMarqueeMessage() const { return systemMarquee; }
    void setSystemMarqueeFontColor(std::optional<yr::Color3B> c) { fontColor = c; }
    std::optional<yr::Color3B> getSystemMarqueeFontColor() const { return fontColor; }
    int getTipCount() const { return tipCount; }

  private:
    std::optional<TipsRecord> tips;
    std::vector<std::string> tipsList;
    int tipCount = 0;
    bool showFlag = true;
    std::optional<std::string> systemMarquee;
    std::optional<yr::Color3B> fontColor;
};

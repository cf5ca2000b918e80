// The module batches of the enter-game sequence: the main game's modules by tick.
#include "src/actionEvent/LoginActionHandler.h"

namespace {
std::vector<std::string> prefixed(const char* prefix, std::initializer_list<const char*> names,
                                  const char* suffix = "") {
    std::vector<std::string> out;
    for (const char* n : names) out.push_back(std::string(prefix) + n + suffix);
    return out;
}
std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
}  // namespace

const std::vector<std::pair<int, std::vector<std::string>>>& LoginActionHandler::moduleBatches() {
    static const std::vector<std::pair<int, std::vector<std::string>>> batches = {
        {1,
         {"game.base.class", "game.action.ActionPlayerMgr", "game.debug.DebugUtil", "game.notice.NoticeMgr",
          "game.notice.NoticeObject", "game.notice.NoticeView", "game.activity.ActivityMgr",
          "game.activity.ActivityDelegate", "game.setting.SettingMgr", "game.calendar.CalendarMgr",
          "game.config.ColorConfig", "game.config.ImageConfig", "game.fortune.FortuneWayMgr", "game.util.gUtils"}},
        {2, join({"game.world.GameWorld"},
                 prefixed("game.net.",
                          {"World", "Entity", "Bag", "Warehouse", "Mount", "Skill", "WorldBoss", "Quest", "Equip",
                           "Mall", "Debug", "Chat", "Peerage", "Wing", "Mail", "Dungeon", "Forge"},
                          "ActionHandler"))},
        {3, prefixed("game.net.",
                     {"Npc", "Buff", "Guild", "HeroState", "Vip", "SignIn", "Award", "Activity", "LevelAward",
                      "RankList", "LimitRank", "Castle", "Arena", "Mining", "MonsterInvasion", "ResDownload",
                      "Auction", "GuildMall", "ExtraActivity"},
                     "ActionHandler")},
        {4, prefixed("game.ui.",
                     {"MainUI", "Bag", "Skill", "WorldBoss", "ResDownload", "Chat", "Mall", "Guild", "Debug", "Forge",
                      "Mount", "HeroState", "Npc", "SmallMap", "Wing", "Setting", "Achievement", "Warehouse"},
                     "EventHandler")},
        {6, join(prefixed("game.ui.",
                          {"PlayerInteract", "TeamInvite", "TeamHead", "GuildInvite", "SignIn", "Ranking", "Award",
                           "RichList", "LevelAward", "VipLucky", "Fund", "Auction", "ActivityManage", "Arena",
                           "Guide", "MonsterInvasion", "Pay", "BecomeStronger"},
                          "EventHandler"),
                 prefixed("game.net.", {"Team", "Fund"}, "ActionHandler"))},
        {8, join(prefixed("game.ui.", {"WorldBossActivity", "FortuneWay", "Tower", "DarkDoor"}, "EventHandler"),
                 prefixed("game.net.",
                          {"WorldBossActivity", "FortuneWay", "Vitality", "Tower", "DevilArrival", "ChestGrab",
                           "DevilArea", "DarkDoor", "GroupBuy"},
                          "ActionHandler"))},
        {9, join(prefixed("game.ui.", {"Quest", "MainView", "Shop", "Buff", "Vip"}, "EventHandler"),
                 prefixed("game.net.",
                          {"LimitConsumeRank", "LimitVipLuck", "GroupBuyList", "NetManager", "LimitPayGift",
                           "LimitFirstPayGift", "ActivityA", "ActivityB"},
                          "ActionHandler"))},
        {10, prefixed("game.ui.",
                      {"WorldBossActivityView", "Guide", "Recharge", "BossTemple", "MultiExp", "MailView", "RoleView",
                       "TalismanView", "DungeonView", "RichListView", "Talisman", "Achievement", "GuildDungeonView",
                       "NearbyPlayers", "SubPackageLoad", "ActivityC", "ActivityD"},
                      "EventHandler")},
    };
    return batches;
}

#pragma once
#include "src/object/manager/LoginUi.h"

// The calls of the developer test tools into the main game: glue functions on the LoginGlue
// table (installed with the login's glue), reached through MainGameCalls like the login's own.
namespace TestGameOp {
inline constexpr const char* ensureWorld = "testEnsureWorld";  // a world with its map configuration
// hero id: settings of another character reset, hang-up configuration reset, the fight-target,
// hang-up configuration and pick-up managers made
inline constexpr const char* offlineSettings = "testOfflineSettings";
inline constexpr const char* heroDie = "testHeroDie";
// the quest list, the discount sale list and the receivable pay-activity rewards
inline constexpr const char* requestOfflineLists = "testRequestOfflineLists";
inline constexpr const char* requestQuestList = "testRequestQuestList";
// kind ("player"/"monster"), id, level, refId, props (flat list), x, y, model id, scale
inline constexpr const char* createEntity = "testCreateEntity";
inline constexpr const char* applyMofadun = "testApplyMofadun";                // entity id
inline constexpr const char* setEntityShown = "testSetEntityShown";            // id, bool
inline constexpr const char* setEntityTitleShown = "testSetEntityTitleShown";  // id, bool
inline constexpr const char* heroState = "testHeroState";  // -> id, x, y, direction, professionId
inline constexpr const char* heroShowModel = "testHeroShowModel";  // model id (dismounts first)
inline constexpr const char* skillRows = "testSkillRows";          // -> {{refId, icon, name}, ...}
inline constexpr const char* showSkillAnimate = "testShowSkillAnimate";  // the skill use table
inline constexpr const char* equipRows = "testEquipRows";  // -> {{refId, level, area, gender}, ...}
inline constexpr const char* wingRows = "testWingRows";    // -> {{refId, level}, ...}
inline constexpr const char* modelViewSet = "testModelViewSet";  // part, refId, gender -> caption
inline constexpr const char* modelExists = "testModelExists";    // model id -> true
inline constexpr const char* startUITest = "testStartUITest";    // view key, number
}  // namespace TestGameOp

namespace TestGlue {
// The main game calls with the test tools' glue installed.
MainGameCalls& game();
}  // namespace TestGlue

namespace TestGlue {
// The main game's module of what the test tools use (skills, equipment, wings, the model view).
inline constexpr const char* kDataModule = "game.test.TestWorld";
// Loads that module (once per run; a main game without it gives nothing).
void loadData();
}  // namespace TestGlue

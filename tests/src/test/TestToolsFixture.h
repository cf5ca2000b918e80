/*
 * Gives the tests of the test tools a main game that records instead of playing, and wires it, a
 * win32 config and the data folder into the global objects the tools ask. SetUp installs these
 * once the UI scene is up, and TearDown takes them out in the reverse order.
 */
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/FileUtils.h"
#include "platform/native/YRGameConfig.h"
#include "src/gameevent/GameEvent.h"
#include "src/object/manager/LoginUi.h"
#include "src/test/TestEntry.h"
#include "tests/src/TestDir.h"
#include "tests/src/ui/UITestScene.h"

// The test tools on the UI roots with the manual clock, a storage folder of their own, the
// shipped offline data, and a main game that records every call (op and its plain arguments)
// and answers from a table.
struct RecordingGame : MainGameCalls {
    std::vector<std::string> calls;
    // Holds the full values behind the shortened lines. It matches calls index for index as long
    // as nothing else pushes to calls, which the event handlers of the entry tests do.
    std::vector<yr::ValueList> args;
    std::map<std::string, std::function<std::optional<yr::ValueList>(const yr::ValueList&)>>
        answers;
    std::optional<yr::ValueList> call(const std::string& op, const yr::ValueList& a) override {
        std::string line = op;
        for (const auto& v : a)
            line += " " + (v.isList()    ? "<list " + std::to_string(v.asList().size()) + ">"
                           : v.isTable() ? std::string("<table>")
                                         : v.toString());
        // Recorded before the answer is looked up, so a call without an answer, which returns
        // nullopt, still shows.
        calls.push_back(line);
        args.push_back(a);
        auto it = answers.find(op);
        if (it == answers.end()) return std::nullopt;
        return it->second(a);
    }
    // Matches op alone or followed by a space, which keeps out a longer op with the same
    // beginning.
    std::vector<std::string> named(const std::string& op) const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c == op || c.rfind(op + " ", 0) == 0) out.push_back(c);
        return out;
    }
};

class TestToolsFixture : public UITestScene {
  protected:
    void SetUp() override {
        UITestScene::SetUp();
        static bool sourceAssets = false;
        if (!sourceAssets) {
            yr::FileUtils::getInstance().addSearchPath(std::string(LOGIN_SOURCE_DIR) + "/assets");
            sourceAssets = true;
        }
        GameEvent::reset();
        GameConfigData data;
        data.platform = "win32";
        data.testMarkers = true;
        data.dataDir = dir.path.string();
        YRGameConfig::getInstance()->setData(data);
        // This is a plain pointer to a member, so TearDown has to clear it before the fixture is
        // destroyed.
        MainGameCalls::set(&game);
    }
    void TearDown() override {
        MainGameCalls::set(nullptr);
        YRGameConfig::getInstance()->setData({});
        GameEvent::reset();
        UITestScene::TearDown();
    }
    TestDir dir;
    RecordingGame game;
};

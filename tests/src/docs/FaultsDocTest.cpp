// docs/faults.md against the fault matrix of the e2e tests: one row per matrix row, in order,
// with its switches, screen, text, buttons and way on, and a thumbnail of its end screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "src/config/LoginWords.h"
#include "tests/e2e/FaultMatrix.h"
#include "tests/src/docs/DocTables.h"

namespace {

const std::vector<std::string> kColumns = {"fault", "switches", "player",  "screen", "ends",
                                           "text",  "buttons",  "goes on", "then",   "end screen"};

// An expected text as the doc shows it: the key in backticks, a login text quoted after it.
std::string textCell(const std::string& t) {
    if (t.empty()) return "";
    if (t == "empty") return "(empty)";
    bool id = t.size() > 1 && std::all_of(t.begin() + 1, t.end(), ::isdigit);
    if (id && t[0] == 'w')
        return "`" + t + "` \"" + std::string(Config::word(std::stoi(t.substr(1)))) + "\"";
    if (id && t[0] == 'g') return "`" + t + "` (the main game's text)";
    return "\"" + t + "\"";
}

std::string switchesCell(const faults::Row& r) {
    std::string out;
    for (const auto& s : r.switches) out += (out.empty() ? "" : " ") + s;
    if (r.setup != faults::Setup::None)
        out += std::string(out.empty() ? "" : " ") + "(" + faults::setupWords(r.setup) + ")";
    if (std::string(r.platform) != "win32") out += " (" + std::string(r.platform) + " build)";
    if (r.httpTimeout) out += " (client HTTP timeout " + std::to_string(r.httpTimeout) + " s)";
    return out.empty() ? "" : "`" + out + "`";
}

// The doc's row for a matrix row.
std::vector<std::string> rendered(const faults::Row& r) {
    std::string player = faults::walkWords(r.walk);
    if (r.inPlay != faults::InPlay::None)
        player += ", " + std::string(faults::inPlayWords(r.inPlay));
    return {"`" + std::string(r.key) + "` " + r.fault,
            switchesCell(r),
            player,
            "`" + std::string(r.screen) + "`",
            r.ends,
            textCell(r.text),
            r.buttons,
            faults::goOnWords(r.goOn),
            "`" + std::string(r.next) + "`",
            "![" + std::string(r.key) + "](faults/" + r.key + ".png)"};
}

std::string line(const std::vector<std::string>& cells) {
    std::string out = "|";
    for (const auto& c : cells) out += " " + c + " |";
    return out;
}

TEST(FaultsDoc, EveryMatrixRowIsInTheDocWithItsThumbnail) {
    auto table = doc::table(doc::read("faults.md"), kColumns);
    ASSERT_TRUE(table) << "docs/faults.md has no table with the columns of the matrix";
    const auto& rows = faults::matrix();
    EXPECT_EQ(table->rows.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        auto want = rendered(rows[i]);
        SCOPED_TRACE(rows[i].key);
        if (i >= table->rows.size()) {
            ADD_FAILURE() << "missing row:\n" << line(want);
            continue;
        }
        EXPECT_EQ(line(table->rows[i]), line(want));
        EXPECT_TRUE(std::filesystem::exists(std::string(LOGIN_SOURCE_DIR) + "/docs/faults/" +
                                            rows[i].key + ".png"))
            << "no thumbnail; run scripts/fault-thumbnails.sh after the e2e matrix";
    }
}

}  // namespace

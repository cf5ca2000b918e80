// The role-name files (surnames, male and female given names) and the forbidden-word file, read
// through the file search paths by the data lists, then used as role creation uses them: each
// drawn name is checked against the keywords. Input: the four files' texts cut at NUL bytes
// (keywords, surnames, male, female). Checks: no crash; the keyword list holds no empty entry;
// a name that holds a keyword is never accepted; the verdict's text id is a known one.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzFiles.h"
#include "fuzz/FuzzWorld.h"
#include "platform/engine/FileUtils.h"
#include "src/data/KeywordFilter.h"
#include "src/data/userName/UserNameData.h"
#include "src/ui/login/CreateNewRoleView/RoleNameCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using fuzzworld::check;
    auto& scratch = fuzzfiles::Scratch::get();
    static bool paths = (yr::setLogToStderr(false),
                         yr::FileUtils::getInstance().setSearchPaths({scratch.dir() + "/"}), true);
    (void)paths;
    auto texts = fuzzworld::parts(data, size, 4);
    texts.resize(4);
    GameData::DataList* lists[] = {&GameData::Keyword(), &GameData::familyName(),
                                   &GameData::maleName(), &GameData::femaleName()};
    for (size_t i = 0; i < 4; ++i) {
        scratch.write(lists[i]->file(), texts[i]);
        lists[i]->release();
    }
    const auto& keywords = GameData::Keyword().require();
    for (const auto& k : keywords) check(!k.empty());
    const auto& surnames = GameData::familyName().require();
    size_t draws = 0;
    for (const auto* given : {&GameData::maleName().require(), &GameData::femaleName().require()})
        for (const auto& s : surnames)
            for (const auto& g : *given) {
                if (++draws > 256) break;
                std::string name = s + g;
                RoleNameVerdict v = checkRoleName(name, keywords);
                if (isKeyWord(name, keywords)) check(v.kind != RoleNameVerdict::Accepted);
                check(v.kind == RoleNameVerdict::Accepted ? v.word == 0 : v.word != 0);
                (void)roleNameLength(name);
            }
    return 0;
}

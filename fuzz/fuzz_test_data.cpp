// needs: src/test/TestData.cpp
// The offline test data (test/TestData.json), loaded from the storage folder as the offline login
// loads it, then one table written back as the developer tools write it. Checks: no crash;
// loaded data writes to a text that parses to the same data; a table written back keeps the
// other tables and reads back whole.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzFiles.h"
#include "fuzz/FuzzWorld.h"
#include "src/test/TestData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using fuzzworld::check;
    static bool quiet = (yr::setLogToStderr(false), true);
    (void)quiet;
    auto& scratch = fuzzfiles::Scratch::get();
    scratch.write(TestData::kFile, data, size);
    auto loaded = TestData::load(scratch.dir() + "/");
    if (!loaded) return 0;
    TestData::Parsed again = TestData::parse(TestData::toText(*loaded, "now"));
    check(again.data && again.data->heroId == loaded->heroId);
    for (const char* name : TestData::kTables)
        check(again.data->table(name) == loaded->table(name));
    PropertyTable hero = loaded->table(TestData::kTables[0]);
    check(TestData::writeTable(scratch.dir() + "/", loaded->heroId + "2", hero, "testData2"));
    auto written = TestData::load(scratch.dir() + "/");
    check(written && written->table("testData2") == hero &&
          written->table("testData1") == loaded->table("testData1"));
    return 0;
}

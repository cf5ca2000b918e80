#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "src/utils/PropertyTable.h"

// The offline test data: the canned hero's id and five hero property tables with the same 52
// keys, the hero (const_testHeroPD) and the four dressed players (testData1 to testData4). It is
// JSON, read as data (never run): the developer's copy "test/TestData.json" in the storage
// folder when there is one, else the shipped one found through the file search paths.
namespace TestData {

inline constexpr const char* kFile = "test/TestData.json";
inline constexpr const char* kHeroIdKey = "const_testHeroId";
inline constexpr std::array<const char*, 5> kTables = {"const_testHeroPD", "testData1", "testData2",
                                                       "testData3", "testData4"};
// The keys of every table, in their stored order.
extern const std::array<const char*, 52> kKeys;

struct Data {
    std::string heroId;
    std::map<std::string, PropertyTable, std::less<>> tables;  // by table name, all five

    const PropertyTable& table(std::string_view name) const;
};

struct Parsed {
    std::optional<Data> data;
    std::string error;
};
// A whole file's text: an object with the hero id (text) and the five tables, each an object
// of exactly the 52 keys with whole numbers or texts.
Parsed parse(std::string_view text);

// The file's text for the data, keys in their stored order.
std::string toText(const Data& data, const std::string& stamp);

// The data the offline login uses (developer copy first, then the shipped file); nothing (with
// a log line) when neither reads.
std::optional<Data> load(const std::string& storageFolder);

// Writes one table (named as one of kTables) with the hero id into the developer copy under
// `storageFolder`, keeping the other tables (from the copy, else the shipped file). Only the 52
// keys are written; a missing key takes its default (0, or "" for the text keys). The file is
// replaced atomically. False, with a log line, when nothing was written.
bool writeTable(const std::string& storageFolder, const std::string& heroId,
                const PropertyTable& props, const std::string& tableName);

}  // namespace TestData

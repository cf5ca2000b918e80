/*
 * Converts the offline test data between JSON text and property tables, and keeps a developer's
 * copy on disk. Reading is strict: parse and readTable refuse a whole file for one wrong key or
 * type. Writing is lenient: tableJson fills gaps with defaults, so what toText produces has the
 * shape that parse accepts. load picks the file to read, and writeTable reads the existing tables,
 * swaps in one of them and replaces the file through a temporary one.
 */
#include "src/test/TestData.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/FileUtils.h"
#include "platform/engine/Log.h"
#include "src/utils/JsonDecode.h"

namespace TestData {

// The order here is the order in the written file and in the lists TestEntry sends to the game. A
// changed key set also needs the array size and the message in readTable changed, and files with
// the old set are then refused.
const std::array<const char*, 52> kKeys = {
    "professionId", "healHP",        "PDodgePer",    "minTao",
    "sceneRefId",   "positionX",     "positionY",    "maxMDef",
    "wingModleId",  "lastLoginTime", "level",        "MDodgePer",
    "minMDef",      "gender",        "MDodge",       "minPDef",
    "name",         "weaponModleId", "crit",         "merit",
    "maxMP",        "fortune",       "exp",          "maxPAtk",
    "minPAtk",      "MImmunityPer",  "PImmunityPer", "mountModleId",
    "gold",         "atkSpeed",      "hit",          "critInjure",
    "maxTao",       "maxPDef",       "PDodge",       "ignorePDef",
    "maxHP",        "moveSpeed",     "maxMAtk",      "dodge",
    "minMAtk",      "unbindedGold",  "MP",           "HP",
    "bindedGold",   "ignoreMDef",    "armorModleId", "healMP",
    "pkValue",      "knight",        "unionName",    "vipType",
};

namespace {

// Decides the type of a key for both reading and writing; a key not named here is a whole number.
bool isTextKey(std::string_view key) {
    return key == "sceneRefId" || key == "name" || key == "unionName";
}

// Static, so that Data::table can return a reference that stays valid.
const PropertyTable& emptyTable() {
    static const PropertyTable t;
    return t;
}

// Returns the reason for a refusal, or nothing on success. The size check together with the lookup
// of each key rules out foreign keys as well as missing ones. On failure `out` may be partly
// filled, so the caller has to drop it.
std::optional<std::string> readTable(const nlohmann::json& j, PropertyTable& out) {
    if (!j.is_object()) return "not an object";
    if (j.size() != kKeys.size()) return "has " + std::to_string(j.size()) + " keys, not 52";
    for (const char* key : kKeys) {
        auto it = j.find(key);
        if (it == j.end()) return std::string("lacks ") + key;
        if (isTextKey(key)) {
            if (!it->is_string()) return std::string(key) + " is not a text";
            out[key] = yr::Value(it->get<std::string>());
        } else if (it->is_number_integer()) {
            out[key] = yr::Value(it->get<long long>());
        } else {
            // A literal such as 3.0 is parsed as a floating point number and ends here too.
            return std::string(key) + " is not a whole number";
        }
    }
    return std::nullopt;
}

// Writes each of the stored keys whatever `props` holds, and leaves out keys that are not stored
// ones. A missing or nil text becomes "", and a number key without a usable number becomes 0.
nlohmann::ordered_json tableJson(const PropertyTable& props) {
    nlohmann::ordered_json t = nlohmann::ordered_json::object();
    for (const char* key : kKeys) {
        auto it = props.find(key);
        const yr::Value* v = it == props.end() ? nullptr : &it->second;
        if (isTextKey(key)) {
            t[key] = v && !v->isNil() ? v->toString() : std::string();
        } else if (v && v->isInt()) {
            t[key] = v->asInt();
        } else if (v && v->isReal() && std::isfinite(v->asReal())) {
            // Rounds halves away from zero, so 2.5 is stored as 3. Infinity and NaN are kept out
            // by the test above, as llround has no defined result for them.
            t[key] = static_cast<long long>(std::llround(v->asReal()));
        } else {
            t[key] = 0;
        }
    }
    return t;
}

std::string developerCopy(const std::string& folder) {
    return (std::filesystem::path(folder) / kFile).string();
}

// An empty file gives an empty text, not nothing; nothing means that the file could not be opened.
std::optional<std::string> readDisk(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

const PropertyTable& Data::table(std::string_view name) const {
    auto it = tables.find(name);
    return it == tables.end() ? emptyTable() : it->second;
}

// Sets either data or error. The tables are collected in a local Data that is moved out at the
// end, so a refused file never hands over half its tables. Other top-level keys, such as the two
// notes toText writes, are ignored.
Parsed parse(std::string_view text) {
    Parsed out;
    JsonDecoded doc = decodeJson(text);
    if (!doc.value) {
        out.error = doc.error;
        return out;
    }
    const nlohmann::json& j = *doc.value;
    if (!j.is_object()) {
        out.error = "not an object";
        return out;
    }
    auto id = j.find(kHeroIdKey);
    if (id == j.end() || !id->is_string()) {
        out.error = std::string(kHeroIdKey) + " is not a text";
        return out;
    }
    Data d;
    d.heroId = id->get<std::string>();
    for (const char* name : kTables) {
        auto t = j.find(name);
        if (t == j.end()) {
            out.error = std::string("no table ") + name;
            return out;
        }
        // The table's name goes in front of the reason, as in "testData2: lacks gold".
        if (auto err = readTable(*t, d.tables[name])) {
            out.error = std::string(name) + ": " + *err;
            return out;
        }
    }
    out.data = std::move(d);
    return out;
}

// The ordered JSON type keeps the insertion order, which the plain one would sort by name. Bytes
// that are not valid UTF-8 are replaced, where the default handling would throw.
std::string toText(const Data& data, const std::string& stamp) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["generated"] = "Auto generate at " + stamp;
    j["comment"] = "save hero info for offLine test";
    j[kHeroIdKey] = data.heroId;
    for (const char* name : kTables) j[name] = tableJson(data.table(name));
    return j.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// The shipped file is tried when the developer's copy cannot be opened. A copy that opens but does
// not parse ends the load with a log line naming it.
std::optional<Data> load(const std::string& storageFolder) {
    std::string copy = developerCopy(storageFolder);
    std::optional<std::string> text = readDisk(copy);
    std::string from = copy;
    if (!text) {
        text = yr::FileUtils::getInstance().getStringFromFile(kFile);
        from = kFile;
    }
    if (!text) {
        yr::log("offline test data: cannot read " + std::string(kFile));
        return std::nullopt;
    }
    Parsed p = parse(*text);
    if (!p.data) {
        yr::log("offline test data: " + from + " is not test data (" + p.error + ")");
        return std::nullopt;
    }
    return p.data;
}

// Starts from the developer's copy, else from the shipped data, else from an empty Data whose
// other tables are then written with defaults. The table name is checked before any file is
// touched.
bool writeTable(const std::string& storageFolder, const std::string& heroId,
                const PropertyTable& props, const std::string& tableName) {
    if (std::find_if(kTables.begin(), kTables.end(),
                     [&](const char* n) { return tableName == n; }) == kTables.end()) {
        yr::log("G_writeHeroData: " + tableName +
                " is not a table of the test data; nothing written");
        return false;
    }
    Data d;
    if (auto own = readDisk(developerCopy(storageFolder))) {
        Parsed p = parse(*own);
        if (!p.data) {
            // The developer's tables are not thrown away for one new table.
            yr::log("G_writeHeroData: " + developerCopy(storageFolder) + " is not test data (" +
                    p.error + "); nothing written");
            return false;
        }
        d = std::move(*p.data);
    } else if (auto shipped = load(storageFolder)) {
        d = std::move(*shipped);
    }
    // There is one hero id for the whole file, so writing any of the tables replaces it.
    d.heroId = heroId;
    d.tables[tableName] = props;

    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%m/%d/%y %H:%M:%S", std::localtime(&now));
    std::filesystem::path target = developerCopy(storageFolder);
    // The temporary file lies beside the target, which keeps the rename within one folder.
    std::filesystem::path temp = target;
    temp += ".tmp";
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    {
        // The inner block closes the stream before the rename. Flushing first makes a failed write
        // show in the stream's state, so an incomplete file does not replace the copy.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << toText(d, stamp);
        out.flush();
        if (!out) {
            yr::log("G_writeHeroData: cannot write " + temp.string());
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    // Until this succeeds the previous copy is untouched; on failure just the temporary file is
    // removed.
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        yr::log("G_writeHeroData: cannot replace " + target.string() + ": " + ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace TestData

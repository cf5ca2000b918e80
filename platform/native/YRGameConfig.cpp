#include "platform/native/YRGameConfig.h"

#include <charconv>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

using json = nlohmann::json;

std::string keyError(const std::string& file, const std::string& key, const std::string& what) {
    return "config error: " + file + ": key \"" + key + "\": " + what;
}

std::optional<int64_t> parseInteger(const std::string& s) {
    int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

bool isHex64(const std::string& s) {
    if (s.size() != 64) return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// One reader per key: takes the JSON value, fills the data or gives what is wrong with it.
using Reader = std::function<std::optional<std::string>(const json&, GameConfigData&)>;

Reader text(std::string GameConfigData::*field) {
    return [field](const json& v, GameConfigData& d) -> std::optional<std::string> {
        if (!v.is_string()) return "must be a text";
        d.*field = v.get<std::string>();
        return std::nullopt;
    };
}

Reader nonEmptyText(std::string GameConfigData::*field) {
    return [field](const json& v, GameConfigData& d) -> std::optional<std::string> {
        if (!v.is_string() || v.get<std::string>().empty()) return "must be a non-empty text";
        d.*field = v.get<std::string>();
        return std::nullopt;
    };
}

// A channel code: a whole number or its decimal text, inside 32 bits.
Reader channelCode(std::string GameConfigData::*field) {
    return [field](const json& v, GameConfigData& d) -> std::optional<std::string> {
        std::optional<int64_t> n;
        if (v.is_number_integer()) n = v.get<int64_t>();
        else if (v.is_string()) n = parseInteger(v.get<std::string>());
        if (!n || *n < INT32_MIN || *n > INT32_MAX) return "must be a 32-bit whole number";
        d.*field = std::to_string(*n);
        return std::nullopt;
    };
}

Reader seconds(int GameConfigData::*field) {
    return [field](const json& v, GameConfigData& d) -> std::optional<std::string> {
        if (!v.is_number_integer() || v.get<int64_t>() < 1 || v.get<int64_t>() > 3600)
            return "must be a whole number of seconds from 1 to 3600";
        d.*field = v.get<int>();
        return std::nullopt;
    };
}

struct KeyRule {
    const char* key;
    bool required;
    Reader read;
};

const std::vector<KeyRule>& rules() {
    static const std::vector<KeyRule> r = {
        {"platform", true,
         [](const json& v, GameConfigData& d) -> std::optional<std::string> {
             if (!v.is_string()) return "must be \"ios\", \"android\" or \"win32\"";
             auto s = v.get<std::string>();
             if (s != "ios" && s != "android" && s != "win32")
                 return "must be \"ios\", \"android\" or \"win32\"";
             d.platform = s;
             return std::nullopt;
         }},
        {"loginSettingUrl", true, nonEmptyText(&GameConfigData::loginSettingUrl)},
        {"bridgeUrl", true, nonEmptyText(&GameConfigData::bridgeUrl)},
        {"gameKey", true, nonEmptyText(&GameConfigData::gameKey)},
        {"qdCode1", true, channelCode(&GameConfigData::qdCode1)},
        {"qdCode2", true, channelCode(&GameConfigData::qdCode2)},
        {"qdKey", false, text(&GameConfigData::qdKey)},
        {"appKey", false, text(&GameConfigData::appKey)},
        {"suffix", false, text(&GameConfigData::suffix)},
        {"stringConfig", false,
         [](const json& v, GameConfigData& d) -> std::optional<std::string> {
             if (!v.is_object()) return "must be an object of texts";
             for (auto& [k, item] : v.items()) {
                 if (!item.is_string()) return "member \"" + k + "\" must be a text";
                 d.stringConfig[k] = item.get<std::string>();
             }
             return std::nullopt;
         }},
        {"accountSign", false, text(&GameConfigData::accountSign)},
        {"debugPassword", false, text(&GameConfigData::debugPassword)},
        {"packagePublicKey", false,
         [](const json& v, GameConfigData& d) -> std::optional<std::string> {
             if (!v.is_string() || (!v.get<std::string>().empty() && !isHex64(v.get<std::string>())))
                 return "must be 64 hex digits (an Ed25519 public key) or \"\"";
             d.packagePublicKey = v.get<std::string>();
             return std::nullopt;
         }},
        {"testMarkers", false,
         [](const json& v, GameConfigData& d) -> std::optional<std::string> {
             if (!v.is_boolean()) return "must be true or false";
             d.testMarkers = v.get<bool>();
             return std::nullopt;
         }},
        {"dataDir", false, text(&GameConfigData::dataDir)},
        {"clientVersion", false,
         [](const json& v, GameConfigData& d) -> std::optional<std::string> {
             // Four whole numbers joined by points.
             if (!v.is_string()) return "must be a version text a.b.c.d";
             std::string s = v.get<std::string>();
             int parts = 0;
             std::stringstream ss(s);
             std::string p;
             while (std::getline(ss, p, '.')) {
                 auto n = parseInteger(p);
                 if (!n || *n < 0 || *n > 255) return "must be a version text a.b.c.d";
                 ++parts;
             }
             if (parts != 4 || s.back() == '.') return "must be a version text a.b.c.d";
             d.clientVersion = s;
             return std::nullopt;
         }},
        {"sdkLoginUrl", false, text(&GameConfigData::sdkLoginUrl)},
        {"sdkAccount", false, text(&GameConfigData::sdkAccount)},
        {"httpConnectTimeout", false, seconds(&GameConfigData::httpConnectTimeoutSec)},
        {"httpTimeout", false, seconds(&GameConfigData::httpTimeoutSec)},
    };
    return r;
}

}  // namespace

std::vector<GameConfigKey> gameConfigKeys() {
    std::vector<GameConfigKey> keys;
    for (const auto& r : rules()) keys.push_back({r.key, r.required});
    return keys;
}

std::variant<GameConfigData, std::string> parseGameConfig(const std::string& text,
                                                          const std::string& fileName) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        // The library's message carries line and column; drop its "[json.exception...] " tag.
        std::string what = e.what();
        auto cut = what.find("] ");
        if (cut != std::string::npos) what = what.substr(cut + 2);
        return "config error: " + fileName + ": not valid JSON: " + what;
    } catch (const json::exception&) {
        // A number too large for a double (out_of_range) was thrown past the parse_error above.
        return "config error: " + fileName + ": not valid JSON: a number out of range";
    }
    if (!doc.is_object()) return "config error: " + fileName + ": must hold one JSON object";
    for (auto& [k, v] : doc.items()) {
        (void)v;
        bool known = false;
        for (auto& r : rules()) known = known || k == r.key;
        if (!known) return keyError(fileName, k, "unknown key");
    }
    GameConfigData data;
    for (auto& r : rules()) {
        auto it = doc.find(r.key);
        if (it == doc.end()) {
            if (r.required) return keyError(fileName, r.key, "missing");
            continue;
        }
        if (auto err = r.read(*it, data)) return keyError(fileName, r.key, *err);
    }
    return data;
}

YRGameConfig* YRGameConfig::getInstance() {
    static YRGameConfig instance;
    return &instance;
}

std::optional<std::string> YRGameConfig::loadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "config error: " + path + ": cannot read the file";
    std::stringstream ss;
    ss << in.rdbuf();
    auto parsed = parseGameConfig(ss.str(), path);
    if (auto* err = std::get_if<std::string>(&parsed)) return *err;
    data_ = std::move(std::get<GameConfigData>(parsed));
    return std::nullopt;
}

void YRGameConfig::setData(GameConfigData data) { data_ = std::move(data); }

std::string YRGameConfig::getStringConfig(const std::string& key) const {
    auto it = data_.stringConfig.find(key);
    return it == data_.stringConfig.end() ? std::string() : it->second;
}

int32_t YRGameConfig::getQDCode1() const {
    return static_cast<int32_t>(parseInteger(data_.qdCode1).value_or(0));
}

int32_t YRGameConfig::getQDCode2() const {
    return static_cast<int32_t>(parseInteger(data_.qdCode2).value_or(0));
}

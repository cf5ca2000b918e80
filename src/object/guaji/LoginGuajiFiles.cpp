#include "src/object/guaji/LoginGuajiFiles.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "src/utils/JsonDecode.h"

namespace LoginGuajiFiles {

namespace {

using ojson = nlohmann::ordered_json;

// A file's text as a JSON object: an empty object for no file or an empty one, nothing (and
// the reason) for any other text that is not an object. Members keep their order.
std::optional<ojson> objectOf(const std::optional<std::string>& text, std::string& why) {
    if (!text || text->empty()) return ojson::object();
    JsonDecoded d = decodeJson(*text);
    if (!d.value) {
        why = d.error;
        return std::nullopt;
    }
    if (!d.value->is_object()) {
        why = std::string("a JSON ") + d.value->type_name() + ", not an object";
        return std::nullopt;
    }
    return ojson::parse(*text);
}

// A slot index from 1 to kSlots, nothing for any other value (also 5.5 or "5").
std::optional<int> slotOf(const ojson& v) {
    double n = 0;
    if (v.is_number_integer())
        n = double(v.get<int64_t>());
    else if (v.is_number_unsigned() || v.is_number_float())
        n = v.get<double>();
    else
        return std::nullopt;
    if (n != std::floor(n) || n < 1 || n > kSlots) return std::nullopt;
    return int(n);
}

// A server id in text form: a text as it is, a whole number in decimal.
std::optional<std::string> idText(const ojson& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
    if (v.is_number_unsigned()) return std::to_string(v.get<uint64_t>());
    // A float without a fraction, within the 64-bit range (beyond it is no id).
    if (v.is_number_float() && v.get<double>() == std::floor(v.get<double>()) &&
        v.get<double>() >= -9223372036854775808.0 && v.get<double>() < 9223372036854775808.0)
        return std::to_string(int64_t(v.get<double>()));
    return std::nullopt;
}

std::string encode(const ojson& j) {
    return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// The SDK members the records hold; nothing else of the SDK information is ever written.
constexpr const char* kSdkMembers[] = {"sdkUserName", "deviceId", "ipAddr"};

}  // namespace

SettingsRead readSettings(const std::optional<std::string>& text) {
    SettingsRead r;
    std::string why;
    auto j = objectOf(text, why);
    if (!j) {
        r.problem = std::string(kSettingsFile) + ": " + why + "; the robot stays off";
        return r;
    }
    Settings& s = r.settings;
    auto on = j->find("on");
    s.on = on != j->end() && on->is_boolean() && on->get<bool>();
    if (j->contains("index")) {
        if (auto slot = slotOf((*j)["index"]))
            s.index = *slot;
        else
            r.problem = std::string(kSettingsFile) + ": index is not 1 to 48; slot 1 is used";
    }
    if (j->contains("rechargeId")) s.rechargeId = (*j)["rechargeId"];
    if (!j->contains("all")) return r;
    const ojson& all = (*j)["all"];
    if (!all.is_array()) {
        r.problem = std::string(kSettingsFile) + ": all is no list; no slot record is used";
        return r;
    }
    if (size_t(s.index) <= all.size()) {
        const ojson& rec = all[size_t(s.index) - 1];
        if (rec.is_object() && rec.contains("server")) s.server = idText(rec["server"]);
    }
    return r;
}

Update update(const std::optional<std::string>& settingsText,
              const std::optional<std::string>& outputText, const Run& run) {
    Update u;
    const int slot = run.slot >= 1 && run.slot <= kSlots ? run.slot : 1;
    auto leave = [&u](const char* file, const std::string& why) {
        u.problems.push_back(std::string(file) + ": " + why + "; left as it is");
    };

    std::string why;
    if (auto j = objectOf(settingsText, why); !j) {
        leave(kSettingsFile, why);
    } else if (j->contains("all") && !(*j)["all"].is_array()) {
        leave(kSettingsFile, "all is no list");
    } else {
        // Worked on as a copy: a new member of an ordered object moves the others.
        ojson all = j->contains("all") ? (*j)["all"] : ojson::array();
        while (all.size() < size_t(slot)) all.push_back(nullptr);
        ojson& rec = all[size_t(slot) - 1];
        if (rec.is_null()) rec = ojson::object();
        if (!rec.is_object()) {
            leave(kSettingsFile, "the record of slot " + std::to_string(slot) + " is no object");
        } else {
            JsonDecoded sdk = decodeJson(run.sdkInfo);
            if (sdk.value && sdk.value->is_object())
                for (const char* m : kSdkMembers)
                    if (auto it = sdk.value->find(m); it != sdk.value->end()) rec[m] = *it;
            rec["roleName"] = run.roleName;
            rec["serverName"] = run.serverName;
            rec["serverId"] = run.serverId;
            (*j)["index"] = slot < kSlots ? slot + 1 : 1;
            (*j)["all"] = std::move(all);
            u.settings = encode(*j);
        }
    }

    why.clear();
    if (auto j = objectOf(outputText, why); !j) {
        leave(kOutputFile, why);
    } else {
        (*j)["index"] = 1;
        (*j)[std::to_string(slot)] = ojson::array({run.roleName, run.serverName});
        u.output = encode(*j);
    }
    return u;
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

bool replaceFile(const std::string& path, const std::string& text) {
    const std::string tmp = path + ".new";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(::fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(tmp, path, ec);
    if (!ok || ec) {
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace LoginGuajiFiles

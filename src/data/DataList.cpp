/*
 * Turns a JSON file of texts into a vector on first use and serves that vector from then on.
 * require() reads the file and hands its text to parse(), which touches no member and so also
 * works on text from elsewhere. release() returns the object to its unloaded state.
 */
#include "src/data/DataList.h"

#include <utility>

#include "platform/engine/FileUtils.h"
#include "platform/engine/Log.h"
#include "src/utils/JsonDecode.h"

namespace GameData {

DataList::DataList(std::string file, bool dropEmpty)
    : file_(std::move(file)), dropEmpty_(dropEmpty) {}

DataList::Parsed DataList::parse(const std::string& text, bool dropEmpty) {
    Parsed out;
    JsonDecoded doc = decodeJson(text);
    if (!doc.value) {
        out.error = doc.error;
        return out;
    }
    const nlohmann::json& v = *doc.value;
    if (!v.is_object() || !v.contains("list") || !v["list"].is_array()) {
        out.error = "no \"list\" array";
        return out;
    }
    size_t dropped = 0;
    for (const auto& e : v["list"]) {
        if (!e.is_string()) {
            // Entries gathered so far are thrown away, so an error never comes with half a list.
            out.list.clear();
            out.error = "an entry that is not a text: " + jsonForLog(e);
            return out;
        }
        std::string s = e.get<std::string>();
        if (s.empty() && dropEmpty) {
            ++dropped;
            continue;
        }
        out.list.push_back(std::move(s));
    }
    // One line gives the count: ["a", "", "b", ""] keeps two entries and logs 2.
    if (dropped) yr::log("data: " + std::to_string(dropped) + " empty entries left out");
    return out;
}

const std::vector<std::string>& DataList::require() {
    if (loaded_) return list_;
    // Set before the read, so a failed load also counts as loaded and is not tried again until
    // release().
    loaded_ = true;
    list_.clear();
    auto text = yr::FileUtils::getInstance().getStringFromFile(file_);
    if (!text) {
        yr::log("data: cannot read " + file_ + "; its list is empty");
        return list_;
    }
    Parsed p = parse(*text, dropEmpty_);
    if (!p.error.empty()) {
        yr::log("data: " + file_ + " is not a list (" + p.error + "); its list is empty");
        return list_;
    }
    list_ = std::move(p.list);
    return list_;
}

void DataList::release() {
    loaded_ = false;
    list_.clear();
    // clear() alone keeps the capacity. References handed out by require() see the emptied list.
    list_.shrink_to_fit();
}

}  // namespace GameData

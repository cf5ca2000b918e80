/*
 * Keeps typed settings in the map values_ and moves them to and from a JSON file. Setters change
 * memory only; flush writes the whole map, and reload replaces the map with what the file holds,
 * so unflushed changes are lost there. The write order carries the crash guarantee: temporary
 * file, fsync, rename, then fsync of the folder. Getters go through find and convert the stored
 * kind to the one asked for, giving the fallback when the key is absent or its text can't be read
 * that way.
 */
#include "platform/engine/UserDefault.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/CrashPoint.h"
#include "platform/engine/Log.h"

namespace yr {
namespace {

namespace fs = std::filesystem;

// Same folder as the store, since rename replaces a file atomically only within one file system.
std::string tempPathFor(const std::string& path) {
    return path + ".tmp";
}

std::string errnoText() {
    return std::strerror(errno);
}

// Writes all bytes, fsyncs and closes; false on any failure.
bool writeAndSync(const std::string& path, const std::string& bytes) {
    crashpoint::step();
    // Mode 0600: only the owner can read or write the file.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        // write may take fewer bytes than offered, so the loop advances by n until nothing is
        // left.
        ssize_t n = ::write(fd, p, crashpoint::allow(left));
        crashpoint::wrote(n);
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure too, otherwise the loop could spin without progress.
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    crashpoint::step();
    // The data must be on disk before flush renames the file, or a power cut could leave the new
    // name on incomplete content.
    bool ok = ::fsync(fd) == 0;
    // close comes first in the expression so the descriptor is released even when fsync failed.
    return ::close(fd) == 0 && ok;
}

// The rename is a change to the folder, so the folder needs its own fsync to survive a power cut.
// Failure here is not reported to flush.
void syncDirectoryOf(const std::string& path) {
    fs::path dir = fs::path(path).parent_path();
    crashpoint::step();
    // A bare file name has an empty parent, which means the current folder.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

nlohmann::json toJson(const Value& v) {
    if (v.isBool()) return v.asBool();
    if (v.isInt()) return v.asInt();
    if (v.isReal()) return v.asReal();
    return v.asString();
}

// Null, arrays and objects are refused and leave out unchanged; reload skips such members.
bool fromJson(const nlohmann::json& j, Value& out) {
    if (j.is_boolean())
        out = Value(j.get<bool>());
    else if (j.is_number_integer())
        out = Value(j.get<int64_t>());
    else if (j.is_number_float())
        out = Value(j.get<double>());
    else if (j.is_string())
        out = Value(j.get<std::string>());
    else
        return false;
    return true;
}

// Whole text as a number (surrounding blanks allowed), like a text store's reader.
template <class T>
bool parseNumber(const std::string& s, T& out) {
    size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    if (b == std::string::npos) return false;
    const char* first = s.data() + b;
    const char* last = s.data() + e + 1;
    // from_chars takes no leading plus, so "+5" is read from the 5.
    if (*first == '+') ++first;
    auto r = std::from_chars(first, last, out);
    // The number must reach the last non-blank character: " 30 " gives 30, while "30px" stops at
    // the p and fails. A value out of T's range fails as well.
    return r.ec == std::errc() && r.ptr == last;
}

}  // namespace

UserDefault& UserDefault::getInstance() {
    static UserDefault u;
    return u;
}

void UserDefault::setStorePath(const std::string& path) {
    // Unflushed values of the previous store are dropped by the reload.
    path_ = path;
    reload();
}

void UserDefault::reload() {
    values_.clear();
    if (path_.empty()) return;
    std::error_code ec;
    // A temporary file is what a kill during a flush leaves: never the store.
    if (fs::exists(tempPathFor(path_), ec)) {
        log("UserDefault: dropping the unfinished write " + tempPathFor(path_));
        fs::remove(tempPathFor(path_), ec);
    }
    std::ifstream in(path_, std::ios::binary);
    if (!in) return;  // no store yet
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions turned off, bad text gives a discarded value instead of a throw. An empty
    // file counts as bad text.
    auto j = nlohmann::json::parse(ss.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        // Not ours to overwrite silently: keep it aside for a look and start empty.
        log("UserDefault: the store " + path_ + " does not parse; kept as " + path_ + ".bad");
        fs::rename(path_, path_ + ".bad", ec);
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        Value v;
        if (fromJson(it.value(), v)) values_[it.key()] = std::move(v);
    }
}

bool UserDefault::flush() {
    if (path_.empty()) {
        log("UserDefault: flush without a store path");
        return false;
    }
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : values_) j[k] = toJson(v);
    // The replace handler swaps invalid UTF-8 for the replacement character; the default one would
    // throw and no setting would be saved.
    std::string bytes = j.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
    bytes += '\n';
    std::error_code ec;
    fs::path parent = fs::path(path_).parent_path();
    // The error is not checked here: if the folder is missing, opening the temporary file fails
    // below.
    if (!parent.empty()) fs::create_directories(parent, ec);
    std::string tmp = tempPathFor(path_);
    if (!writeAndSync(tmp, bytes)) {
        log("UserDefault: cannot write " + tmp + ": " + errnoText());
        fs::remove(tmp, ec);
        return false;
    }
    crashpoint::step();
    // Up to this call the old store is untouched, so each earlier failure leaves it in place.
    if (::rename(tmp.c_str(), path_.c_str()) != 0) {
        log("UserDefault: cannot replace " + path_ + ": " + errnoText());
        fs::remove(tmp, ec);
        return false;
    }
    syncDirectoryOf(path_);
    return true;
}

// The pointer goes into values_ and is valid until the key is deleted or the map cleared or
// reloaded.
const Value* UserDefault::find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool UserDefault::hasKey(const std::string& key) const {
    return find(key) != nullptr;
}

void UserDefault::deleteValueForKey(const std::string& key) {
    values_.erase(key);
}

std::string UserDefault::getStringForKey(const std::string& key,
                                         const std::string& fallback) const {
    const Value* v = find(key);
    if (!v) return fallback;
    if (v->isString()) return v->asString();
    return v->toString();
}

bool UserDefault::getBoolForKey(const std::string& key, bool fallback) const {
    const Value* v = find(key);
    if (!v) return fallback;
    if (v->isBool()) return v->asBool();
    // Any number except 0 is true; text other than the four spellings below gives the fallback.
    if (v->isNumber()) return v->asReal() != 0;
    const std::string& s = v->asString();
    if (s == "true" || s == "1") return true;
    if (s == "false" || s == "0") return false;
    return fallback;
}

double UserDefault::getDoubleForKey(const std::string& key, double fallback) const {
    const Value* v = find(key);
    if (!v) return fallback;
    if (v->isNumber()) return v->asReal();
    if (v->isBool()) return v->asBool() ? 1 : 0;
    double d = 0;
    return parseNumber(v->asString(), d) ? d : fallback;
}

int UserDefault::getIntegerForKey(const std::string& key, int fallback) const {
    const Value* v = find(key);
    if (!v) return fallback;
    constexpr int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // Clamped rather than wrapped: 3000000000 reads as 2147483647 with a 32-bit int.
    if (v->isInt()) return static_cast<int>(std::clamp<int64_t>(v->asInt(), lo, hi));
    int64_t i = 0;
    // Text is tried as a whole number first. "12.7" fails here, is read as a double below and cut
    // to 12; "99999999999999999999" overflows int64_t, and its double is clamped to the int
    // maximum.
    if (v->isString() && parseNumber(v->asString(), i))
        return static_cast<int>(std::clamp<int64_t>(i, lo, hi));
    // NaN serves as the "not readable" mark, so the caller's own fallback can be returned.
    double d = getDoubleForKey(key, std::numeric_limits<double>::quiet_NaN());
    if (std::isnan(d)) return fallback;
    return static_cast<int>(std::clamp<double>(std::trunc(d), lo, hi));
}

float UserDefault::getFloatForKey(const std::string& key, float fallback) const {
    // The float fallback passes through double and back unchanged.
    return static_cast<float>(getDoubleForKey(key, fallback));
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    values_[key] = Value(value);
}
void UserDefault::setBoolForKey(const std::string& key, bool value) {
    values_[key] = Value(value);
}
void UserDefault::setIntegerForKey(const std::string& key, int value) {
    values_[key] = Value(value);
}
void UserDefault::setFloatForKey(const std::string& key, float value) {
    // Widening to double is exact, so getFloatForKey returns the same float.
    values_[key] = Value(static_cast<double>(value));
}
void UserDefault::setDoubleForKey(const std::string& key, double value) {
    values_[key] = Value(value);
}

}  // namespace yr

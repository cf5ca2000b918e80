/*
 * Turns file names into full paths and reads sizes and contents, from the disk or from registered
 * providers. fullPathForFilename() does the searching; the size and read calls first check whether
 * a provider's prefix already heads the path, then resolve it and check again, because a relative
 * name may resolve to a provider's file. The root, search paths and provider list are shared
 * through the single instance, so changing them affects later look-ups everywhere.
 */
#include "platform/engine/FileUtils.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/engine/Log.h"

namespace yr {
namespace {

namespace fs = std::filesystem;

std::string withSlash(std::string dir) {
    // An empty folder stays empty: adding a slash would turn "the working folder" into the root of
    // the disk.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

bool isRegularFile(const std::string& p) {
    // With an error code the check gives false on failure and does not throw.
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils f;
    return f;
}

void FileUtils::setResourceRoot(const std::string& dir) {
    root_ = withSlash(dir);
}

void FileUtils::addSearchPath(const std::string& dir, bool front) {
    std::string d = withSlash(dir);
    // A folder already listed keeps its place, even when the front is asked for.
    if (std::find(searchPaths_.begin(), searchPaths_.end(), d) != searchPaths_.end()) return;
    if (front)
        searchPaths_.insert(searchPaths_.begin(), d);
    else
        searchPaths_.push_back(d);
}

void FileUtils::setSearchPaths(std::vector<std::string> dirs) {
    searchPaths_.clear();
    for (auto& d : dirs) addSearchPath(d);
}

void FileUtils::setWritablePath(const std::string& dir) {
    writablePath_ = withSlash(dir);
}

void FileUtils::addProvider(std::shared_ptr<FileProvider> p) {
    if (!p) return;
    // Adding a provider again moves it to the front, so it counts as the newest and is not listed
    // twice.
    removeProvider(p.get());
    providers_.insert(providers_.begin(), std::move(p));
}

void FileUtils::removeProvider(const FileProvider* p) {
    std::erase_if(providers_, [p](const auto& q) { return q.get() == p; });
}

void FileUtils::removeAllProviders() {
    providers_.clear();
}

void FileUtils::reset() {
    root_.clear();
    searchPaths_.clear();
    writablePath_.clear();
    providers_.clear();
}

bool FileUtils::isAbsolutePath(const std::string& path) const {
    return !path.empty() && path[0] == '/';
}

std::string FileUtils::resolveDir(const std::string& dir) const {
    return isAbsolutePath(dir) ? dir : root_ + dir;
}

const FileProvider* FileUtils::ownerOf(const std::string& fullPath, std::string* relative) const {
    for (auto& p : providers_) {
        std::string pre = p->prefix();
        // An empty prefix would match every path, so such a provider is not treated as an owner.
        // With prefix "vdx:base/", the path "vdx:base/a.png" gives the relative path "a.png".
        if (!pre.empty() && fullPath.starts_with(pre)) {
            if (relative) *relative = fullPath.substr(pre.size());
            return p.get();
        }
    }
    return nullptr;
}

std::string FileUtils::fullPathForFilename(const std::string& path) const {
    if (path.empty()) return "";
    if (isAbsolutePath(path)) return isRegularFile(path) ? path : "";
    // getFileSize() finds the same owner at its first step and asks it directly, so these two
    // methods do not call each other in a loop.
    if (ownerOf(path, nullptr)) return getFileSize(path) >= 0 ? path : "";
    for (auto& p : providers_)
        if (p->fileSize(path) >= 0) return p->prefix() + path;
    // The bare root is tried only while the list is empty. With root "/app/" and search path
    // "res/", "a.png" is looked for as "/app/res/a.png" and not as "/app/a.png".
    if (searchPaths_.empty()) {
        std::string c = root_ + path;
        return isRegularFile(c) ? c : "";
    }
    for (auto& dir : searchPaths_) {
        std::string c = resolveDir(dir) + path;
        if (isRegularFile(c)) return c;
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& path) const {
    return !fullPathForFilename(path).empty();
}

// Looks at disk folders only; providers are not asked.
bool FileUtils::isDirectoryExist(const std::string& path) const {
    std::error_code ec;
    if (isAbsolutePath(path)) return fs::is_directory(path, ec);
    if (searchPaths_.empty()) return fs::is_directory(root_ + path, ec);
    for (auto& dir : searchPaths_)
        if (fs::is_directory(resolveDir(dir) + path, ec)) return true;
    return false;
}

int64_t FileUtils::getFileSize(const std::string& path) const {
    std::string rel;
    if (auto* p = ownerOf(path, &rel)) return p->fileSize(rel);
    std::string full = fullPathForFilename(path);
    if (full.empty()) return -1;
    if (auto* p = ownerOf(full, &rel)) return p->fileSize(rel);
    std::error_code ec;
    auto n = fs::file_size(full, ec);
    // The file may vanish after the look-up, so a failed size query also gives -1.
    return ec ? -1 : static_cast<int64_t>(n);
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& path) const {
    std::string rel;
    // The provider's answer is final: when it has nothing, the disk is not tried.
    if (auto* p = ownerOf(path, &rel)) return p->readFile(rel);
    std::string full = fullPathForFilename(path);
    if (full.empty()) return std::nullopt;
    if (auto* p = ownerOf(full, &rel)) return p->readFile(rel);
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        log("FileUtils: cannot read " + full);
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end of the file does not set bad(), so this catches only real read errors, and
    // a partly read file is not returned.
    if (in.bad()) {
        log("FileUtils: read error in " + full);
        return std::nullopt;
    }
    return bytes;
}

}  // namespace yr

#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace yr {

// File look-ups through search paths (the app's read-only resource folders first as added).
class FileUtils {
public:
    static FileUtils& getInstance();

    void addSearchPath(const std::string& dir, bool front = false);
    void setSearchPaths(std::vector<std::string> dirs);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    // Writable folder for the app's data, ending in "/".
    void setWritablePath(const std::string& dir);
    const std::string& getWritablePath() const { return writablePath_; }

    // An absolute path is checked as is; a relative one is tried under each search path.
    bool isFileExist(const std::string& path) const;
    bool isDirectoryExist(const std::string& path) const;
    // The first existing full path, or "" when none exists.
    std::string fullPathForFilename(const std::string& path) const;
    // Size in bytes, -1 when the file does not exist.
    int64_t getFileSize(const std::string& path) const;
    std::optional<std::string> getStringFromFile(const std::string& path) const;

private:
    FileUtils() = default;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
};

}  // namespace yr

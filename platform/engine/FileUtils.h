#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace yr {

// A source of read-only files other than the disk (a mounted resource package). It answers for
// relative paths; the full path of one of its files is prefix() + the relative path, which the
// file utilities route back to it.
class FileProvider {
  public:
    virtual ~FileProvider() = default;
    // Unique per provider, e.g. "vdx:base/"; must not look like a disk path.
    virtual std::string prefix() const = 0;
    // Size in bytes of the file at a relative path, -1 when the provider does not hold it.
    virtual int64_t fileSize(const std::string& relativePath) const = 0;
    virtual std::optional<std::string> readFile(const std::string& relativePath) const = 0;
};

// File look-ups. A relative path is asked of the providers first (newest first), then tried
// under each search path in order; relative search paths stand under the resource root. With
// no search path set, the resource root itself is searched.
class FileUtils {
  public:
    static FileUtils& getInstance();

    // Folder of the app's own resources ("" = the working folder).
    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const { return root_; }
    void addSearchPath(const std::string& dir, bool front = false);
    void setSearchPaths(std::vector<std::string> dirs);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    // Writable folder for the app's data, ending in "/".
    void setWritablePath(const std::string& dir);
    const std::string& getWritablePath() const { return writablePath_; }

    void addProvider(std::shared_ptr<FileProvider> p);
    void removeProvider(const FileProvider* p);
    void removeAllProviders();

    // An absolute path is checked as is; a relative one through the providers and search paths.
    bool isFileExist(const std::string& path) const;
    bool isDirectoryExist(const std::string& path) const;
    bool isAbsolutePath(const std::string& path) const;
    // The first existing full path, or "" when none exists.
    std::string fullPathForFilename(const std::string& path) const;
    // Size in bytes, -1 when the file does not exist.
    int64_t getFileSize(const std::string& path) const;
    // Whole file (bytes as they are); nothing when it does not exist or cannot be read.
    std::optional<std::string> getStringFromFile(const std::string& path) const;

    // Back to an empty state (tests).
    void reset();

  private:
    FileUtils() = default;
    // A provider and its relative path for a full path it owns.
    const FileProvider* ownerOf(const std::string& fullPath, std::string* relative) const;
    std::string resolveDir(const std::string& dir) const;

    std::string root_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    std::vector<std::shared_ptr<FileProvider>> providers_;
};

}  // namespace yr

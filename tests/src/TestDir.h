#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>

// A fresh temporary folder for one test, removed with everything in it afterwards.
struct TestDir {
    std::filesystem::path path;
    TestDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "yr-src-test-XXXXXX").string();
        if (::mkdtemp(tmpl.data())) path = tmpl;
    }
    ~TestDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TestDir(const TestDir&) = delete;
    TestDir& operator=(const TestDir&) = delete;
    std::string file(const std::string& name) const { return (path / name).string(); }
};

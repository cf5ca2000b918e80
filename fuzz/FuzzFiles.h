// A scratch folder for the file-reading fuzz targets: the input is written where the system
// reads it from, so the read goes through the system's own file path. On /dev/shm when there
// is one (no disk writes per input); removed when the process ends.
#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzzfiles {

class Scratch {
  public:
    static Scratch& get() {
        static Scratch s;
        return s;
    }
    const std::string& dir() const { return dir_; }
    // Writes the bytes to dir/rel (folders made) and gives the full path.
    std::string write(const std::string& rel, const uint8_t* data, size_t size) {
        std::string path = dir_ + "/" + rel;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return path;
    }
    std::string write(const std::string& rel, const std::string& text) {
        return write(rel, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

  private:
    Scratch() {
        std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string tmpl = base + "/login-fuzz-XXXXXX";
        if (!mkdtemp(tmpl.data())) std::abort();
        dir_ = tmpl;
    }
    std::string dir_;
};

}  // namespace fuzzfiles

#pragma once
#include <string>
#include <vector>

namespace GameData {

// One list of texts read from a data file of the form {"list": ["...", ...]}, through the file
// search paths. Loaded on the first require() and kept until release(); a missing or bad file is
// logged once and loads as an empty list. A list made with dropEmpty leaves out empty entries
// (each logged).
class DataList {
  public:
    explicit DataList(std::string file, bool dropEmpty = false);

    const std::vector<std::string>& require();
    void release();
    bool isLoaded() const { return loaded_; }
    const std::string& file() const { return file_; }

    // The entries of a file's text, or what is wrong with it.
    struct Parsed {
        std::vector<std::string> list;
        std::string error;  // empty when the text is a good list
    };
    static Parsed parse(const std::string& text, bool dropEmpty);

  private:
    std::string file_;
    bool dropEmpty_;
    bool loaded_ = false;
    std::vector<std::string> list_;
};

}  // namespace GameData

#include "platform/engine/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace yr {
namespace {

struct LogState {
    std::mutex mu;
    FILE* file = nullptr;
    bool toStderr = true;
    int nextId = 1;
    std::vector<std::pair<int, LogSink>> sinks;
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

void log(std::string_view text) {
    auto& s = state();
    std::vector<std::pair<int, LogSink>> sinks;
    {
        std::lock_guard<std::mutex> lock(s.mu);
        if (s.toStderr) {
            std::fwrite(text.data(), 1, text.size(), stderr);
            std::fputc('\n', stderr);
        }
        if (s.file) {
            std::fwrite(text.data(), 1, text.size(), s.file);
            std::fputc('\n', s.file);
            std::fflush(s.file);
        }
        sinks = s.sinks;
    }
    for (auto& [id, sink] : sinks) sink(text);
}

bool setLogFile(const std::string& path) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mu);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

void setLogToStderr(bool on) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mu);
    s.toStderr = on;
}

int addLogSink(LogSink sink) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mu);
    int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void removeLogSink(int id) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mu);
    std::erase_if(s.sinks, [id](const auto& p) { return p.first == id; });
}

LogCapture::LogCapture() {
    id_ = addLogSink([this](std::string_view line) { lines_.emplace_back(line); });
}

LogCapture::~LogCapture() { removeLogSink(id_); }

bool LogCapture::contains(std::string_view needle) const {
    for (const auto& l : lines_)
        if (l.find(needle) != std::string::npos) return true;
    return false;
}

std::string LogCapture::joined() const {
    std::string out;
    for (const auto& l : lines_) {
        out += l;
        out += '\n';
    }
    return out;
}

}  // namespace yr

/*
 * Writes a text as one line to stderr, to an optional file and to the registered sinks. The
 * targets sit in one process-wide LogState behind a mutex, so lines logged by different threads do
 * not mix. LogCapture is built on such a sink: it stores lines in a shared buffer with its own
 * mutex and hands out copies.
 */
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
    // Built on first use, so logging also works from static initialisers elsewhere.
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
            // Flushed per line, so what was logged before a crash has already left the process.
            std::fflush(s.file);
        }
        // The mutex is not recursive: calling the copies after unlocking lets a sink log or remove
        // itself without deadlock. A sink removed meanwhile may still get this line.
        sinks = s.sinks;
    }
    for (auto& [id, sink] : sinks) sink(text);
}

bool setLogFile(const std::string& path) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mu);
    // The old file is closed first, so a failed open leaves no file sink at all.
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
    // The sink holds the store, so a line logged while the capture goes away lands safely.
    id_ = addLogSink([store = store_](std::string_view line) {
        std::lock_guard<std::mutex> lock(store->mu);
        store->lines.emplace_back(line);
    });
}

LogCapture::~LogCapture() { removeLogSink(id_); }

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(store_->mu);
    return store_->lines;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(store_->mu);
    store_->lines.clear();
}

bool LogCapture::contains(std::string_view needle) const {
    for (const auto& l : lines())
        if (l.find(needle) != std::string::npos) return true;
    return false;
}

std::string LogCapture::joined() const {
    std::string out;
    for (const auto& l : lines()) {
        out += l;
        out += '\n';
    }
    return out;
}

}  // namespace yr

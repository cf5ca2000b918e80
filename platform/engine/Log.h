#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <vector>
#include <string>
#include <string_view>

namespace yr {

// The one log function of the client: one text per call, one line each.
void log(std::string_view text);

// Where log lines go besides stderr. A file sink is set by the host (--log FILE).
bool setLogFile(const std::string& path);
void setLogToStderr(bool on);

// Extra sinks, used by tests to capture lines. Returns an id for removeLogSink.
using LogSink = std::function<void(std::string_view)>;
int addLogSink(LogSink sink);
void removeLogSink(int id);

// Captures every log line while it lives (tests). Lines may come from worker threads, so reads
// return a snapshot.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<std::string> lines() const;
    bool contains(std::string_view needle) const;
    std::string joined() const;
    void clear();

private:
    struct Lines {
        std::mutex mu;
        std::vector<std::string> lines;
    };
    int id_;
    std::shared_ptr<Lines> store_ = std::make_shared<Lines>();
};

}  // namespace yr

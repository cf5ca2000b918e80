#pragma once
#include <functional>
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

// Captures every log line while it lives (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view needle) const;
    std::string joined() const;
    void clear() { lines_.clear(); }

private:
    int id_;
    std::vector<std::string> lines_;
};

}  // namespace yr

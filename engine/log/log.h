#pragma once
// The log. Each line reads "<seconds, 3 decimals> <level> <message>". The clock is set by whoever
// runs the engine: real time in a window, frame time in headless runs, so that the same run gives
// the same log byte for byte. Safe to call from any thread.
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace md {

enum class LogLevel { Debug, Info, Warning, Error };

std::string_view levelName(LogLevel level);

struct LogLine {
    double seconds;
    LogLevel level;
    std::string message;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(const LogLine& line, std::string_view formatted) = 0;
};

// Keeps every line in memory; tests read it.
class MemorySink : public LogSink {
public:
    void write(const LogLine& line, std::string_view formatted) override;
    std::vector<LogLine> lines() const;
    // Messages only, optionally of one level.
    std::vector<std::string> messages() const;
    std::vector<std::string> messages(LogLevel level) const;
    bool contains(std::string_view message) const;
    int count(std::string_view message) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

// Writes lines to a C stream (stderr) or to a file it opens.
class StreamSink : public LogSink {
public:
    explicit StreamSink(std::FILE* stream, LogLevel minimum = LogLevel::Debug);
    static std::unique_ptr<StreamSink> openFile(const std::string& path, LogLevel minimum = LogLevel::Debug);
    ~StreamSink() override;
    void write(const LogLine& line, std::string_view formatted) override;

private:
    std::FILE* stream_;
    bool owned_ = false;
    LogLevel minimum_;
};

class Log {
public:
    using Clock = std::function<double()>;

    Log();
    void setClock(Clock clock);
    void addSink(LogSink& sink);
    void addSink(std::unique_ptr<LogSink> sink);
    void removeSink(LogSink& sink);

    void write(LogLevel level, std::string_view message);
    void debug(std::string_view m) { write(LogLevel::Debug, m); }
    void info(std::string_view m) { write(LogLevel::Info, m); }
    void warning(std::string_view m) { write(LogLevel::Warning, m); }
    void error(std::string_view m) { write(LogLevel::Error, m); }

    // The log's clock now; the analytics client stamps its events with it.
    double now();

    static std::string format(const LogLine& line);

private:
    std::mutex mutex_;
    Clock clock_;
    std::vector<LogSink*> sinks_;
    std::vector<std::unique_ptr<LogSink>> owned_;
};

}  // namespace md

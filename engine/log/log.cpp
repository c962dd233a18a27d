/*
 * Stamps and formats each message once, then passes the line and its text to every registered sink
 * in the order they were added. One mutex in Log covers the clock, the sink list and the writing,
 * so lines from several threads do not interleave. MemorySink has its own mutex because it is also
 * read directly, without going through Log.
 */
#include "engine/log/log.h"

#include <algorithm>

namespace md {

std::string_view levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void MemorySink::write(const LogLine& line, std::string_view) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
}

// Returns a copy, so the caller can walk it while other threads go on logging.
std::vector<LogLine> MemorySink::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> MemorySink::messages() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& l : lines_) out.push_back(l.message);
    return out;
}

std::vector<std::string> MemorySink::messages(LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& l : lines_)
        if (l.level == level) out.push_back(l.message);
    return out;
}

// Takes no lock itself: count locks the same mutex, which is not recursive.
bool MemorySink::contains(std::string_view message) const { return count(message) > 0; }

int MemorySink::count(std::string_view message) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.message == message; }));
}

void MemorySink::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

StreamSink::StreamSink(std::FILE* stream, LogLevel minimum) : stream_(stream), minimum_(minimum) {}

std::unique_ptr<StreamSink> StreamSink::openFile(const std::string& path, LogLevel minimum) {
    // Mode "w" empties an existing file.
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return nullptr;
    auto sink = std::make_unique<StreamSink>(f, minimum);
    // Only a stream opened here is closed by the destructor; one passed to the constructor stays
    // the caller's to close.
    sink->owned_ = true;
    return sink;
}

StreamSink::~StreamSink() {
    if (owned_) std::fclose(stream_);
}

void StreamSink::write(const LogLine& line, std::string_view formatted) {
    // Relies on LogLevel being declared from least to most severe: a minimum of Warning drops
    // Debug and Info.
    if (line.level < minimum_) return;
    std::fwrite(formatted.data(), 1, formatted.size(), stream_);
    std::fputc('\n', stream_);
    std::fflush(stream_);
}

// Until setClock is called, lines are stamped 0.000.
Log::Log() : clock_([] { return 0.0; }) {}

void Log::setClock(Clock clock) {
    std::lock_guard lock(mutex_);
    clock_ = std::move(clock);
}

// The log keeps only the address, so the sink must outlive the log or be removed first.
void Log::addSink(LogSink& sink) {
    std::lock_guard lock(mutex_);
    sinks_.push_back(&sink);
}

void Log::addSink(std::unique_ptr<LogSink> sink) {
    std::lock_guard lock(mutex_);
    sinks_.push_back(sink.get());
    owned_.push_back(std::move(sink));
}

// Stops delivery only; a sink the log owns stays alive until the log is destroyed.
void Log::removeSink(LogSink& sink) {
    std::lock_guard lock(mutex_);
    sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), &sink), sinks_.end());
}

double Log::now() {
    std::lock_guard lock(mutex_);
    return clock_();
}

std::string Log::format(const LogLine& line) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%.3f", line.seconds);
    std::string out = stamp;
    out += ' ';
    out += levelName(line.level);
    out += ' ';
    out += line.message;
    return out;
}

void Log::write(LogLevel level, std::string_view message) {
    // Held while the clock and sinks run, so neither may call back into this log: the second lock
    // would deadlock.
    std::lock_guard lock(mutex_);
    LogLine line{clock_(), level, std::string(message)};
    std::string text = format(line);
    for (LogSink* s : sinks_) s->write(line, text);
}

}  // namespace md

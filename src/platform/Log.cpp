/*
 * Prints each line to stderr with its level in brackets and passes the bare text to the registered
 * sinks. The console level, sink list and id counter share one state object behind one mutex. A
 * capture is itself a sink: it registers on construction, gathers lines, and unregisters on
 * destruction.
 */
#include "platform/Log.h"
#include "platform/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace sw {
namespace {
struct LogState {
    std::mutex mutex;
    LogLevel consoleLevel = LogLevel::Info;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
};
LogState& State() { static LogState s; return s; }
const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    auto& s = State();
    std::vector<std::pair<int, Sink>> sinks;
    {
        std::lock_guard lock(s.mutex);
        // The precision argument bounds the print, since a string_view need not end in a null.
        if (level >= s.consoleLevel) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(line.size()), line.data());
        // Copied under the lock but called after its release, so a sink may add or remove sinks
        // without deadlocking on this non-recursive mutex.
        sinks = s.sinks;
    }
    for (auto& [id, sink] : sinks) sink(level, line);
}

void Log::SetConsoleLevel(LogLevel level) { std::lock_guard lock(State().mutex); State().consoleLevel = level; }

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.emplace_back(s.nextId, std::move(sink));
    return s.nextId++;
}

void Log::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](auto& p) { return p.first == id; });
}

LogCapture::LogCapture() {
    id_ = Log::AddSink([this](LogLevel l, std::string_view t) { lines_.push_back({l, std::string(t)}); });
}
LogCapture::~LogCapture() { Log::RemoveSink(id_); }

bool LogCapture::Contains(std::string_view fragment, LogLevel atLeast) const {
    for (auto& l : lines_)
        if (l.level >= atLeast && l.text.find(fragment) != std::string::npos) return true;
    return false;
}
size_t LogCapture::Count(std::string_view fragment) const {
    size_t n = 0;
    for (auto& l : lines_) n += l.text.find(fragment) != std::string::npos;
    return n;
}

// Returns to the caller when NDEBUG is defined; otherwise aborts once the sinks have had the line.
void ProgrammerError(const char* file, int line, std::string_view message) {
    Log::Error("programmer error at {}:{}: {}", file, line, message);
#ifndef NDEBUG
    std::fflush(stderr);
    std::abort();
#endif
}

}  // namespace sw

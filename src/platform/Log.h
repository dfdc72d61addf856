#pragma once
// One logger for engine and game. Lines go to stderr and to any capture sinks (tests use them).
#include <fmt/format.h>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view line);
    template <class... A> static void Debug(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...)); }
    template <class... A> static void Info(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...)); }
    template <class... A> static void Warning(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...)); }
    template <class... A> static void Error(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...)); }

    // Lines below this level are dropped from stderr (sinks still see everything).
    static void SetConsoleLevel(LogLevel level);
    static int AddSink(Sink sink);   // returns an id for RemoveSink
    static void RemoveSink(int id);
};

// Collects log lines while alive; for tests.
class LogCapture {
public:
    struct Line { LogLevel level; std::string text; };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<Line>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment, LogLevel atLeast = LogLevel::Debug) const;
    size_t Count(std::string_view fragment) const;
    void Clear() { lines_.clear(); }
private:
    std::vector<Line> lines_;
    int id_;
};

}  // namespace sw

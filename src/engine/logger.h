#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zelvanor {

// Log levels, also the index into the printed name table.
enum LogLevel {
    LOG_NONE = 0,
    LOG_CONFIG = 1,
    LOG_INFO = 2,
    LOG_WARN = 3,
    LOG_ERROR = 4,
    LOG_CRITICAL = 5,
    LOG_ALL = 6
};

class Logger {
public:
    struct Output {
        std::string fileName;  // empty: standard output
        int level;
    };

    // Told every message that passes the threshold, with its level, besides the outputs.
    using Listener = std::function<void(int level, const std::string& message)>;

    static Logger& instance();

    void addOutput(int level, std::string fileName);
    // Returns the handle that removes the listener again.
    int addListener(Listener listener);
    void removeListener(int handle);
    void log(int level, std::string sourceFile, int line, std::string message);

    int getThreshold() const { return threshold; }
    void setThreshold(int value) { threshold = value; }
    // Drops every output; lets tests and tools start from a clean logger.
    void clearOutputs();

    // The line as log() writes it, for the given wall-clock time.
    static std::string formatLine(int level, const std::string& sourceFile, int line,
                                  const std::string& message, long long epochMilliseconds);

private:
    Logger() = default;
    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    std::vector<Output*> outputs;
    std::map<int, Listener> listeners;
    int nextListener = 1;
    int threshold = 5;
};

// printf-style formatting for log messages.
std::string formatMessage(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

}  // namespace zelvanor

#define ZV_LOG(level, ...)                                          \
    ::zelvanor::Logger::instance().log((level), __FILE__, __LINE__, \
                                       ::zelvanor::formatMessage(__VA_ARGS__))

/*
 * Filters each message by the threshold, formats it once as a line, and hands that line to the
 * outputs whose own level admits it. Listeners get the bare message instead, whatever the outputs'
 * levels are.
 */
#include "engine/logger.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <ctime>

namespace zelvanor {
namespace {

const char kLevelNames[7][9] = {"NONE", "CONFIG", "INFO", "WARN", "ERROR", "CRITICAL", "ALL"};

// A level outside the table is clamped so that a bad caller cannot read past it.
const char* levelName(int level) {
    if (level < 0) level = 0;
    if (level > 6) level = 6;
    return kLevelNames[level];
}

void writeLine(const Logger::Output& output, const std::string& line) {
    if (output.fileName.empty()) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fflush(stdout);
        return;
    }
    // The file is opened for appending and closed again for each line, so nothing stays buffered
    // between messages. A file that cannot be opened loses the line quietly.
    std::FILE* file = std::fopen(output.fileName.c_str(), "a");
    if (!file) return;
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
}

}  // namespace

Logger& Logger::instance() {
    // Allocated once and not deleted, so code running during static destruction can still log.
    static Logger* logger = new Logger();
    return *logger;
}

Logger::~Logger() {
    clearOutputs();
}

void Logger::addOutput(int level, std::string fileName) {
    outputs.push_back(new Output{std::move(fileName), level});
}

int Logger::addListener(Listener listener) {
    listeners.emplace(nextListener, std::move(listener));
    return nextListener++;
}

void Logger::removeListener(int handle) {
    listeners.erase(handle);
}

void Logger::clearOutputs() {
    for (Output* output : outputs) delete output;
    outputs.clear();
}

std::string Logger::formatLine(int level, const std::string& sourceFile, int line,
                               const std::string& message, long long epochMilliseconds) {
    std::time_t seconds = static_cast<std::time_t>(epochMilliseconds / 1000);
    int milliseconds = static_cast<int>(epochMilliseconds % 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char timeText[64];
    std::strftime(timeText, sizeof timeText, "(%d/%m/%Y %H:%M:%S.", &local);
    char tail[32];
    std::snprintf(tail, sizeof tail, "%d)", milliseconds);
    char lineText[16];
    std::snprintf(lineText, sizeof lineText, "%d", line);
    return std::string("[") + levelName(level) + "]" + timeText + tail + "[" + sourceFile + "](" +
           lineText + "):" + message + "\n";
}

void Logger::log(int level, std::string sourceFile, int line, std::string message) {
    // A threshold of 0 silences everything. With the initial 5, level 5 passes and level 6 is
    // dropped.
    if (threshold == 0 || threshold < level) return;
    auto now = std::chrono::system_clock::now().time_since_epoch();
    long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    std::string text = formatLine(level, sourceFile, line, message, ms);
    for (const Output* output : outputs) {
        if (output->level >= level) writeLine(*output, text);
    }
    for (const auto& [handle, listener] : listeners) listener(level, message);
}

std::string formatMessage(const char* pattern, ...) {
    va_list args;
    va_start(args, pattern);
    va_list copy;
    va_copy(copy, args);
    // The first pass only measures, and it uses a copy because formatting consumes the argument
    // list that the second pass needs.
    int size = std::vsnprintf(nullptr, 0, pattern, copy);
    va_end(copy);
    std::string text(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    // The extra byte is the terminator, which lands on the string's own closing null. An empty
    // result or a formatting error gives an empty string.
    if (size > 0) std::vsnprintf(&text[0], text.size() + 1, pattern, args);
    va_end(args);
    return text;
}

}  // namespace zelvanor

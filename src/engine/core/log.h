#pragma once

#include <functional>
#include <string>

#include <fmt/format.h>

#include "engine/core/object.h"

namespace Engine::Log {

enum class Level { Info, Warning, Error };

struct Entry {
    Level level;
    std::string text;     ///< May hold rich-text tags.
    std::string context;  ///< The object that the line is about, if any.
};

/// May be called from any thread.
void Write(Level level, std::string text, const Object* context = nullptr);

template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::Info, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::Warning, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::Error, fmt::format(format, std::forward<Args>(args)...));
}

/// Receives every line for as long as it exists, on the thread that wrote it and under the log's lock.
class Listener {
public:
    explicit Listener(std::function<void(const Entry&)> receive);
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    ~Listener();

    const std::function<void(const Entry&)> receive;
};

/// Writes a line to the standard error stream, without its rich-text tags.
void Print(const Entry& entry);

std::string StripRichText(std::string_view text);

/// Text that came from outside, fit for one line: control characters are written as escapes ("\n", "\x1B"), so
/// that it can neither start a line of its own, nor reach the terminal, nor end the line early.
std::string Escaped(std::string_view text);

/// Logs the exception being handled. A cancellation is no error and passes silently.
void CurrentException(const std::string& context);

/// Runs a callback of game code so that an exception is logged with the object's path and goes no further.
template <class Callback>
void Guarded(const Object& context, Callback&& callback) {
    try {
        callback();
    } catch (...) {
        CurrentException(context.DebugName());
    }
}

}  // namespace Engine::Log

/*
 * Passes log lines to the registered listeners, one line at a time across all threads. Write
 * builds the entry, takes the lock and calls the listeners in the order they registered; Print is
 * its fallback when there are none. CurrentException turns the exception being handled into an
 * error line and raises a flag meanwhile, which a listener can query through IsUncaughtException.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "engine/core/cancellation.h"
#include "engine/core/uncaught.h"

namespace Engine::Log {
namespace {

// One per thread: listeners run on the thread that wrote the line, so they see its flag and not
// that of another thread.
thread_local bool reportingException = false;

// Recursive, because a listener that logs something itself enters Write again on a thread that
// already holds the lock.
std::recursive_mutex mutex;
// Not owned. Each listener is here from its constructor to its destructor, and cannot be copied.
std::vector<const Listener*> listeners;

/// The length of the rich-text tag that the text begins with, or 0.
std::size_t TagLength(std::string_view text) {
    // The entries ending in "=" take a value, so the length runs to the next '>': 12 for
    // "<color=#fff>". Without a '>', npos + 1 wraps to 0 and the text counts as no tag.
    for (const std::string_view tag : {"<b>", "</b>", "<i>", "</i>", "<color=", "</color>", "<size=", "</size>"}) {
        if (text.starts_with(tag)) return text.find('>') + 1;
    }
    return 0;
}

}  // namespace

void Write(Level level, std::string text, const Object* context) {
    const Entry entry{level, std::move(text), context ? context->DebugName() : ""};
    const std::scoped_lock lock(mutex);
    // With nobody listening, an Info line is dropped.
    if (listeners.empty() && level != Level::Info) Print(entry);
    // Iterates over a copy, since a receiver may register another listener and so reallocate the
    // vector.
    for (const Listener* listener : std::vector(listeners)) listener->receive(entry);
}

Listener::Listener(std::function<void(const Entry&)> receive) : receive(std::move(receive)) {
    // The callback is already in place here, so another thread can call it as soon as the lock is
    // released.
    const std::scoped_lock lock(mutex);
    listeners.push_back(this);
}

Listener::~Listener() {
    // Waits until a Write on another thread has finished, so the callback is not destroyed while
    // that thread runs it.
    const std::scoped_lock lock(mutex);
    std::erase(listeners, this);
}

void Print(const Entry& entry) {
    const char* prefix = entry.level == Level::Error ? "error: " : entry.level == Level::Warning ? "warning: " : "";
    const std::string context = entry.context.empty() ? "" : " (" + entry.context + ")";
    std::fputs(fmt::format("{}{}{}\n", prefix, StripRichText(entry.text), context).c_str(), stderr);
}

std::string StripRichText(std::string_view text) {
    std::string plain;
    while (!text.empty()) {
        const std::size_t tag = text.front() == '<' ? TagLength(text) : 0;
        if (tag == 0) plain += text.front();
        // Drops a whole tag or one character, so every round makes progress: "<b>hi</b> <3"
        // becomes "hi <3".
        text.remove_prefix(std::max<std::size_t>(tag, 1));
    }
    return plain;
}

std::string Escaped(std::string_view text) {
    std::string safe;
    safe.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        // The controls above ASCII, in UTF-8, which some terminals obey as well.
        if (byte == 0xC2 && next >= 0x80 && next < 0xA0) {
            safe += fmt::format("\\u{:04X}", next);
            ++i;
        } else if (byte == '\n') {
            safe += "\\n";
        } else if (byte == '\r') {
            safe += "\\r";
        } else if (byte == '\t') {
            safe += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            safe += fmt::format("\\x{:02X}", byte);
        } else {
            safe += text[i];
        }
    }
    return safe;
}

bool IsUncaughtException() {
    return reportingException;
}

// Call this only inside a catch block: the bare throw below terminates the program when no
// exception is being handled.
void CurrentException(const std::string& context) {
    reportingException = true;
    try {
        throw;
    } catch (const OperationCancelled&) {
    } catch (const std::exception& error) {
        Error("{}: {}", context, error.what());
    } catch (...) {
        Error("{}: unknown exception", context);
    }
    reportingException = false;
}

}  // namespace Engine::Log

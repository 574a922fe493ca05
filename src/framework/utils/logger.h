#pragma once

#include <string>
#include <vector>

#include "framework/framework.h"

namespace Zavrolen::Utils {

/// Rich-text markup, as the log and the interface's texts understand it.
namespace StringExtension {

std::string Bold(std::string_view text);
std::string Italic(std::string_view text);
std::string Color(std::string_view text, std::string_view color);
std::string Size(std::string_view text, int size);

}  // namespace StringExtension

NAMED_ENUM(LoggerColor, WHITE, YELLOW, BLUE, GREEN, RED);

/// What the framework's services write through. A disabled logger writes nothing, not even errors.
class IZLogger {
public:
    virtual ~IZLogger() = default;

    virtual bool Enabled() const = 0;
    virtual void SetLogEnabled(bool enabled) = 0;
    virtual void Log(std::string_view text, LoggerColor color = LoggerColor::WHITE,
                     const Object* context = nullptr) = 0;
    virtual void LogWithTitle(std::string_view title, std::string_view text, LoggerColor color = LoggerColor::WHITE,
                              const Object* context = nullptr) = 0;
    virtual void LogWarning(std::string_view text) = 0;
    virtual void LogError(std::string_view text) = 0;
};

class ZLogger : public Component, public IZLogger {
public:
    struct LoggerColorData {
        void Describe(Fields& fields);

        LoggerColor colorName = LoggerColor::WHITE;
        Color color;
    };

    void Describe(Fields& fields) override;

    bool Enabled() const override { return logEnabled_; }
    void SetLogEnabled(bool enabled) override { logEnabled_ = enabled; }
    void Log(std::string_view text, LoggerColor color, const Object* context) override;
    void LogWithTitle(std::string_view title, std::string_view text, LoggerColor color, const Object* context) override;
    void LogWarning(std::string_view text) override;
    void LogError(std::string_view text) override;

private:
    std::string GetColor(LoggerColor color) const;
    void Write(Log::Level level, std::string text, const Object* context = nullptr) const;

    bool logEnabled_ = true;
    std::vector<LoggerColorData> colors_;
    std::string defaultColor_ = "white";
};

}  // namespace Zavrolen::Utils

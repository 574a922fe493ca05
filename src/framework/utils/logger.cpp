#include "framework/utils/logger.h"

namespace Zavrolen::Utils {

std::string StringExtension::Bold(std::string_view text) {
    return fmt::format("<b>{}</b>", text);
}

std::string StringExtension::Italic(std::string_view text) {
    return fmt::format("<i>{}</i>", text);
}

std::string StringExtension::Color(std::string_view text, std::string_view color) {
    return fmt::format("<color={0}>{1}</color>", color, text);
}

std::string StringExtension::Size(std::string_view text, int size) {
    return fmt::format("<size={0}>{1}</size>", size, text);
}

void ZLogger::LoggerColorData::Describe(Fields& fields) {
    fields.Required("colorName", colorName);
    fields.Required("color", color);
}

void ZLogger::Describe(Fields& fields) {
    fields("logEnabled", logEnabled_);
    fields("colors", colors_);
    fields("defaultColor", defaultColor_);
}

void ZLogger::Log(std::string_view text, LoggerColor color, const Object* context) {
    Write(Log::Level::Info, StringExtension::Color(text, GetColor(color)), context);
}

void ZLogger::LogWithTitle(std::string_view title, std::string_view text, LoggerColor color, const Object* context) {
    constexpr int titleSize = 12;
    const std::string value = GetColor(color);
    const std::string heading = StringExtension::Size(StringExtension::Bold(title), titleSize);
    Write(Log::Level::Info, StringExtension::Color(heading, value) + " : " + StringExtension::Color(text, value),
          context);
}

void ZLogger::LogWarning(std::string_view text) {
    Write(Log::Level::Warning, std::string(text));
}

void ZLogger::LogError(std::string_view text) {
    Write(Log::Level::Error, std::string(text));
}

std::string ZLogger::GetColor(LoggerColor color) const {
    const auto byte = [](float channel) { return std::lround(std::clamp(channel, 0.0f, 1.0f) * 255); };
    for (const auto& [name, value] : colors_) {
        if (name == color) return fmt::format("#{:02X}{:02X}{:02X}", byte(value.r), byte(value.g), byte(value.b));
    }
    return defaultColor_;
}

void ZLogger::Write(Log::Level level, std::string text, const Object* context) const {
    if (logEnabled_) Log::Write(level, std::move(text), context);
}

}  // namespace Zavrolen::Utils

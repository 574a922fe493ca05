#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/named_enum.h"

namespace Engine {

class Data;
class TypeRegistry;
struct Loading;

/// NameOf and FindEnumerator convert to and from the languages' names.
NAMED_ENUM(Language, English, Spanish, Russian, Portuguese, German, Chinese, French);

/// The texts of content/text/*.yaml, each `key: {en:, es:, ru:, pt:, de:, zh:, fr:}`.
namespace Localization {

/// At first the device's language, or English when that is none of ours.
Language CurrentLanguage();
void SetLanguage(Language language);

/// Raised when the language has changed, or a text in it has been overridden.
Event<>& LanguageChanged();

/// "en", "es" and so on.
std::string_view CodeOf(Language language);
/// Takes a code or a locale: "pt", "pt_BR".
std::optional<Language> LanguageOfCode(std::string_view code);

bool HasTerm(std::string_view key);
std::vector<std::string> Terms();

std::optional<std::string> TryTranslate(std::string_view key);
/// The text in the current language, or the key itself when there is none.
std::string Translate(std::string_view key);
/// The same, with every "{0}" replaced.
std::string Translate(std::string_view key, std::string_view replacement);

/// Replaces one translation of an existing term for this run; an empty text clears it. False for an unknown term.
bool Override(std::string_view key, Language language, std::string text);

}  // namespace Localization

/// A text's key. As a field it must be empty or name a text that exists.
struct TextKey : std::string {
    TextKey() = default;
    TextKey(const char* key) : std::string(key) {}
    TextKey(std::string key) : std::string(std::move(key)) {}

    const std::string& key() const { return *this; }
    std::string Translated() const { return Localization::Translate(*this); }
};

inline std::string_view format_as(const TextKey& key) {
    return key;
}

void ReadField(const Data& data, TextKey& key, Loading&);

void RegisterLocalizationTypes(TypeRegistry& types);

}  // namespace Engine

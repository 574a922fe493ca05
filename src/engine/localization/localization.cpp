/*
 * Keeps the current language and looks up texts by key, reading an entry from the content library
 * on its first lookup and caching it in a Texts object held by Runtime. Lookups run from Translate
 * through TryTranslate to Texts::Find, and an unknown key or empty text ends as the key itself.
 * SetLanguage and Override write to that same object before they raise its event, so a handler
 * already reads the new text. The content check and TextKey fields go to the library directly and
 * leave the cache alone.
 */
#include "engine/localization/localization.h"

#include <array>
#include <map>
#include <set>

#include "engine/core/content.h"
#include "engine/core/runtime.h"
#include "engine/device/device.h"
#include "engine/scene/type_registry.h"

namespace Engine {
namespace {

constexpr std::string_view textFolder = "text";
/// In the order of Language.
constexpr std::array<std::string_view, 7> codes = {"en", "es", "ru", "pt", "de", "zh", "fr"};

struct Term {
    void Describe(Fields& fields) {
        for (std::size_t i = 0; i < codes.size(); ++i) fields(codes[i], texts[i]);
    }

    // The enumerator's value is the index here and in codes, so a new language needs the same
    // place in both lists; at() throws for a value beyond them.
    std::string& In(Language language) { return texts.at(static_cast<std::size_t>(language)); }

    std::array<std::string, codes.size()> texts;
};

struct Texts : Object {
    /// Read on first use, so that one bad entry spoils no other.
    Term* Find(std::string_view key) {
        if (const auto known = terms.find(key); known != terms.end()) return &known->second;
        const auto& library = Content::Library(textFolder);
        const auto entry = library.find(key);
        // The right side is evaluated first, so an entry whose reading throws is not inserted and
        // is read again at the next lookup. A std::map does not move its nodes, so the pointer
        // stays valid as further terms are added.
        return entry == library.end() ? nullptr : &(terms[entry->first] = Read<Term>(entry->second));
    }

    std::map<std::string, Term, std::less<>> terms;
    Language language = Localization::LanguageOfCode(Device::Locale()).value_or(Language::English);
    Event<> changed;
};

Texts& texts() {
    return Runtime::Get<Texts>();
}

std::set<std::string> PlaceholdersOf(const std::string& text) {
    std::set<std::string> found;
    for (char digit = '0'; digit <= '9'; ++digit) {
        const std::string placeholder{'{', digit, '}'};
        if (text.find(placeholder) != text.npos) found.insert(placeholder);
    }
    return found;
}

void CheckTerm(const std::string& key, const Data& data, std::vector<std::string>& problems) {
    const Term term = Read<Term>(data);
    std::set<std::string> placeholders;
    // Gathers the placeholders of all languages, so one that stands in a single text is expected
    // in the others: with "{0} of {1}" in en and "{0}" in de, {1} is reported for de.
    for (const std::string& text : term.texts) placeholders.merge(PlaceholdersOf(text));

    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (term.texts[i].empty()) {
            problems.push_back(fmt::format("{}: expected '{}' to have a text in {}", data.Where(), key, codes[i]));
            // An empty text is reported once, and not again for each placeholder it lacks.
            continue;
        }
        for (const std::string& placeholder : placeholders) {
            if (term.texts[i].find(placeholder) != std::string::npos) continue;
            problems.push_back(fmt::format("{}: expected {} in the {} text of '{}', as in the other languages",
                                           data.Where(), placeholder, codes[i], key));
        }
    }
}

void CheckTexts(std::vector<std::string>& problems) {
    for (const auto& [key, data] : Content::Library(textFolder)) {
        try {
            CheckTerm(key, data, problems);
        } catch (const ContentError& error) {
            problems.emplace_back(error.what());
        }
    }
}

}  // namespace

namespace Localization {

Language CurrentLanguage() {
    return texts().language;
}

void SetLanguage(Language language) {
    // The comparison is with the language before, so setting the one already in use raises
    // nothing.
    if (std::exchange(texts().language, language) != language) texts().changed.Raise();
}

Event<>& LanguageChanged() {
    return texts().changed;
}

std::string_view CodeOf(Language language) {
    return codes.at(static_cast<std::size_t>(language));
}

std::optional<Language> LanguageOfCode(std::string_view code) {
    // Cuts a locale at its first separator: "pt_BR" becomes "pt", found at index 3, which is
    // Portuguese. Without a separator substr keeps the whole code.
    const auto found = std::find(codes.begin(), codes.end(), code.substr(0, code.find_first_of("_-")));
    return found == codes.end() ? std::nullopt : std::optional(static_cast<Language>(found - codes.begin()));
}

bool HasTerm(std::string_view key) {
    return Content::Library(textFolder).contains(key);
}

std::vector<std::string> Terms() {
    std::vector<std::string> keys;
    for (const auto& [key, data] : Content::Library(textFolder)) keys.push_back(key);
    return keys;
}

std::optional<std::string> TryTranslate(std::string_view key) {
    Term* term = texts().Find(key);
    if (!term || term->In(CurrentLanguage()).empty()) return std::nullopt;
    return term->In(CurrentLanguage());
}

std::string Translate(std::string_view key) {
    return TryTranslate(key).value_or(std::string(key));
}

std::string Translate(std::string_view key, std::string_view replacement) {
    constexpr std::string_view placeholder = "{0}";
    std::string text = Translate(key);
    // The search goes on behind the inserted text, so a replacement that itself contains "{0}" is
    // not expanded again and the loop ends.
    for (auto at = text.find(placeholder); at != text.npos; at = text.find(placeholder, at + replacement.size())) {
        text.replace(at, placeholder.size(), replacement);
    }
    return text;
}

bool Override(std::string_view key, Language language, std::string text) {
    Term* term = texts().Find(key);
    if (!term) return false;
    // Changes the cached term alone; the content library, and with it HasTerm and the content
    // check, keeps the entry as it was.
    term->In(language) = std::move(text);
    if (language == CurrentLanguage()) texts().changed.Raise();
    return true;
}

}  // namespace Localization

void ReadField(const Data& data, TextKey& key, Loading&) {
    key = data.Text();
    if (!key.empty() && !Localization::HasTerm(key)) data.FailUnknown("text key", key, Localization::Terms());
}

void RegisterLocalizationTypes(TypeRegistry& types) {
    types.AddCheck(CheckTexts);
}

}  // namespace Engine

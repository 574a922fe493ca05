/*
 * Keeps two flat JSON files in the data folder, each read once and then served from memory.
 * Changes to settings are gathered and written together shortly after the first of them, on Save,
 * or when the run ends. Secrets are written as soon as they are set, and Keep compares memory with
 * the disk to see whether another write is needed.
 */
#include "engine/storage/stored_settings.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/storage/files.h"

namespace Engine {
namespace {

using Json = nlohmann::json;

/// A flat JSON object in the data folder.
class KeyValueFile : public Object {
public:
    KeyValueFile(std::string_view name, Files::Access access) : path_(DataFolder() / name), access_(access) {
        if (!Files::Exists(path_)) return;
        // With exceptions turned off, broken or empty text parses to a discarded value, which is
        // not an object. An unreadable file thus ends up set aside like a damaged one, and the
        // values start empty.
        Json parsed = Json::parse(Files::Read(path_).value_or(""), nullptr, false);
        // One nested value rejects the whole file: {"a": 1} is taken, {"a": [1]} is set aside.
        if (parsed.is_object() && std::all_of(parsed.begin(), parsed.end(), std::mem_fn(&Json::is_primitive))) {
            values = std::move(parsed);
        } else {
            Files::SetAside(path_, "it is not a JSON object of plain values");
        }
    }

    /// Null when there is no such key.
    const Json& operator[](std::string_view key) const {
        // Gives a missing key something to refer to, so that looking one up adds nothing to the
        // values. The reference returned for a key that exists lasts only until that entry is
        // erased.
        static const Json none;
        const auto found = values.find(key);
        return found == values.end() ? none : *found;
    }

    bool Write() const {
        // Text that is not valid UTF-8 gets replacement characters; by default dump would throw.
        return Files::Replace(path_, values.dump(2, ' ', false, Json::error_handler_t::replace) + '\n', access_);
    }

    Json values = Json::object();

protected:
    std::filesystem::path path_;

private:
    Files::Access access_;
};

class Settings : public KeyValueFile {
public:
    Settings() : KeyValueFile("settings.json", Files::Access::Normal) {
        Runtime::On(Phase::EndOfFrame, this, [this] {
            if (saveAt_ && Time::RealNow() >= *saveAt_) Save();
        });
    }

    ~Settings() override {
        if (unsaved_) Write();
    }

    void Set(std::string_view key, Json value) {
        const Json& old = (*this)[key];
        // JSON numbers compare by value, so 1 equals 1.0, yet GetInt and GetFloat each accept only
        // their own kind. Without the second test, SetFloat of 1 over a stored integer 1 would be
        // skipped and GetFloat would go on returning the fallback.
        if (old == value && old.is_number_float() == value.is_number_float()) return;
        values[key] = std::move(value);
        Changed();
    }

    // Later changes do not push the deadline back: with changes at 10.0, 10.2 and 10.4 seconds,
    // the write comes at the first end of frame from 10.5 on.
    void Changed() {
        unsaved_ = true;
        // A slider being dragged must not sync the disk in every frame.
        if (!saveAt_) saveAt_ = Time::RealNow() + saveDelaySeconds;
    }

    // The deadline is cleared even if the write fails, so a full disk is not tried again in every
    // frame. The values stay unsaved, and the next change, Save or the destructor tries once more.
    bool Save() {
        saveAt_.reset();
        if (unsaved_) unsaved_ = !Write();
        return !unsaved_;
    }

private:
    static constexpr double saveDelaySeconds = 0.5;

    bool unsaved_ = false;
    std::optional<double> saveAt_;
};

struct Secrets : KeyValueFile {
    Secrets() : KeyValueFile("protected.json", Files::Access::OwnerOnly) {
        // Written by hand or copied in, it may be readable by others; nothing else would ever narrow it.
        std::error_code ignored;
        constexpr auto ownerOnly = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
        // While another run holds the folder, even the permissions are left alone. An error here
        // is ignored; a later Write puts a file made for the owner only in its place.
        if (Files::Exists(path_) && !DataFolderInUse()) std::filesystem::permissions(path_, ownerOnly, ignored);
    }

    /// Whether the file, as it is now on the disk, holds the entry as this run knows it.
    bool OnDisk(std::string_view entry) const {
        const Json stored = Json::parse(Files::Read(path_).value_or(""), nullptr, false);
        // A missing, unreadable or malformed file leads to end() and so counts as not holding the
        // entry.
        const auto found = stored.is_object() ? stored.find(entry) : stored.end();
        return found != stored.end() && *found == (*this)[entry];
    }
};

Settings& settings() {
    return Runtime::Get<Settings>();
}

}  // namespace

namespace StoredSettings {

// A key stored as null counts as missing.
bool HasKey(std::string_view key) {
    return !settings()[key].is_null();
}

int GetInt(std::string_view key, int fallback) {
    const Json& value = settings()[key];
    // A stored 3000000000 does not fit an int and reads as the fallback, as does 1.0, which is not
    // an integer.
    return value.is_number_integer() && std::in_range<int>(value.get<std::int64_t>()) ? value.get<int>() : fallback;
}

float GetFloat(std::string_view key, float fallback) {
    const Json& value = settings()[key];
    // An integer written by hand, such as 1, reads as the fallback; 1.0 is accepted. So is nothing
    // beyond the range of float, such as 1e39.
    const bool fits = value.is_number_float() && std::abs(value.get<double>()) <= std::numeric_limits<float>::max();
    return fits ? value.get<float>() : fallback;
}

std::string GetString(std::string_view key, std::string fallback) {
    const Json& value = settings()[key];
    return value.is_string() ? value.get<std::string>() : fallback;
}

void SetInt(std::string_view key, int value) {
    settings().Set(key, value);
}

void SetFloat(std::string_view key, float value) {
    settings().Set(key, value);
}

void SetString(std::string_view key, std::string value) {
    settings().Set(key, std::move(value));
}

// Erasing an unknown key schedules no write.
void DeleteKey(std::string_view key) {
    if (settings().values.erase(key) > 0) settings().Changed();
}

void DeleteAll() {
    settings().values.clear();
    settings().Changed();
}

bool Save() {
    return settings().Save();
}

}  // namespace StoredSettings

std::optional<std::string> ProtectedStorage::Get(std::string_view entry) {
    const Json& value = Runtime::Get<Secrets>()[entry];
    return value.is_string() ? std::optional(value.get<std::string>()) : std::nullopt;
}

// An entry this run does not have returns false without touching the disk. The file is read before
// it is written, so an intact one is left as it is.
bool ProtectedStorage::Keep(std::string_view entry) {
    Secrets& secrets = Runtime::Get<Secrets>();
    return !secrets[entry].is_null() && (secrets.OnDisk(entry) || secrets.Write());
}

// The secret stays in memory even when the write fails, so Get still returns it in this run and
// Keep can try again.
bool ProtectedStorage::Set(std::string_view entry, std::string secret) {
    Secrets& secrets = Runtime::Get<Secrets>();
    secrets.values[entry] = std::move(secret);
    return secrets.Write();
}

}  // namespace Engine

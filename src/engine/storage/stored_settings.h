#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Small values that outlast the run, in settings.json of the data folder. A key that is missing, or holds another
/// kind of value, reads as the fallback. Changes reach the disk within a second, when the run ends, and on Save.
namespace Engine::StoredSettings {

bool HasKey(std::string_view key);

int GetInt(std::string_view key, int fallback = 0);
float GetFloat(std::string_view key, float fallback = 0);
std::string GetString(std::string_view key, std::string fallback = {});

void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string value);

void DeleteKey(std::string_view key);
void DeleteAll();

/// False when the file could not be written; the values then last for this run.
bool Save();

}  // namespace Engine::StoredSettings

/// Secrets, in a file of the data folder that only the user can read.
namespace Engine::ProtectedStorage {

std::optional<std::string> Get(std::string_view entry);
/// Written at once; false when that failed.
bool Set(std::string_view entry, std::string secret);
/// Writes the file again unless it holds the entry as this run knows it, as when the file was deleted or a write
/// failed. False when the entry is still not kept, or this run has none.
bool Keep(std::string_view entry);

}  // namespace Engine::ProtectedStorage

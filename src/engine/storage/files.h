#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// Where the player's files live: the runtime's option, or else the user's folder by XDG. Made when first asked for.
const std::filesystem::path& DataFolder();

/// True when another run holds the data folder. This one then writes nothing there, so that neither loses the other's
/// progress; the game refuses to start.
bool DataFolderInUse();

/// Nothing here throws. The first write of a run that fails is reported with one plain warning, and play goes on.
namespace Files {

enum class Access { Normal, OwnerOnly };

bool Exists(const std::filesystem::path& path);

/// Nothing when the file is missing or cannot be read.
std::optional<std::string> Read(const std::filesystem::path& path);

/// Writes beside the file, syncs and renames, so that a crash leaves either the old contents or the new.
bool Replace(const std::filesystem::path& path, std::string_view contents, Access access = Access::Normal);

/// Where Replace writes the file before it takes the file's name: a name of this process's own, so that no other
/// writer's file is ever taken for it.
std::filesystem::path Temporary(const std::filesystem::path& path);

/// Renames a file that cannot be understood to "<name>.damaged" (numbered, if that is taken) and warns. Should that
/// fail, Replace refuses the path for the rest of the run.
bool SetAside(const std::filesystem::path& path, std::string_view reason);

/// True when the file is gone, or never was.
bool Remove(const std::filesystem::path& path);

/// Adds a line to a log. One that would outgrow the bound first becomes "<name>.old", in place of the one before.
bool AppendLine(const std::filesystem::path& path, std::string_view line, std::uintmax_t maxBytes);

}  // namespace Files
}  // namespace Engine

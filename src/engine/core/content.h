#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/data.h"

/// The files under the content folders. Paths are relative to them, such as "models/van.yaml".
namespace Engine::Content {

std::optional<std::filesystem::path> Find(std::string_view path);

/// Parsed once and kept. A map that is only {include: other/file.yaml} stands for that file, and in a list such a
/// file's items are spliced in.
const Data& Read(std::string_view path);

/// The names of the files below a folder, sorted, without the folder and the extension: "doors/wooden".
std::vector<std::string> List(std::string_view folder, std::string_view extension = ".yaml");

/// The entries of all YAML files below a folder, each file a map from names to definitions. A name given twice is
/// an error.
const std::map<std::string, Data, std::less<>>& Library(std::string_view folder);

/// Where the bake tool puts or has put something.
std::filesystem::path Baked(std::string_view path);

/// The services settings: the file named in the options laid over settings/services.yaml.
const Data& Services();

/// settings/project.yaml
struct Project {
    std::string name;
    std::string identifier;
    std::string context;
    std::vector<std::string> scenes;
    std::vector<std::string> tags;
    std::vector<std::string> layers;
};
const Project& project();

}  // namespace Engine::Content

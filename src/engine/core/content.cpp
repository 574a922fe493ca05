/*
 * Finds, parses and caches the YAML files under the content folders, which are searched in order
 * so that the first folder holding a path wins. Reading a file resolves its includes by reading
 * those files the same way, so shared includes are parsed once too. Libraries merge many files
 * into one table of names, and the resource functions at the end pick between such a table and one
 * file per name. The caches belong to the current Runtime and fill on first use.
 */
#include "engine/core/content.h"

#include <set>

#include "engine/core/resources.h"
#include "engine/core/runtime.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;
using Definitions = std::map<std::string, Data, std::less<>>;

// References handed out by Read and Library point into these maps. Map nodes stay put when others
// are added, so entries must not be erased or overwritten while such references are in use.
struct ContentCache : Object {
    Definitions files;
    std::set<std::string, std::less<>> beingRead;
    std::map<std::string, Definitions, std::less<>> libraries;
    std::optional<Data> services;
    std::optional<Content::Project> project;
};

// Keyed by type as well as name, so two types can load the same name without sharing an entry. The
// pointer is untyped, and only the key tells what it may be cast to.
struct ResourceCache : Object {
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> loaded;
};

const std::vector<fs::path>& Dirs() {
    return Runtime::Current().options().contentDirs;
}

// A map that has other keys beside "include" is ordinary data and gives null here.
const Data* IncludeOf(const Data& data) {
    return data.IsMap() && data.Entries().size() == 1 ? data.Find("include") : nullptr;
}

Data WithIncludes(const Data& data) {
    if (const Data* path = IncludeOf(data)) {
        // Checked before Read so that the error points at the line with the include, not just at
        // the missing file.
        if (!Content::Find(path->Text())) path->Fail("expected a content file, but there is no " + path->Text());
        return Content::Read(path->Text());
    }
    if (data.IsMap()) {
        std::vector<Data::Entry> entries;
        for (const auto& [key, value] : data.Entries()) entries.push_back({key, WithIncludes(value)});
        return data.WithEntries(std::move(entries));
    }
    if (!data.IsList()) return data;
    std::vector<Data> items;
    for (const Data& item : data.Items()) {
        const Data value = WithIncludes(item);
        // Only an included list is spliced: with b.yaml holding [x, y], [a, {include: b.yaml}]
        // becomes [a, x, y]. An empty file adds nothing, an included map becomes one item, and a
        // list written in place stays nested.
        if (IncludeOf(item) && (value.IsList() || value.IsNull())) {
            items.insert(items.end(), value.Items().begin(), value.Items().end());
        } else {
            items.push_back(value);
        }
    }
    return data.WithItems(std::move(items));
}

std::set<std::string> ListIn(const fs::path& folder, std::string_view extension) {
    std::set<std::string> names;
    if (!fs::is_directory(folder)) return names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != extension) continue;
        // Forward slashes on every platform, so names match those written in content.
        names.insert(entry.path().lexically_relative(folder).replace_extension().generic_string());
    }
    return names;
}

std::string FileOf(std::string_view folder, std::string_view name) {
    return folder.empty() ? fmt::format("{}.yaml", name) : fmt::format("{}/{}.yaml", folder, name);
}

}  // namespace

namespace Content {

std::optional<fs::path> Find(std::string_view path) {
    for (const fs::path& dir : Dirs()) {
        std::error_code error;
        // The error code keeps a path that cannot be examined from throwing; it counts as not
        // found.
        if (fs::path file = dir / path; fs::is_regular_file(file, error)) return file;
    }
    return std::nullopt;
}

const Data& Read(std::string_view path) {
    ContentCache& cache = Runtime::Get<ContentCache>();
    if (const auto found = cache.files.find(path); found != cache.files.end()) return found->second;

    const std::optional<fs::path> file = Find(path);
    if (!file) throw ContentError((Dirs().back() / path).string() + ": this content file is missing");
    const Data parsed = Data::ParseFile(*file);

    const auto [reading, first] = cache.beingRead.emplace(path);
    // A file enters the cache only once its includes are resolved. If a includes b and b includes
    // a, the second read of a therefore misses the cache and finds its path still listed here.
    if (!first) parsed.Fail("the file includes itself");
    try {
        // The right side runs before the map slot is created, so a failed include leaves no empty
        // entry behind.
        const Data& data = cache.files[std::string(path)] = WithIncludes(parsed);
        cache.beingRead.erase(reading);
        return data;
    } catch (...) {
        // Without this, a later attempt would report a false self-inclusion instead of the real
        // error.
        cache.beingRead.erase(reading);
        throw;
    }
}

std::vector<std::string> List(std::string_view folder, std::string_view extension) {
    std::set<std::string> names;
    for (const fs::path& dir : Dirs()) names.merge(ListIn(dir / folder, extension));
    return {names.begin(), names.end()};
}

const Definitions& Library(std::string_view folder) {
    auto& libraries = Runtime::Get<ContentCache>().libraries;
    if (const auto found = libraries.find(folder); found != libraries.end()) return found->second;

    // An earlier content folder may shadow a later one's files and names.
    Definitions library;
    std::set<std::string> filesRead;
    for (const fs::path& dir : Dirs()) {
        // Kept apart per content folder, because a name repeated within one folder is an error
        // while a repeat across folders is shadowing.
        Definitions ofDir;
        for (const std::string& file : ListIn(dir / folder, ".yaml")) {
            // Read would return the earlier folder's copy again, and its names could then clash
            // with this folder's own files.
            if (!filesRead.insert(file).second) continue;
            for (const auto& [name, definition] : Read(FileOf(folder, file)).Entries()) {
                const auto [first, added] = ofDir.emplace(name, definition);
                if (!added) definition.Fail(fmt::format("'{}' is already defined at {}", name, first->second.Where()));
            }
        }
        // Merging leaves names that are already present alone, so the earlier folder's definition
        // stands.
        library.merge(ofDir);
    }
    return libraries[std::string(folder)] = std::move(library);
}

fs::path Baked(std::string_view path) {
    return Runtime::Current().options().bakedDir / path;
}

const Data& Services() {
    std::optional<Data>& services = Runtime::Get<ContentCache>().services;
    if (!services) {
        const Data& shipped = Read("settings/services.yaml");
        const fs::path& file = Runtime::Current().options().servicesFile;
        // Parsed directly rather than through Read, so includes in this file are not resolved.
        const Data own = file.empty() ? Data() : Data::ParseFile(file);
        for (const auto& [service, settings] : own.Entries()) {
            if (shipped.Find(service)) continue;
            std::vector<std::string> known;
            for (const Data::Entry& entry : shipped.Entries()) known.push_back(entry.key);
            settings.FailUnknown("service", service, known);
        }
        // MergedWith returns its argument if that is not a map, so an absent or empty file would
        // otherwise wipe out the shipped settings.
        services = own.IsNull() ? shipped : shipped.MergedWith(own);
    }
    return *services;
}

const Project& project() {
    std::optional<Project>& cached = Runtime::Get<ContentCache>().project;
    if (!cached) {
        constexpr std::size_t mostLayers = 32;
        Project project;
        Loading loading;
        Fields fields(Read("settings/project.yaml"), loading);
        fields.Required("name", project.name);
        fields.Required("identifier", project.identifier);
        fields.Required("context", project.context);
        fields.Required("scenes", project.scenes);
        fields("tags", project.tags);
        fields("layers", project.layers);
        fields.Expect(!project.layers.empty() && project.layers.size() <= mostLayers, "layers", "1 to 32 layers");
        fields.Finish();
        // Stored only after all checks have passed; an error on the way leaves the cache empty.
        cached = std::move(project);
    }
    return *cached;
}

}  // namespace Content

namespace Resources {

bool Exists(ResourceFolder folder, std::string_view name) {
    if (folder.layout == ResourceFolder::Library) return Content::Library(folder.path).contains(name);
    const std::string file = FileOf(folder.path, name);
    return Runtime::Get<ContentCache>().files.contains(file) || Content::Find(file);
}

std::vector<std::string> Names(ResourceFolder folder) {
    if (folder.layout == ResourceFolder::OnePerFile) return Content::List(folder.path);
    std::vector<std::string> names;
    for (const auto& entry : Content::Library(folder.path)) names.push_back(entry.first);
    return names;
}

const Data& Definition(ResourceFolder folder, std::string_view name, const Data& asker) {
    // The asker supplies the position for the error. This check also guarantees that the lookup
    // below finds its entry.
    if (!Exists(folder, name)) asker.FailUnknown(fmt::format("name in {}/:", folder.path), name, Names(folder));
    if (folder.layout == ResourceFolder::Library) return Content::Library(folder.path).find(name)->second;
    return Content::Read(FileOf(folder.path, name));
}

// A key not seen before gets an empty pointer, returned by reference so that the caller can fill
// it in place.
std::shared_ptr<void>& CacheSlot(std::type_index type, std::string_view name) {
    return Runtime::Get<ResourceCache>().loaded[{type, std::string(name)}];
}

}  // namespace Resources
}  // namespace Engine

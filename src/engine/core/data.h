#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// Bad content. The message begins with the file and the line.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A YAML value that knows where it was written. Immutable and cheap to copy. An accessor that finds another kind of
/// value than it needs throws a ContentError.
class Data {
public:
    struct Entry;

    /// Null.
    Data();

    static Data Parse(std::string_view yaml, std::string fileName = "<text>");
    static Data ParseFile(const std::filesystem::path& path);

    /// New values that count as written where this one was.
    Data WithText(std::string text) const;
    Data WithItems(std::vector<Data> items) const;
    Data WithEntries(std::vector<Entry> entries) const;

    bool IsNull() const;
    bool IsScalar() const;
    bool IsList() const;
    bool IsMap() const;

    const std::string& Text() const;
    double Number() const;
    std::int64_t Integer() const;
    bool Bool() const;
    /// Null counts as an empty list and as an empty map.
    const std::vector<Data>& Items() const;
    const std::vector<Entry>& Entries() const;

    /// The value of a map's key, if it has the key.
    const Data* Find(std::string_view key) const;
    /// The same, or null.
    const Data& operator[](std::string_view key) const;

    /// This value with another laid over it: maps merge key by key, anything else is replaced.
    Data MergedWith(const Data& over) const;

    /// Depends only on the values, and is the same in every run.
    std::uint64_t Hash() const;

    /// "file:line"
    std::string Where() const;
    [[noreturn]] void Fail(std::string_view message) const;
    /// Fails with "unknown <what> '<name>'; expected ...", offering the closest of the known names.
    [[noreturn]] void FailUnknown(std::string_view what, std::string_view name, std::vector<std::string> known) const;

private:
    struct Node;
    class Builder;
    explicit Data(std::shared_ptr<const Node> node) : node_(std::move(node)) {}

    std::shared_ptr<const Node> node_;
};

struct Data::Entry {
    std::string key;
    Data value;
};

}  // namespace Engine

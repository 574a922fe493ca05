/*
 * Turns YAML text into trees of shared nodes that remember their file and line. The parser feeds
 * events to the Builder, which assembles the tree from a stack of open lists and maps. Accessors
 * check what they read and throw a ContentError naming the position, while merging and the With
 * functions make new nodes and leave the old ones as they were. Copying a Data copies only a
 * pointer.
 */
#include "engine/core/data.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <numeric>
#include <optional>
#include <sstream>

#include <fmt/format.h>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/parser.h>

namespace Engine {

// One struct serves all kinds, with the members of other kinds left empty; several accessors rely
// on that. The order of the fields matters, as nodes are built by position.
struct Data::Node {
    enum class Kind { Null, Scalar, List, Map };

    Kind kind = Kind::Null;
    std::shared_ptr<const std::string> file;
    int line = 0;
    std::string text;
    std::vector<Data> items;
    std::vector<Entry> entries;
};

/// Builds the tree straight from the parser's events, which is several times quicker than going through its nodes.
class Data::Builder : public YAML::EventHandler {
public:
    explicit Builder(std::string fileName) : file_(std::make_shared<const std::string>(std::move(fileName))) {
        // An empty document thus gives null.
        result = Data(Make(Node::Kind::Null, {}));
    }

    Data result;

    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override { Add(Make(Node::Kind::Null, mark), anchor); }

    void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        // A list or map gets its anchor only when it closes, so an alias inside it finds nothing.
        if (!anchors_.contains(anchor)) Data(Make(Node::Kind::Null, mark)).Fail("a value cannot contain itself");
        // Copied rather than shared, because Add changes the line of a map value and would
        // otherwise move the anchored original too.
        Add(std::make_shared<Node>(*anchors_[anchor]), YAML::NullAnchor);
    }

    void OnScalar(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor, const std::string& text) override {
        auto node = Make(Node::Kind::Scalar, mark);
        // The tag is ignored, so a quoted "5" can still be read as a number.
        node->text = text;
        Add(std::move(node), anchor);
    }

    void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                         YAML::EmitterStyle::value) override {
        open_.push_back({Make(Node::Kind::List, mark), anchor});
    }

    void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                    YAML::EmitterStyle::value) override {
        open_.push_back({Make(Node::Kind::Map, mark), anchor});
    }

    void OnSequenceEnd() override { Close(); }
    void OnMapEnd() override { Close(); }

private:
    struct Open {
        std::shared_ptr<Node> node;
        YAML::anchor_t anchor;
        // The key of a map entry whose value has not arrived yet.
        std::optional<Data> key;
    };

    std::shared_ptr<Node> Make(Node::Kind kind, const YAML::Mark& mark) const {
        // The parser counts lines from 0.
        return std::make_shared<Node>(kind, file_, mark.line + 1);
    }

    void Close() {
        Open closed = std::move(open_.back());
        open_.pop_back();
        const Data map(closed.node);
        if (const Data* base = map.Find("<<")) {
            // Copied before the erase below, which would leave base dangling.
            const Data merged = *base;
            std::erase_if(closed.node->entries, [](const Entry& entry) { return entry.key == "<<"; });
            // The map's own entries go over the base: {a: 1, b: 2} merged into a map with b: 3
            // gives {a: 1, b: 3}. This happens before Add, so an anchor on this map refers to the
            // merged result.
            closed.node->entries = std::vector(merged.MergedWith(map).Entries());
        }
        Add(std::move(closed.node), closed.anchor);
    }

    // Places a finished node in the innermost open container, or makes it the result if none is
    // open. In a map, calls alternate between key and value.
    void Add(std::shared_ptr<Node> node, YAML::anchor_t anchor) {
        if (anchor != YAML::NullAnchor) anchors_[anchor] = node;
        if (open_.empty()) {
            result = Data(std::move(node));
            return;
        }
        Open& parent = open_.back();
        if (parent.node->kind == Node::Kind::List) {
            parent.node->items.push_back(Data(std::move(node)));
        } else if (!parent.key) {
            parent.key = Data(std::move(node));
        } else {
            const Data key = *std::exchange(parent.key, std::nullopt);
            if (Data(parent.node).Find(key.Text())) key.Fail("'" + key.Text() + "' is given twice");
            node->line = key.node_->line;
            parent.node->entries.push_back({key.Text(), Data(std::move(node))});
        }
    }

    std::shared_ptr<const std::string> file_;
    std::vector<Open> open_;
    std::map<YAML::anchor_t, std::shared_ptr<const Node>> anchors_;
};

namespace {

template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
    // from_chars does not accept a leading plus.
    if (text.starts_with('+')) text.remove_prefix(1);
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be used up, so "12px" is no number and "1.5" no integer.
    return error == std::errc() && end == text.data() + text.size() ? std::optional(number) : std::nullopt;
}

[[noreturn]] void FailExpected(const Data& data, std::string_view expected) {
    const std::string found = data.IsScalar() ? "'" + data.Text() + "'"
                              : data.IsList() ? "a list"
                              : data.IsMap()  ? "a map"
                                              : "nothing";
    data.Fail(fmt::format("expected {}, found {}", expected, found));
}

// Counts the single-letter insertions, removals and replacements that turn one text into the
// other: "vam" to "van" is 1. One row is enough: row[j] holds the distance from the letters of a
// handled so far to the first j letters of b, and diagonal keeps the value that row[j - 1] had
// before this letter.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), 0);
    for (const char letter : a) {
        std::size_t diagonal = row[0]++;
        for (std::size_t j = 1; j < row.size(); ++j) {
            const std::size_t replaced = diagonal + (letter != b[j - 1]);
            diagonal = std::exchange(row[j], std::min({replaced, row[j] + 1, row[j - 1] + 1}));
        }
    }
    return row.back();
}

}  // namespace

Data::Data() {
    // Shared by all default values, so node_ can be followed without a null check.
    static const auto null = std::make_shared<const Node>();
    node_ = null;
}

Data Data::Parse(std::string_view yaml, std::string fileName) {
    std::istringstream stream{std::string(yaml)};
    Builder builder(fileName);
    try {
        // Only the first document in the text is read.
        YAML::Parser(stream).HandleNextDocument(builder);
    } catch (const YAML::Exception& error) {
        throw ContentError(fmt::format("{}:{}: {}", fileName, error.mark.line + 1, error.msg));
    }
    return builder.result;
}

Data Data::ParseFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    // On some platforms a directory can be opened like a file.
    if (!file || std::filesystem::is_directory(path)) throw ContentError(path.string() + ": cannot be read");
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.view(), path.string());
}

// The new value keeps this one's file and line, as in the two functions below, so errors in
// derived data still lead to its source.
Data Data::WithText(std::string text) const {
    return Data(std::make_shared<Node>(Node::Kind::Scalar, node_->file, node_->line, std::move(text)));
}

Data Data::WithItems(std::vector<Data> items) const {
    return Data(std::make_shared<Node>(Node::Kind::List, node_->file, node_->line, "", std::move(items)));
}

Data Data::WithEntries(std::vector<Entry> entries) const {
    return Data(
        std::make_shared<Node>(Node::Kind::Map, node_->file, node_->line, "", std::vector<Data>(), std::move(entries)));
}

bool Data::IsNull() const {
    return node_->kind == Node::Kind::Null;
}

bool Data::IsScalar() const {
    return node_->kind == Node::Kind::Scalar;
}

bool Data::IsList() const {
    return node_->kind == Node::Kind::List;
}

bool Data::IsMap() const {
    return node_->kind == Node::Kind::Map;
}

const std::string& Data::Text() const {
    if (!IsScalar()) FailExpected(*this, "a text");
    return node_->text;
}

double Data::Number() const {
    const auto number = ParseNumber<double>(node_->text);
    // Lists, maps and null have an empty text and fail to parse. The finite check is needed
    // because from_chars accepts "inf" and "nan".
    if (!number || !std::isfinite(*number)) FailExpected(*this, "a number");
    return *number;
}

std::int64_t Data::Integer() const {
    const auto number = ParseNumber<std::int64_t>(node_->text);
    if (!number) FailExpected(*this, "a whole number");
    return *number;
}

bool Data::Bool() const {
    if (node_->text != "true" && node_->text != "false") FailExpected(*this, "true or false");
    return node_->text == "true";
}

const std::vector<Data>& Data::Items() const {
    // Null passes as an empty list, so a key with nothing after it is allowed; Entries does the
    // same for maps.
    if (!IsList() && !IsNull()) FailExpected(*this, "a list");
    return node_->items;
}

const std::vector<Data::Entry>& Data::Entries() const {
    if (!IsMap() && !IsNull()) FailExpected(*this, "a map");
    return node_->entries;
}

// Does not fail on other kinds: they have no entries, so the answer is null. The pointer lasts
// only as long as the node.
const Data* Data::Find(std::string_view key) const {
    const auto found = std::ranges::find(node_->entries, key, &Entry::key);
    return found == node_->entries.end() ? nullptr : &found->value;
}

const Data& Data::operator[](std::string_view key) const {
    static const Data null;
    const Data* found = Find(key);
    // A missing key yields a null without a position, so an error raised on it says just
    // "content".
    return found ? *found : null;
}

Data Data::MergedWith(const Data& over) const {
    // Only maps are combined, at any depth. Lists, scalars and null replace what was there: {a:
    // {x: 1, y: 2}} under {a: {y: 3}, b: 4} gives {a: {x: 1, y: 3}, b: 4}.
    if (!IsMap() || !over.IsMap()) return over;
    std::vector<Entry> entries = Entries();
    for (const Entry& entry : over.Entries()) {
        const auto old = std::ranges::find(entries, entry.key, &Entry::key);
        if (old == entries.end()) {
            entries.push_back(entry);
        } else {
            old->value = old->value.MergedWith(entry.value);
        }
    }
    // Old keys keep their order and new ones follow; the position is that of the upper layer.
    return over.WithEntries(std::move(entries));
}

// File and line are left out, so moving a definition does not change its hash. The order of items
// and entries does count.
std::uint64_t Data::Hash() const {
    std::uint64_t hash = 0xcbf29ce484222325;
    const auto mix = [&hash](std::uint64_t value) {
        hash = (hash ^ value) * 0x100000001b3;
        hash ^= hash >> 29;
    };
    mix(static_cast<std::uint64_t>(node_->kind));
    for (const unsigned char letter : node_->text) mix(letter);
    for (const Data& item : node_->items) mix(item.Hash());
    for (const auto& [key, value] : node_->entries) {
        for (const unsigned char letter : key) mix(letter);
        mix(value.Hash());
    }
    return hash;
}

std::string Data::Where() const {
    return node_->file ? fmt::format("{}:{}", *node_->file, node_->line) : "content";
}

void Data::Fail(std::string_view message) const {
    throw ContentError(fmt::format("{}: {}", Where(), message));
}

void Data::FailUnknown(std::string_view what, std::string_view name, std::vector<std::string> known) const {
    constexpr std::size_t mostOffered = 12;
    if (known.empty()) Fail(fmt::format("unknown {} '{}'; expected none", what, name));
    // Closest names first, with ties in the order given. Sorting precedes the cut so that the
    // likeliest candidates are the ones kept.
    std::ranges::stable_sort(known, {}, [name](const std::string& other) { return EditDistance(name, other); });
    const bool cut = known.size() > mostOffered;
    if (cut) known.resize(mostOffered);
    Fail(fmt::format("unknown {} '{}'; expected one of {}{}", what, name, fmt::join(known, ", "), cut ? ", ..." : ""));
}

}  // namespace Engine

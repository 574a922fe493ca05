/*
 * Turns object definitions as written into plain ones by recursion. AppendExpanded multiplies a
 * definition by its copies or row, ExpandOne fetches and caches the template it names, and Overlay
 * lays the definition's own keys over the result. Overlay sends children back to AppendExpanded,
 * with `depth` counting the levels so that endless nesting is caught. Data is never changed in
 * place: each step builds a new value from the old entries.
 */
#include "engine/scene/template_expansion.h"

#include <algorithm>
#include <optional>

#include "engine/core/runtime.h"
#include "engine/scene/parameters.h"

namespace Engine {
namespace {

using Entries = std::vector<Data::Entry>;

/// Far more than any content needs; reached only by a template that contains itself.
constexpr int deepestNesting = 64;

/// A map holds the same tree or fence post many times over.
struct ExpansionCache : Object {
    // Keyed by template name and the hash of its `with` arguments. The value is the template
    // before the keys of any one use are laid over it, so that all uses can share it.
    std::map<std::pair<std::string, std::uint64_t>, Data> byNameAndArguments;
};

void AppendExpanded(const Data& definition, std::vector<Data>& objects, int depth);
Data Overlay(const Data& base, const Data& over, int depth);

void Erase(Entries& entries, std::string_view key) {
    std::erase_if(entries, [key](const Data::Entry& entry) { return entry.key == key; });
}

// Replaces the value where the key stands or appends a new entry, so a key is not doubled and the
// order is kept.
void Set(Entries& entries, std::string_view key, Data value) {
    const auto old = std::ranges::find(entries, key, &Data::Entry::key);
    if (old == entries.end()) {
        entries.push_back({std::string(key), std::move(value)});
    } else {
        old->value = std::move(value);
    }
}

Data With(const Data& map, std::string_view key, Data value) {
    Entries entries = map.Entries();
    Set(entries, key, std::move(value));
    return map.WithEntries(std::move(entries));
}

Data Without(const Data& map, std::string_view key) {
    Entries entries = map.Entries();
    Erase(entries, key);
    return map.WithEntries(std::move(entries));
}

// The word "remove" is reserved: as the value of a key it drops the key, and as an override it
// drops the descendant.
bool IsRemoval(const Data& value) {
    return value.IsScalar() && value.Text() == "remove";
}

/// The child indices that lead to the nearest descendant with that path.
std::optional<std::vector<std::size_t>> FindRoute(const Data& object, std::string_view path) {
    const std::size_t slash = path.find('/');
    std::vector<std::pair<const Data*, std::vector<std::size_t>>> queue{{&object, {}}};
    // Breadth first, so a shallower match wins. For "Doors/Left", each "Doors" found is searched
    // for "Left" at any depth, and the search goes on if it has none. With Doors as child 1 and
    // Left as its child 0, the route is {1, 0}.
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const std::vector<Data>& children = (*queue[next].first)["children"].Items();
        for (std::size_t i = 0; i < children.size(); ++i) {
            std::vector<std::size_t> route = queue[next].second;
            route.push_back(i);
            queue.emplace_back(&children[i], route);
            const Data& name = children[i]["name"];
            if (!name.IsScalar() || name.Text() != path.substr(0, slash)) continue;
            if (slash == std::string_view::npos) return route;
            if (const auto rest = FindRoute(children[i], path.substr(slash + 1))) {
                route.insert(route.end(), rest->begin(), rest->end());
                return route;
            }
        }
    }
    return std::nullopt;
}

// Rebuilds the list of children at each level of the route. For {1, 0}, child 1 is replaced by a
// copy whose own child 0 has the change laid over it.
Data OverrideAt(const Data& object, std::span<const std::size_t> route, const Data& over, int depth) {
    if (route.empty()) return Overlay(object, over, depth);
    std::vector<Data> children = object["children"].Items();
    if (route.size() == 1 && IsRemoval(over)) {
        children.erase(children.begin() + static_cast<std::ptrdiff_t>(route.front()));
    } else {
        children[route.front()] = OverrideAt(children[route.front()], route.subspan(1), over, depth);
    }
    return With(object, "children", object.WithItems(std::move(children)));
}

/// Lays a definition as written over one that is already expanded.
Data Overlay(const Data& base, const Data& over, int depth) {
    Data result = base;
    // Overrides apply in order, each to the result of the one before. The route is found anew each
    // time, because a removal shifts the indices of later siblings. Children added by this same
    // definition come later, so overrides cannot reach them.
    for (const auto& [path, change] : over["overrides"].Entries()) {
        const auto route = FindRoute(result, path);
        if (!route) change.Fail(fmt::format("expected the template to have a descendant '{}'", path));
        result = OverrideAt(result, *route, change, depth);
    }

    Entries entries = result.Entries();
    for (const auto& [key, value] : over.Entries()) {
        if (key == "overrides") continue;
        if (key == "children") {
            // Children are added after those of the base, not put in their place.
            std::vector<Data> children = result["children"].Items();
            for (const Data& child : value.Items()) AppendExpanded(child, children, depth + 1);
            Set(entries, key, value.WithItems(std::move(children)));
        } else if (IsRemoval(value)) {
            // A bare key without a value is added if the base lacks it, but otherwise leaves the
            // base's value alone.
            Erase(entries, key);
        } else if (!value.IsNull() || !result.Find(key)) {
            // Yaw and rotation describe the same thing, so giving one alone drops the other from
            // the base: `yaw: 45` over `rotation: [0, 90, 0]` leaves only the yaw. If both are
            // given, both stay.
            if (key == "yaw" && !over.Find("rotation")) Erase(entries, "rotation");
            if (key == "rotation" && !over.Find("yaw")) Erase(entries, "yaw");
            Set(entries, key, result[key].MergedWith(value));
        }
    }
    return over.WithEntries(std::move(entries));
}

Data BindParameters(const Data& declared, const Data& arguments) {
    for (const auto& [name, value] : arguments.Entries()) {
        if (declared.Find(name)) continue;
        std::vector<std::string> known;
        for (const Data::Entry& entry : declared.Entries()) known.push_back(entry.key);
        value.FailUnknown("parameter", name, known);
    }
    // A default may be worked out from the parameters before it.
    Entries bound;
    // Goes in the declared order, so a default sees only the values already bound. With width 4 by
    // default and a second default of half the width, passing width 6 gives 3.
    for (const auto& [name, fallback] : declared.Entries()) {
        const Data* given = arguments.Find(name);
        bound.push_back({name, given ? *given : SubstituteParameters(fallback, declared.WithEntries(bound))});
    }
    return declared.WithEntries(std::move(bound));
}

Data ExpandOne(const Data& definition, int depth) {
    if (depth > deepestNesting) definition.Fail("a template contains itself");
    const Data& name = definition["template"];
    // A plain definition is laid over nothing, which still expands its children.
    if (name.IsNull()) return Overlay({}, Without(definition, "template"), depth);

    auto& cache = Runtime::Get<ExpansionCache>().byNameAndArguments;
    const std::pair key(name.Text(), definition["with"].Hash());
    if (!cache.contains(key)) {
        const Data& file = Resources::Definition(templateFolder, name.Text(), name);
        const Data parameters = BindParameters(file["parameters"], definition["with"]);
        Data body = SubstituteParameters(Without(file, "parameters"), parameters);
        // The default name is the last part of the template's: "props/Crate" gives "Crate".
        // Without a slash, rfind returns npos, and adding 1 wraps to 0, which takes the whole
        // name.
        if (!body.Find("name")) body = With(body, "name", body.WithText(key.first.substr(key.first.rfind('/') + 1)));
        // The body may name a template in turn. The result is stored only when complete, so a
        // template that contains itself never finds its own entry and runs into the depth limit.
        Data expanded = ExpandOne(body, depth + 1);
        cache[key] = std::move(expanded);
    }
    return Overlay(cache[key], Without(Without(definition, "template"), "with"), depth);
}

// A row of equal objects, each moved by `step` and turned by `turn` from the one before. A count
// of 0 makes none.
struct Row {
    void Describe(Fields& fields) {
        constexpr int longest = 10000;
        fields.Required("count", count);
        fields("step", step);
        fields("turn", turn);
        // The text repeats the value of `longest`, so change both together.
        fields.Expect(count >= 0 && count <= longest, "count", "0 to 10000");
    }

    int count = 0;
    Vec3 step{0};
    float turn = 0;
};

Data VectorData(const Data& where, Vec3 vector) {
    const auto number = [&where](float value) { return where.WithText(fmt::to_string(value)); };
    return where.WithItems({number(vector.x), number(vector.y), number(vector.z)});
}

void AppendRow(const Data& first, const Row& row, std::vector<Data>& objects) {
    const auto vectorOf = [&first](const char* key) { return first[key].IsNull() ? Vec3(0) : Read<Vec3>(first[key]); };
    const Vec3 at = vectorOf("at");
    const Vec3 angles = vectorOf("rotation") + Axis::up * vectorOf("yaw");
    for (int i = 0; i < row.count; ++i) {
        const auto steps = static_cast<float>(i);
        // Worked out from the first object and not from the previous one, so rounding does not add
        // up. From x = 1 with a step of 2, three objects stand at 1, 3 and 5.
        const Data moved = With(Without(first, "yaw"), "at", VectorData(first, at + row.step * steps));
        objects.push_back(With(moved, "rotation", VectorData(first, angles + Axis::up * row.turn * steps)));
    }
}

void AppendExpanded(const Data& definition, std::vector<Data>& objects, int depth) {
    if (const Data* copies = definition.Find("copies")) {
        const Data common = Without(definition, "copies");
        for (const Data& copy : copies->Items()) {
            if (!copy.IsMap()) copy.Fail("expected a map such as {at: [1, 0, 2]}");
            // The merged definition goes through here again, so a `repeat` beside `copies` makes a
            // row for each copy.
            AppendExpanded(common.MergedWith(copy), objects, depth);
        }
    } else if (const Data* row = definition.Find("repeat")) {
        // The object is expanded once, and the row only changes its place and rotation.
        AppendRow(ExpandOne(Without(definition, "repeat"), depth), Read<Row>(*row), objects);
    } else {
        objects.push_back(ExpandOne(definition, depth));
    }
}

}  // namespace

std::vector<Data> ExpandObjects(const Data& list) {
    std::vector<Data> objects;
    // At the top level there are no parameters to fill in, but arithmetic is still worked out.
    for (const Data& definition : list.Items()) AppendExpanded(SubstituteParameters(definition, {}), objects, 0);
    return objects;
}

}  // namespace Engine

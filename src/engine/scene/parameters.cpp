/*
 * Fills parameters into a tree of content, returning a new tree. SubstituteParameters goes down
 * through lists and maps and gives each scalar to SubstituteScalar, which knows three forms: "="
 * before a sum to work out, "$name" for a whole value, and "${name}" inside a text. Keys are left
 * as they are, and an inserted value is not searched for further parameters.
 */
#include "engine/scene/parameters.h"

#include <charconv>
#include <cmath>

#include "engine/core/math.h"

namespace Engine {
namespace {

std::string_view LeadingName(std::string_view text) {
    std::size_t length = 0;
    // The cast matters because std::isalnum is undefined for negative characters.
    while (length < text.size() && (std::isalnum(static_cast<unsigned char>(text[length])) || text[length] == '_')) {
        ++length;
    }
    return text.substr(0, length);
}

const Data& Lookup(const Data& parameters, std::string_view name, const Data& asker) {
    if (const Data* value = parameters.Find(name)) return *value;
    std::vector<std::string> known;
    for (const Data::Entry& entry : parameters.Entries()) known.push_back(entry.key);
    asker.FailUnknown("parameter", name, known);
}

// Evaluates by recursive descent: Sum is made of Products and Product of Factors, so 2+3*4 gives
// 14. Each takes what it understands from the front of rest_. That is a view into the source's
// text, so the source must outlive this object.
class Arithmetic {
public:
    Arithmetic(const Data& source, const Data& parameters)
        : source_(source), parameters_(parameters), rest_(std::string_view(source.Text()).substr(1)) {}

    double Evaluate() {
        const double value = Sum();
        // Catches leftovers, as in "=2 3". Spaces at the end pass, since the failed attempts to
        // take an operator have already removed them.
        if (!rest_.empty()) Fail("an operator");
        return value;
    }

private:
    [[noreturn]] void Fail(std::string_view expected) const {
        source_.Fail(fmt::format("expected {} at '{}' in '{}'", expected, rest_, source_.Text()));
    }

    // Skips spaces even when the token does not match. Factor relies on this, because
    // std::from_chars does not skip them.
    bool Take(std::string_view token) {
        while (rest_.starts_with(' ')) rest_.remove_prefix(1);
        if (!rest_.starts_with(token)) return false;
        rest_.remove_prefix(token.size());
        return true;
    }

    double SumBefore(std::string_view closer) {
        const double value = Sum();
        if (!Take(closer)) Fail(fmt::format("'{}'", closer));
        return value;
    }

    double Sum() {
        // Looping instead of recursing groups from the left: 10-3-2 is 5, not 9.
        for (double value = Product();;) {
            if (Take("+")) {
                value += Product();
            } else if (Take("-")) {
                value -= Product();
            } else {
                return value;
            }
        }
    }

    double Product() {
        for (double value = Factor();;) {
            if (Take("*")) {
                value *= Factor();
            } else if (Take("/")) {
                value /= Factor();
            } else {
                return value;
            }
        }
    }

    double Factor() {
        // The sign binds to the next factor alone, so 2*-3 works and -2*3 is (-2)*3.
        if (Take("-")) return -Factor();
        if (Take("(")) return SumBefore(")");
        // Angles are in degrees, so sin(30) is 0.5. The bracket is part of the token, so "sin
        // (30)" with a space is refused as not a number.
        if (Take("sin(")) return std::sin(glm::radians(SumBefore(")")));
        if (Take("cos(")) return std::cos(glm::radians(SumBefore(")")));
        if (const bool smaller = Take("min("); smaller || Take("max(")) {
            const double first = SumBefore(",");
            const double second = SumBefore(")");
            return smaller ? std::min(first, second) : std::max(first, second);
        }
        if (Take("$")) {
            // The name ends at the first character that is no letter, digit or underscore:
            // "$width/2" halves width.
            const std::string_view name = LeadingName(rest_);
            rest_.remove_prefix(name.size());
            return Lookup(parameters_, name, source_).Number();
        }
        double number = 0;
        const auto [end, error] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), number);
        if (error != std::errc()) Fail("a number");
        rest_.remove_prefix(end - rest_.data());
        return number;
    }

    const Data& source_;
    const Data& parameters_;
    std::string_view rest_;
};

Data SubstituteScalar(const Data& data, const Data& parameters) {
    const std::string_view text = data.Text();
    if (text.size() > 1 && text.starts_with('=')) {
        // Nine significant digits hide the rounding of doubles, so =0.1+0.2 becomes 0.3.
        return data.WithText(fmt::format("{:.9g}", Arithmetic(data, parameters).Evaluate()));
    }
    // Only when the name fills the whole text. The parameter's data is returned as it is, so a
    // list or a map can take the scalar's place; "$width px" stays plain text.
    if (text.size() > 1 && text.starts_with('$') && LeadingName(text.substr(1)) == text.substr(1)) {
        return Lookup(parameters, text.substr(1), data);
    }
    const std::size_t open = text.find("${");
    if (open == std::string_view::npos) return data;
    const std::size_t close = text.find('}', open);
    if (close == std::string_view::npos) data.Fail("expected '}' after '${'");
    const Data& value = Lookup(parameters, text.substr(open + 2, close - open - 2), data);
    // The space put in front, removed again below, stops the rest from being read as one of the
    // other two forms. With id 7, "a${id}=b" becomes "a7=b"; without the space, "=b" would be
    // evaluated as arithmetic. The call also fills in any further "${name}".
    const Data rest = SubstituteScalar(data.WithText(fmt::format(" {}", text.substr(close + 1))), parameters);
    return data.WithText(fmt::format("{}{}{}", text.substr(0, open), value.Text(), rest.Text().substr(1)));
}

}  // namespace

Data SubstituteParameters(const Data& data, const Data& parameters) {
    if (data.IsScalar()) return SubstituteScalar(data, parameters);
    if (data.IsList()) {
        std::vector<Data> items;
        for (const Data& item : data.Items()) items.push_back(SubstituteParameters(item, parameters));
        return data.WithItems(std::move(items));
    }
    // Null is returned untouched, so it does not turn into an empty map below.
    if (data.IsNull()) return data;
    std::vector<Data::Entry> entries;
    for (const auto& [key, value] : data.Entries()) entries.push_back({key, SubstituteParameters(value, parameters)});
    return data.WithEntries(std::move(entries));
}

}  // namespace Engine

/*
 * Reads parsed YAML values into C++ members. A record's Describe names its members one by one; for
 * each, Declare notes the name and looks it up, and a value that is present goes to the ReadField
 * overload for the member's type. Finish runs last, since it compares the content's keys with the
 * names noted so far. Bad content leaves as an exception that carries the place of the value or
 * record at fault.
 */
#include "engine/core/fields.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "engine/core/incomplete_content.h"

namespace Engine {
namespace {

template <class Vector>
void ReadVector(const Data& data, Vector& vector, Loading& loading) {
    // The count is checked before any part is read, so the loop can index the items freely. A
    // scalar skips the check and is read once per part: 2 becomes (2, 2, 2) in a Vec3.
    if (data.IsList() && data.Items().size() != Vector::length()) {
        data.Fail(fmt::format("expected {} numbers, found {}", Vector::length(), data.Items().size()));
    }
    for (int i = 0; i < Vector::length(); ++i) ReadField(data.IsList() ? data.Items()[i] : data, vector[i], loading);
}

Color ParseHexColor(const Data& data) {
    const std::string& text = data.Text();
    std::uint32_t bits = 0;
    const char* end = text.data() + text.size();
    // The length is settled first, so at most eight digits reach from_chars and cannot overflow 32
    // bits. It stops at the first character that is no hex digit, hence the comparison with the
    // end.
    if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9) ||
        std::from_chars(text.data() + 1, end, bits, 16).ptr != end) {
        data.Fail("expected a colour such as \"#ffb347\", found '" + text + "'");
    }
    // Six digits get an opaque alpha, so that red is in the top byte either way: "#ffb347" becomes
    // 0xffb347ff.
    if (text.size() == 7) bits = bits << 8 | 0xff;
    const auto channel = [bits](int shift) { return static_cast<float>(bits >> shift & 0xff) / 255; };
    return {channel(24), channel(16), channel(8), channel(0)};
}

}  // namespace

// Notes the name even when the content lacks it, because Finish offers the noted names as the
// known ones. A key written with a null value counts as left out, so it does not satisfy Required.
// Only a view of the name is kept, so its text must outlive this object.
const Data* Fields::Declare(std::string_view name) {
    declared_.push_back(name);
    const Data* value = data_.Find(name);
    return value && !value->IsNull() ? value : nullptr;
}

void Fields::Expect(bool condition, std::string_view name, std::string_view expected) const {
    // Without data this is a component added by code, which sets its fields afterwards.
    if (condition || data_.IsNull()) return;
    const std::string message = fmt::format("'{}': expected {}", name, expected);
    // An absent field has no line of its own, so the record's line is reported, and the exception
    // type tells a gap from a wrong value.
    if (data_[name].IsNull()) throw IncompleteContent(data_, message);
    data_[name].Fail(message);
}

// Unknown keys are reported before missing fields. A required "speed" misspelt as "sped" therefore
// fails at the misspelt key, with the known names, and not as a missing field.
void Fields::Finish() const {
    for (const auto& [key, value] : data_.Entries()) {
        if (std::ranges::find(declared_, key) != declared_.end()) continue;
        value.FailUnknown("field", key, {declared_.begin(), declared_.end()});
    }
    if (!missing_.empty()) throw IncompleteContent(data_, fmt::format("expected the field '{}'", missing_.front()));
}

void ReadField(const Data& data, bool& value, Loading&) {
    value = data.Bool();
}

void ReadField(const Data& data, int& value, Loading&) {
    // Tested at 64 bits, before the cast could change the value: 3000000000 fails here.
    if (!std::in_range<int>(data.Integer())) data.Fail("expected a number that fits 32 bits");
    value = static_cast<int>(data.Integer());
}

void ReadField(const Data& data, std::int64_t& value, Loading&) {
    value = data.Integer();
}

void ReadField(const Data& data, float& value, Loading&) {
    value = static_cast<float>(data.Number());
}

void ReadField(const Data& data, double& value, Loading&) {
    value = data.Number();
}

void ReadField(const Data& data, std::string& value, Loading&) {
    value = data.Text();
}

void ReadField(const Data& data, Vec2& value, Loading& loading) {
    ReadVector(data, value, loading);
}

void ReadField(const Data& data, Vec3& value, Loading& loading) {
    ReadVector(data, value, loading);
}

void ReadField(const Data& data, Vec4& value, Loading& loading) {
    ReadVector(data, value, loading);
}

void ReadField(const Data& data, IVec2& value, Loading& loading) {
    ReadVector(data, value, loading);
}

void ReadField(const Data& data, Color& value, Loading&) {
    if (!data.IsList()) {
        value = ParseHexColor(data);
        return;
    }
    const auto channels = Read<std::vector<float>>(data);
    if (channels.size() != 3 && channels.size() != 4) data.Fail("expected a colour of three or four numbers");
    value = {channels[0], channels[1], channels[2], channels.size() == 4 ? channels[3] : 1};
}

void ReadField(const Data& data, Curve& value, Loading&) {
    auto keys = Read<std::vector<Vec2>>(data);
    // Looks for a neighbouring pair that does not rise, so equal times are refused too: 0, 1, 1
    // fails on its last pair. An empty list or a single key passes.
    if (std::ranges::adjacent_find(keys, [](Vec2 a, Vec2 b) { return a.x >= b.x; }) != keys.end()) {
        data.Fail("expected the curve's times to rise");
    }
    value = Curve(std::move(keys));
}

void ReadField(const Data& data, Data& value, Loading&) {
    value = data;
}

// Matches by name only and returns a plain int, which the template in the header casts to the
// enumeration.
int ReadEnumerator(const Data& data, const EnumNames& names) {
    if (const auto* found = names.Find(data.Text())) return found->value;
    std::vector<std::string> known;
    for (const auto& enumerator : names.all()) known.push_back(enumerator.name);
    data.FailUnknown("enumerator", data.Text(), known);
}

}  // namespace Engine

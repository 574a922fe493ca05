/*
 * Reads animation clips from data and samples their channels at a given time. Describe lays a clip
 * over its base and builds a Track for each entry; a Track turns its channels into Keys, one set
 * per axis, which work out their slopes once, when built. To sample, Track shifts and wraps the
 * time, and Keys blends the two neighbouring keys. Length and loop must be set before the tracks
 * are read, since key times, phase and period depend on them.
 */
#include "engine/animation/animation_clip.h"

#include <cmath>

#include "engine/animation/rig.h"

namespace Engine {
namespace {

using Approach = Keys::Approach;

struct ChannelField {
    std::string_view name;
    Track::Channel first;
    int count;
};

// A single axis comes after its vector, and so replaces that part of it.
constexpr ChannelField channelFields[] = {
    {"at", Track::X, 3},
    {"x", Track::X, 1},
    {"y", Track::Y, 1},
    {"z", Track::Z, 1},
    {"offset", Track::OffsetX, 3},
    {"rotation", Track::Pitch, 3},
    {"pitch", Track::Pitch, 1},
    {"yaw", Track::Yaw, 1},
    {"roll", Track::Roll, 1},
    {"scale", Track::ScaleX, 3},
    {"lookAt", Track::LookX, 3},
    {"active", Track::Active, 1},
    {"fov", Track::Fov, 1},
    {"intensity", Track::Intensity, 1},
    {"alpha", Track::Alpha, 1},
};

// An approach belongs to the key it leads to and shapes the stretch before that key. Whatever is
// not one of the three names is read as an Easing.
Approach ReadApproach(const Data& data, const Approach& otherwise) {
    if (data.IsNull()) return otherwise;
    if (data.IsScalar() && data.Text() == "SMOOTH") return {Approach::Smooth};
    if (data.IsScalar() && data.Text() == "STEP") return {Approach::Step};
    if (data.IsScalar() && data.Text() == "LINEAR") return {Approach::Linear};
    return {Approach::Eased, Read<Easing>(data)};
}

/// The three ways to write keys: by time, evenly spread, or one value for good.
std::vector<std::pair<float, Data>> TimedValues(const Data& data, bool isVector, float length, bool loop) {
    std::vector<std::pair<float, Data>> values;
    if (data.IsMap()) return ReadTimed(data, length);
    // For a vector, a list that starts with a number is a single value: [1, 2, 3] is one point,
    // [[1, 2, 3], [4, 5, 6]] is two keys.
    if (data.IsScalar() || data.Items().empty() || (isVector && data.Items().front().IsScalar())) return {{0, data}};
    // In a loop the last value gets a gap after it, to lead back to the first. Three values over 3
    // seconds fall at 0, 1 and 2 with loop, and at 0, 1.5 and 3 without.
    const std::size_t gaps = std::max<std::size_t>(1, data.Items().size() - (loop ? 0 : 1));
    for (const Data& value : data.Items()) {
        values.emplace_back(length * static_cast<float>(values.size()) / static_cast<float>(gaps), value);
    }
    return values;
}

Keys::Key ReadKey(float time, Data value, const ChannelField& field, int part, Approach approach) {
    if (value.IsMap()) {
        Loading loading;
        Data to, ease;
        Fields fields(value, loading);
        fields.Required("to", to);
        fields("ease", ease);
        fields.Finish();
        approach = ReadApproach(ease, approach);
        value = to;
    }
    if (field.first == Track::Active) return {time, value.Bool() ? 1.0f : 0.0f, {Approach::Step}};
    return {time, field.count == 3 ? Read<Vec3>(value)[part] : Read<float>(value), approach};
}

bool FlipsInMirror(int channel) {
    return channel == Track::X || channel == Track::OffsetX || channel == Track::LookX || channel == Track::Yaw ||
           channel == Track::Roll;
}

float SlopeBetween(const Keys::Key& from, const Keys::Key& to) {
    return (to.value - from.value) / (to.time - from.time);
}

/// The clip's definition laid over that of its base, if it has one.
Data WithBase(const Data& data, int depth = 0) {
    constexpr int deepestBase = 8;
    const Data* base = data.Find("base");
    if (!base) return data;
    if (depth > deepestBase) base->Fail("expected a base that does not lead back to this clip");
    const Data inherited = WithBase(Resources::Definition(AnimationClip::folder, base->Text(), *base), depth + 1);

    // Keys are replaced whole: two maps of times, merged, would be neither movement.
    const auto overlay = [](const Data& under, const Data& over, const auto& combine) {
        std::vector<Data::Entry> entries = under.Entries();
        for (const auto& [key, value] : over.Entries()) {
            const auto found = std::ranges::find(entries, key, &Data::Entry::key);
            if (found == entries.end())
                entries.push_back({key, value});
            else
                found->value = combine(key, found->value, value);
        }
        return over.WithEntries(std::move(entries));
    };
    const auto replace = [](const std::string&, const Data&, const Data& over) { return over; };
    const auto byChannel = [&](const std::string&, const Data& under, const Data& over) {
        // A track with its own "like" replaces the base's track whole. Channels kept from the base
        // would count as its own and hide the copied ones.
        return over.Find("like") ? over : overlay(under, over, replace);
    };
    return overlay(inherited, data, [&](const std::string& key, const Data& under, const Data& over) {
        return key == "tracks" ? overlay(under, over, byChannel) : over;
    });
}

}  // namespace

Keys::Keys(std::vector<Key> keys, std::optional<float> period) : keys_(std::move(keys)) {
    if (period && keys_.size() > 1) {
        // Neighbouring rounds on both sides give the seam the same treatment as any other key.
        if (keys_.back().time - keys_.front().time >= *period) {
            // The last key falls on the first key of the next round, and two keys at one time
            // would leave a span of zero. With keys at 0, 1 and 2 and a period of 2, the one at 2
            // goes, and the key at 0 takes over its approach.
            keys_.front().approach = keys_.back().approach;
            keys_.pop_back();
        }
        const std::vector<Key> round = std::exchange(keys_, {});
        for (int turn = -2; turn <= 2; ++turn) {
            for (Key key : round) {
                key.time += static_cast<float>(turn) * *period;
                keys_.push_back(key);
            }
        }
    }
    for (std::size_t i = 1; i + 1 < keys_.size(); ++i) {
        const float in = SlopeBetween(keys_[i - 1], keys_[i]);
        const float out = SlopeBetween(keys_[i], keys_[i + 1]);
        const Approach::Kind arriving = keys_[i].approach.kind;
        const Approach::Kind leaving = keys_[i + 1].approach.kind;
        if (arriving == Approach::Linear) {
            // A smooth stretch next to a linear one takes over its speed, so the movement has no
            // kink at the key. If the other side is flat the slope is 0, as any other would
            // overshoot.
            keys_[i].slope = out == 0 ? 0 : in;
        } else if (leaving == Approach::Linear) {
            keys_[i].slope = in == 0 ? 0 : out;
        } else if (arriving == Approach::Smooth && leaving == Approach::Smooth && in * out > 0) {
            // Slopes of 2 and 6 give 3. The test for equal signs also keeps the sum from being
            // zero; at a peak or beside a flat stretch the key keeps its initial slope.
            keys_[i].slope = 2 * in * out / (in + out);  // The harmonic mean never overshoots.
        }
    }
}

// Needs at least one key, which Track::Sample checks. Before the first key and after the last, the
// end values hold. Exactly on a key, that key is already the left neighbour, so a Step changes at
// that very moment.
float Keys::Sample(float time) const {
    const auto to = std::ranges::upper_bound(keys_, time, {}, &Key::time);
    if (to == keys_.begin()) return to->value;
    const Key& from = to[-1];
    if (to == keys_.end()) return from.value;

    const float span = to->time - from.time;
    const float t = (time - from.time) / span;
    switch (to->approach.kind) {
        case Approach::Step: return from.value;
        case Approach::Linear: return glm::mix(from.value, to->value, t);
        case Approach::Eased: return glm::mix(from.value, to->value, to->approach.easing(t));
        case Approach::Smooth: break;
    }
    // A cubic Hermite curve: the first part eases between the values, the second adds the slopes,
    // which span converts from per second to per stretch. With both slopes zero, going from 0 to
    // 10 gives 1.5625 at a quarter of the way.
    return glm::mix(from.value, to->value, t * t * (3 - 2 * t)) +
           span * t * (1 - t) * ((1 - t) * from.slope - t * to->slope);
}

Track::Track(const Data& tracks, const Data::Entry& entry, float length, bool loop)
    : target(entry.value.WithText(entry.key)), period(loop ? length : 0) {
    Loading loading;
    Fields fields(entry.value, loading);
    std::string like;
    bool mirror = false;
    float phase = 0;
    Data ease;
    fields("like", like);
    fields("mirror", mirror);
    fields("phase", phase);
    fields("ease", ease);
    fields("faceTravel", faceTravel);
    fields.Expect(like.empty() || tracks.Find(like), "like", "the name of another track");
    shift = phase * length;

    for (const ChannelField& field : channelFields) {
        Data data;
        const bool own = fields(field.name, data);
        // Copied channels come from the other track's written entry, not from its built Track, so
        // it may stand later in the map, and what it copies itself is not passed on. The ease is
        // taken from the entry that supplied the keys.
        const Data& source = own ? entry.value : tracks[like];
        if (!own) data = source[field.name];
        if (data.IsNull()) continue;
        if (field.first == LookX && data.IsScalar()) {
            lookAt = data;
            continue;
        }
        const Approach approach = ReadApproach(source["ease"], {});
        for (int part = 0; part < field.count; ++part) {
            std::vector<Keys::Key> keys;
            for (const auto& [time, value] : TimedValues(data, field.count == 3, length, loop)) {
                keys.push_back(ReadKey(time, value, field, part, approach));
                // Only copied values are mirrored; those written in this entry stay as they are.
                if (mirror && !own && FlipsInMirror(field.first + part)) keys.back().value *= -1;
            }
            if (keys.empty()) data.Fail("expected at least one key");
            // A loop whose last key differs from its first, such as a wheel's turn, jumps back instead.
            const bool jumps =
                keys.back().time - keys.front().time >= length && keys.back().value != keys.front().value;
            channels[field.first + part] = Keys(std::move(keys), loop && !jumps ? std::optional(length) : std::nullopt);
        }
    }
    fields.Finish();
}

bool Track::Has(Channel first, int count) const {
    return std::any_of(&channels[first], &channels[first] + count, [](const Keys& keys) { return !keys.empty(); });
}

float Track::Sample(Channel channel, float time, float otherwise) const {
    if (channels[channel].empty()) return otherwise;
    time -= shift;
    // Using floor also wraps times before the start: -0.5 with a period of 2 becomes 1.5. The end
    // itself wraps to 0.
    return channels[channel].Sample(period > 0 ? time - period * std::floor(time / period) : time);
}

// Each axis falls back by itself, so a track with only y keeps the x and z of otherwise.
Vec3 Track::Sample(Channel first, float time, Vec3 otherwise) const {
    for (int i = 0; i < 3; ++i) otherwise[i] = Sample(static_cast<Channel>(first + i), time, otherwise[i]);
    return otherwise;
}

std::vector<std::pair<float, Data>> ReadTimed(const Data& map, float length) {
    std::vector<std::pair<float, Data>> values;
    for (const auto& [key, value] : map.Entries()) {
        const auto time = Read<float>(value.WithText(key));
        if (time < 0 || time > length) value.Fail(fmt::format("expected a time from 0 to {}, not {}", length, key));
        // Equal times are refused too, because Keys divides by the gap between neighbours. For
        // events this means one name per moment.
        if (!values.empty() && time <= values.back().first) value.Fail("expected the times in rising order");
        values.emplace_back(time, value);
    }
    return values;
}

void AnimationClip::ReadTracks(const Data& map) {
    for (const auto& entry : map.Entries()) tracks.push_back(std::make_shared<Track>(map, entry, length, loop));
}

void AnimationClip::Describe(Fields& own) {
    Data unused;
    // The values read here are thrown away, as the base may supply what this clip leaves out; the
    // merged data below is what counts.
    for (const std::string_view name : {"base", "length", "loop", "tracks", "events"}) own(name, unused);

    const Data data = WithBase(own.data());
    if (!data.Find("length") || data["length"].Number() <= 0) data.Fail("expected a length of more than 0 seconds");
    length = Read<float>(data["length"]);
    loop = data.Find("loop") && data["loop"].Bool();
    ReadTracks(data["tracks"]);
    for (const auto& [time, name] : ReadTimed(data["events"], length)) events.push_back({time, name.Text()});
}

}  // namespace Engine

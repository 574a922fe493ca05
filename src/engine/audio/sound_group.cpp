/*
 * Reads and checks the descriptions of sounds and playlists, names their baked files and works out
 * how loud a sound is at a distance. The checks keep out values that the playback arithmetic could
 * not divide by.
 */
#include "engine/audio/sound_group.h"

#include "engine/audio/audio.h"

namespace Engine {

void SoundGroup::Describe(Fields& fields) {
    fields.Required("length", length);
    fields("loop", loop);
    fields("variations", variations);
    fields("voices", voices);
    fields("volume", volume);
    fields("pitchSpread", pitchSpread);
    fields("range", range);
    fields("bus", bus);
    fields("recipe", recipe);
    fields.Expect(length > 0, "length", "a positive number of seconds");
    fields.Expect(variations > 0, "variations", "at least 1");
    fields.Expect(voices > 0, "voices", "at least 1");
    // Below 1 the pitch stays above zero, and a play's length is divided by it.
    fields.Expect(pitchSpread >= 0 && pitchSpread < 1, "pitchSpread", "a share from 0 up to 1");
    fields.Expect(range.x > 0 && range.y > range.x, "range", "two distances, the nearer first");
}

// Variations count from 0, files from 1: variation 0 of "door" is sounds/door.1.wav.
std::string SoundGroup::FileOf(int variation) const {
    return fmt::format("sounds/{}.{}.wav", resourceName, variation + 1);
}

float SoundGroup::GainAt(float distance) const {
    if (distance <= range.x) return 1;
    // The inverse-distance law alone never reaches silence.
    const float across = Clamp01((distance - range.x) / (range.y - range.x));
    // With a range of 2 to 25, a distance of 13.5 is halfway across: 2 / 13.5 * (1 - 0.25) is
    // about 0.11.
    return range.x / distance * (1 - across * across);
}

void Playlist::Describe(Fields& fields) {
    fields.Required("tempo", tempo);
    fields.Required("beats", beats);
    fields("volume", volume);
    fields("recipe", recipe);
    fields.Expect(tempo > 0, "tempo", "beats a minute");
    fields.Expect(beats > 0, "beats", "a positive number");
}

std::string Playlist::File() const {
    return fmt::format("music/{}.wav", resourceName);
}

void ReadField(const Data& data, SoundName& sound, Loading&) {
    sound = data.IsNull() ? std::string() : data.Text();
    // Loaded only to check the name; the group itself is not kept here.
    if (!sound.empty()) Resources::Load<SoundGroup>(sound.text(), data);
}

}  // namespace Engine

/*
 * Counts arrivals in and departures from an ambient sound's volumes, and fades the sound in or out
 * as the count leaves zero or returns to it. The sound's own volume weighs 2 and a zone 1, so from
 * 3 a departure of either leaves it on. A delayed call ends each fade, and checks the state first,
 * as a newer fade may have overtaken it.
 */
#include "game/world/custom_ambient_audio.h"

#include "engine/physics/rigid_body.h"

namespace Game {

using enum AmbientSoundState;

namespace {

void MakeVolume(SceneObject& object) {
    if (auto* body = object.Get<RigidBody>()) body->SetKinematic(true);
    for (const auto& box : object.GetAll<BoxCollider>()) box->SetTrigger(true);
}

}  // namespace

void CustomAmbientAudio::Describe(Fields& fields) {
    fields.Required("ambient_sound_name", ambient_sound_name);
    fields("fadeInTime", fadeInTime);
    fields("fadeOutTime", fadeOutTime);
}

void CustomAmbientAudio::OnStart() {
    MakeVolume(object());
    for (const auto& zone : object().GetAllBelow<CustomAmbientAudioZone>(Search::All)) zone->main = this;
}

void CustomAmbientAudio::Count(int change) {
    zoneCount += change;
    ResolveFading();
}

void CustomAmbientAudio::ResolveFading() {
    if (zoneCount != 0 && state_ != FADE_IN) StartAmbient();
    if (zoneCount == 0 && state_ != FADE_OUT) FadeOut();
}

void CustomAmbientAudio::StartAmbient() {
    // By its own sound and not by the group: a neighbour's copy may be fading out, and would leave this zone silent.
    if (!currentSound.IsPlaying()) currentSound = Audio::Play(ambient_sound_name, 0);
    FadeIn();
}

void CustomAmbientAudio::FadeIn() {
    state_ = FADE_IN;
    currentSound.FadeTo(1, fadeInTime);
    // With fadeInTime 1, entering at 0, leaving at 0.4 and entering again at 0.6 drops the call
    // due at 1, so PLAYING comes at 1.6.
    CancelCall("OnFadeInFinished");
    CallLater("OnFadeInFinished", fadeInTime, &CustomAmbientAudio::OnFadeInFinished);
}

void CustomAmbientAudio::OnFadeInFinished() {
    if (state_ == FADE_IN) state_ = PLAYING;
}

void CustomAmbientAudio::FadeOut() {
    state_ = FADE_OUT;
    currentSound.FadeTo(0, fadeOutTime);
    CancelCall("OnFadeOutFinished");
    CallLater("OnFadeOutFinished", fadeOutTime, &CustomAmbientAudio::OnFadeOutFinished);
}

void CustomAmbientAudio::OnFadeOutFinished() {
    // FadeIn does not cancel this call, so without the test a return during the fade out would be
    // cut off by Stop.
    if (state_ != FADE_OUT) return;
    state_ = NONE;
    currentSound.Stop();
}

void CustomAmbientAudioZone::OnStart() {
    MakeVolume(object());
}

}  // namespace Game

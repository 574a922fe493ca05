/*
 * Gives each stored setting one spelling shared by the code that reads it and the code that writes
 * it. The constants can be renamed freely, but a changed string no longer finds values that
 * players have already saved.
 */
#pragma once

/// The game's keys in the stored settings.
namespace Game::SettingKeys {

inline constexpr char tutorialEnabled[] = "tutorial_enabled";
inline constexpr char tutorialCompleted[] = "tutorial_completed";
inline constexpr char bloodEnabled[] = "blood_enabled";
inline constexpr char lightEffectsEnabled[] = "lighteffects_enabled";
inline constexpr char graphicsQuality[] = "graphics_quality";
inline constexpr char language[] = "language";
inline constexpr char musicVolume[] = "music_volume";
inline constexpr char soundVolume[] = "sound_volume";
inline constexpr char sensibility[] = "sensibility";
inline constexpr char transparency[] = "transparency";
inline constexpr char joystick[] = "joystick";
inline constexpr char selectedGameMode[] = "selected_gamemode";
inline constexpr char selectedHintType[] = "selected_hinttype";
inline constexpr char recurrentUser[] = "RecurrentUser";
inline constexpr char gameCompleted[] = "game_completed";
inline constexpr char reviewAskedAtMap[] = "RateOnInteractMapFirstTime";
inline constexpr char gameRated[] = "rategame";
// AgePopup reads this with -1 as the default and takes that as an age not yet given.
inline constexpr char age[] = "Age";

}  // namespace Game::SettingKeys

#pragma once
// Sound effects and the one music device, as every form of the game uses them.
#include <string>

namespace horomoa {

class Game;

namespace Wav {
inline constexpr const char* Push = "S_push.WAV";   // a button, a cast
inline constexpr const char* Tonyu = "S_TONYU.WAV"; // the rig enters the water; a release
inline constexpr const char* Ok = "S_OK.WAV";       // the line is tight
inline constexpr const char* Hit = "S_HIT.WAV";     // a fish is hooked
inline constexpr const char* Bare = "S_BARE.WAV";   // the fish got away
inline constexpr const char* Hayai = "S_HAYAI.WAV"; // too early
inline constexpr const char* Kara = "S_KARA.WAV";   // a strike into nothing
inline constexpr const char* Maku = "S_MAKU.WAV";   // one reel turn
} // namespace Wav

namespace Midi {
inline constexpr const char* Catch = "QEL2_01.MID";
inline constexpr const char* Fight = "QEL2_02.MID";
inline constexpr const char* Fishing = "QEL2_03.MID";
} // namespace Midi

// Plays a sound effect from the program folder, unless effects are off.
void PlaySoundEffect(Game& g, const char* file);
// Starts a music file unless music is off: close, open, play; the latest start wins.
void StartMusic(Game& g, const char* file);
// Stops and frees whatever the device holds, whatever MusicOff says.
void StopMusic(Game& g);
// True only while the device answers exactly "playing".
bool MusicPlaying(Game& g);
// The reply in a status buffer: up to its first NUL, or all of it without one.
std::string ReplyOf(const std::string& buffer);

} // namespace horomoa

#pragma once
// Sound effects and music through SDL2_mixer. The device opens on first use;
// without one (as under CI) every request quietly does nothing.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace desktop {

// What a WAV file takes once converted for the device (44.1 kHz, 16-bit
// stereo), from its header; -1 when it is no WAV file.
std::int64_t wavDeviceBytes(std::span<const std::uint8_t> wav);

class Audio {
  public:
    Audio() = default;
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // A new effect stops the one still playing; a missing or damaged file
    // plays nothing. Files are read through forms::readRunFile, never by path.
    void playEffect(const std::string& path);
    // The music device: one file at a time, played once from its start.
    bool openMusic(const std::string& path);
    void playMusic();
    bool musicPlaying();
    void closeMusic();

    // The General MIDI sound font for music, looked up where sound fonts are
    // installed; empty when there is none.
    static std::string findSoundFont();

    // Stops everything and closes the device (also done on destruction).
    void shutdown();

  private:
    bool ready();

    int state_ = 0; // 0 not tried, 1 open, -1 no device
    Mix_Chunk* effect_ = nullptr;
    Mix_Music* music_ = nullptr;
    std::vector<std::uint8_t> musicBytes_; // what music_ streams from
};

} // namespace desktop

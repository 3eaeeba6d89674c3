#include "desktop/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "forms/run_file.h"

namespace desktop {

namespace {

// Effects play on a channel of their own, so that a new one cuts the old off.
constexpr int effectChannel = 0;

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::vector<std::string> dataDirs() {
    std::vector<std::string> out;
    const char* home = std::getenv("XDG_DATA_HOME");
    const char* user = std::getenv("HOME");
    if (home && *home)
        out.emplace_back(home);
    else if (user && *user)
        out.push_back(std::string(user) + "/.local/share");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
    for (std::size_t at = 0; at <= list.size();) {
        std::size_t end = list.find(':', at);
        if (end == std::string::npos) end = list.size();
        if (end > at) out.push_back(list.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

// The ALSA library reports a machine without a sound card on stderr, eight
// lines at the first sound. A game without sound is nothing to report: its
// messages are held back while the device is being looked for, and let
// through again once one opened.
using AlsaHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using AlsaSetHandler = int (*)(AlsaHandler);

void alsaSilent(const char*, int, const char*, int, const char*, ...) {}

AlsaSetHandler alsaSetHandler() {
    // The same library SDL loads for its ALSA driver; kept loaded for the run.
    void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return nullptr;
    return reinterpret_cast<AlsaSetHandler>(dlsym(lib, "snd_lib_error_set_handler"));
}

bool openDevice() {
    const AlsaSetHandler setHandler = alsaSetHandler();
    if (setHandler) setHandler(alsaSilent);
    bool open = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (open && Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        open = false;
    }
    if (open && setHandler) setHandler(nullptr);
    return open;
}

std::uint32_t le(std::span<const std::uint8_t> b, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = v << 8 | b[at + static_cast<std::size_t>(i)];
    return v;
}

} // namespace

std::int64_t wavDeviceBytes(std::span<const std::uint8_t> b) {
    if (b.size() < 12 || le(b, 0, 4) != 0x46464952 || le(b, 8, 4) != 0x45564157) // RIFF, WAVE
        return -1;
    std::uint32_t channels = 0, rate = 0, bits = 0;
    std::int64_t data = -1;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t id = le(b, at, 4);
        const std::size_t size = std::min<std::size_t>(le(b, at + 4, 4), b.size() - at - 8);
        if (id == 0x20746D66 && size >= 16) { // "fmt "
            channels = le(b, at + 10, 2);
            rate = le(b, at + 12, 4);
            bits = le(b, at + 22, 2);
        } else if (id == 0x61746164) { // "data"
            data = static_cast<std::int64_t>(size);
        }
        at += 8 + size + (size & 1);
    }
    if (channels == 0 || rate == 0 || data < 0) return -1;
    // Compressed formats hold at least 4 bits a sample.
    const std::int64_t frames = data * 8 / (std::max<std::uint32_t>(bits, 4) * channels);
    return frames * 44100 / rate * 4 + 4;
}

std::string Audio::findSoundFont() {
    // Best first: the small General MIDI font the game is tuned for, then the
    // system's default General MIDI font, then any.
    std::string best;
    int bestRank = 0;
    for (const std::string& dir : dataDirs()) {
        for (const char* sub : {"/sounds/sf2", "/soundfonts", "/sounds/sf3"}) {
            std::error_code ec;
            for (auto it = std::filesystem::directory_iterator(dir + sub, ec);
                 !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
                std::string name = lower(it->path().filename().string());
                std::string ext = lower(it->path().extension().string());
                if (ext != ".sf2" && ext != ".sf3") continue;
                int rank = name.find("timgm6mb") != std::string::npos ? 3
                           : name == "default-gm.sf2"                 ? 2
                                                                      : 1;
                if (rank > bestRank) {
                    bestRank = rank;
                    best = it->path().string();
                }
            }
        }
    }
    return best;
}

bool Audio::ready() {
    if (state_ != 0) return state_ > 0;
    // Without a device the audio stays off, quietly, for the rest of the run.
    state_ = -1;
    if (!openDevice()) return false;
    Mix_Init(MIX_INIT_MID);
    Mix_AllocateChannels(1);
    // A sound font named in the environment wins over the one we find.
    const char* env = std::getenv("SDL_SOUNDFONTS");
    if (!env || !*env) {
        std::string font = findSoundFont();
        if (!font.empty()) Mix_SetSoundFonts(font.c_str());
    }
    state_ = 1;
    return true;
}

Audio::~Audio() {
    shutdown();
}

void Audio::shutdown() {
    if (state_ <= 0) return;
    state_ = -1;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (effect_) Mix_FreeChunk(effect_);
    if (music_) Mix_FreeMusic(music_);
    effect_ = nullptr;
    music_ = nullptr;
    musicBytes_ = {};
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Audio::playEffect(const std::string& path) {
    if (!ready()) return;
    Mix_HaltChannel(effectChannel);
    if (effect_) Mix_FreeChunk(effect_);
    effect_ = nullptr;
    // Read afresh for every request: nothing is kept between effects. The
    // chunk holds its own decoded samples, so the file's bytes can go.
    std::vector<std::uint8_t> bytes;
    try {
        bytes = forms::readRunFile(path, forms::FileKind::Sound);
    } catch (const forms::FileError&) {
        return;
    }
    // The whole effect is converted for the device before it plays: a low
    // rate in a damaged header would make minutes of samples out of a few bytes.
    const std::int64_t converted = wavDeviceBytes(bytes);
    if (converted < 0 || converted > forms::sizeCap(forms::FileKind::Sound)) return;
    if (SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())))
        effect_ = Mix_LoadWAV_RW(rw, 1);
    if (effect_) Mix_PlayChannel(effectChannel, effect_, 0);
}

bool Audio::openMusic(const std::string& path) {
    if (!ready()) return false;
    closeMusic();
    try {
        musicBytes_ = forms::readRunFile(path, forms::FileKind::Music);
    } catch (const forms::FileError&) {
        return false;
    }
    // The music streams from these bytes while it plays: they live until closeMusic.
    if (SDL_RWops* rw =
            SDL_RWFromConstMem(musicBytes_.data(), static_cast<int>(musicBytes_.size())))
        music_ = Mix_LoadMUS_RW(rw, 1);
    if (!music_) musicBytes_.clear();
    return music_ != nullptr;
}

void Audio::playMusic() {
    if (music_) Mix_PlayMusic(music_, 1);
}

bool Audio::musicPlaying() {
    return music_ && Mix_PlayingMusic() != 0;
}

void Audio::closeMusic() {
    if (!music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
    musicBytes_ = {};
}

} // namespace desktop

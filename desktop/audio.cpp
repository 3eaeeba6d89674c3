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

} // namespace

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

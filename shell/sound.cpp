/*
 * Plays effects and music through the application object, with the two off switches checked before
 * anything starts. Music lives under one alias, MyID, which start, stop and status share.
 */
#include "shell/sound.h"

#include "shell/game.h"

namespace horomoa {

void PlaySoundEffect(Game& g, const char* file) {
    if (g.state.SoundOff == 1) return;
    g.app.sndPlaySound(g.app.file(file));
}

void StartMusic(Game& g, const char* file) {
    if (g.state.MusicOff == 1) return;
    // Closing first frees the alias, so that open can give it to the new file.
    g.app.mciSendString("close MyID");
    g.app.mciSendString("open " + g.app.file(file) + " alias MyID");
    g.app.mciSendString("play MyID");
}

void StopMusic(Game& g) {
    g.app.mciSendString("close MyID");
}

std::string ReplyOf(const std::string& buffer) {
    return buffer.substr(0, buffer.find('\0'));
}

bool MusicPlaying(Game& g) {
    std::string buffer(16, ' ');
    g.app.mciSendString("status MyID mode", &buffer);
    return ReplyOf(buffer) == "playing";
}

} // namespace horomoa

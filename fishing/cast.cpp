// The cast cycle: the cast and the bait, the sinking rig and the reel, the rod
// and its shakes, and the bite timer.
#include "fishing/kavro.h"

#include "shell/game.h"

namespace horomoa {

void kavro::Picture11_Click() {}
void kavro::ChooseBait() {}
void kavro::Picture1_Click() {}
void kavro::Image4_Click() {}
void kavro::Image5_Click() {}
void kavro::Timer1_Timer() {}
void kavro::Timer2_Timer() {}
void kavro::Timer5_Timer() {}
void kavro::Timer7_Timer() {}
void kavro::Timer8_Timer() {}
void kavro::DrawRod() {}

} // namespace horomoa

// A landed fish: the catch display, the best five, the cooler.
#include "fishing/kavro.h"

#include "shell/game.h"

namespace horomoa {

void kavro::LandFish() {}
void kavro::ShowCooler() {}
void kavro::Image1_Click() {}

} // namespace horomoa

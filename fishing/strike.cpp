// The strike and the fight.
#include "fishing/kavro.h"

#include "shell/game.h"

namespace horomoa {

void kavro::Command5_Click() {}
void kavro::Image3_Click() {}
void kavro::Timer6_Timer() {}

} // namespace horomoa

// The companions' remarks.
#include "fishing/kavro.h"

#include "shell/game.h"

namespace horomoa {

void kavro::Timer4_Timer() {}

} // namespace horomoa

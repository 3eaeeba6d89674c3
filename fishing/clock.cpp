// The outing clock.
#include "fishing/kavro.h"

#include "shell/game.h"

namespace horomoa {

void kavro::Timer3_Timer() {}

} // namespace horomoa

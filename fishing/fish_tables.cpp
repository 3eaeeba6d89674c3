// The fish of each place, by roll, and the rules of the baits.
#include "fishing/kavro.h"

#include "shell/game.h"

namespace horomoa {

void kavro::SelectFish() {}

} // namespace horomoa

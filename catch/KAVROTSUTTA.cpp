#include "catch/KAVROTSUTTA.h"

#include "shell/game.h"

namespace horomoa {

KAVROTSUTTA::KAVROTSUTTA(Application& app, Game& g) : FormBase(app, "KAVROTSUTTA", {}), g(g) {}

} // namespace horomoa

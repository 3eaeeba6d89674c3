#include "fishing/KAVROESA.h"

#include "shell/game.h"

namespace horomoa {

KAVROESA::KAVROESA(Application& app, Game& g) : FormBase(app, "KAVROESA", {}), g(g) {}

} // namespace horomoa

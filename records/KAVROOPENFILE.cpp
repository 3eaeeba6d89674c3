#include "records/KAVROOPENFILE.h"

#include "shell/game.h"

namespace horomoa {

KAVROOPENFILE::KAVROOPENFILE(Application& app, Game& g)
    : FormBase(app, "KAVROOPENFILE", {}), g(g) {}

} // namespace horomoa

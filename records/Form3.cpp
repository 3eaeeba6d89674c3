#include "records/Form3.h"

#include "shell/game.h"

namespace horomoa {

Form3::Form3(Application& app, Game& g) : FormBase(app, "Form3", {}), g(g) {}

} // namespace horomoa

#include "catch/Form2.h"

#include "shell/game.h"

namespace horomoa {

Form2::Form2(Application& app, Game& g) : FormBase(app, "Form2", {}), g(g) {}

} // namespace horomoa

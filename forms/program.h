#pragma once
// What a driver of the program (the script runner, a test) needs of it.
#include "forms/application.h"

namespace forms {

struct ScriptProgram {
    virtual ~ScriptProgram() = default;
    virtual VarTable& variables() = 0;
    virtual FormSlot& startupForm() = 0;
};

} // namespace forms

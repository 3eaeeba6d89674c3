#pragma once
// Runs a program on the headless host through a script, the way a player
// would drive it, and keeps what it printed.
#include <sstream>
#include <string>

#include "forms/headless/script.h"

template <class Program> struct Harness {
    forms::HeadlessHost host;
    forms::Application app{host};
    Program program{app};
    std::ostringstream out;
    forms::Script script{app, host, program.state, out};

    Harness() { app.setProgramFolder(HOROMOA2_BIN_DIR); }
    // Runs the whole script from the start-up form; returns what it printed.
    std::string run(forms::FormSlot& startup, const std::string& text) {
        script.loadText(text);
        script.run(startup);
        return out.str();
    }
};

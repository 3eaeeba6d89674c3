#pragma once
// The program: the game state and one slot per form. Forms reach each other
// only through these slots (Load, Show, Hide, Unload) and the state.
#include "forms/application.h"
#include "forms/program.h"
#include "shell/game_state.h"

namespace horomoa {

class kavrostart;
class kavroMDI;
class kavrov;
class kavro;
class Form1;
class KAVROESA;
class KAVROTSUTTA;
class Form2;
class KAVROOPENFILE;
class Form3;

class Game : public forms::ScriptProgram {
  public:
    explicit Game(forms::Application& app);
    ~Game() override;

    forms::Application& app;
    GameState state;

    forms::FormRef<horomoa::kavrostart> kavrostart;
    forms::FormRef<horomoa::kavroMDI> kavroMDI;
    forms::FormRef<horomoa::kavrov> kavrov;
    forms::FormRef<horomoa::kavro> kavro;
    forms::FormRef<horomoa::Form1> Form1;
    forms::FormRef<horomoa::KAVROESA> KAVROESA;
    forms::FormRef<horomoa::KAVROTSUTTA> KAVROTSUTTA;
    forms::FormRef<horomoa::Form2> Form2;
    forms::FormRef<horomoa::KAVROOPENFILE> KAVROOPENFILE;
    forms::FormRef<horomoa::Form3> Form3;

    // The tackle-away warning that the fishing controls show once the outing is evaluated.
    void MsgPutAwayTackle();

    forms::VarTable& variables() override { return state; }
    forms::FormSlot& startupForm() override { return kavrostart; }
};

// Warnings and refusals all carry this title.
inline constexpr const char* CautionTitle = "注意";

} // namespace horomoa

#pragma once
// The record sheet: the player's record in one modal table of 121 cells,
// read from the game state when the sheet loads.
#include <array>
#include <memory>
#include <vector>

#include "forms/application.h"

namespace horomoa {

class Game;
using namespace forms;

// What a cell of the sheet is; its colours, font and alignment follow from it.
enum class Cell {
    Heading,       // yellow, blue bold
    SpeciesHead,   // olive column head "魚種", bold
    CountHead,     // olive column head "計", the form's font
    BestHead,      // olive column head "Best", a little smaller
    CaptionCentre, // a fixed caption on the form's ground
    CaptionLeft,
    Number,      // a value, right-aligned on white
    Name,        // a value, left-aligned on white
    SpeciesName, // a species name, left-aligned on the form's ground
};

struct SheetCell {
    int label; // Label1 to Label121
    int left, top, width;
    Cell kind;
    const char* caption; // nullptr: a value, filled by the load
};

// Every cell of the sheet, by label number.
extern const std::array<SheetCell, 121> SheetCells;

class Form3 : public FormBase {
  public:
    Form3(Application& app, Game& g);

    CommandButton Command1{
        *this,
        "Command1",
        {.Left = 3240, .Top = 4200, .Width = 1335, .Height = 255, .Caption = "OK"}};

    // Label1 to Label121.
    forms::Label& Cells(int label) { return *cells_.at(static_cast<std::size_t>(label - 1)); }

    void Form_Load() override;
    void Command1_Click();

  private:
    std::vector<std::unique_ptr<forms::Label>> cells_;
    Game& g;
};

} // namespace horomoa

#pragma once
// The seven-row message panel under the fishing view. New lines enter at the
// bottom and push the older ones up; a row that leaves the top goes to the
// in-memory log while logging is on. Every message of the outing is posted
// through here.
#include <array>

#include "forms/control.h"
#include "shell/game_state.h"

namespace horomoa {

using forms::Color;

// The colours the game's lines are posted in.
namespace MsgColour {
inline constexpr Color White = Color::rgb(255, 255, 255); // instructions, neutral reports
inline constexpr Color Yellow = Color::rgb(255, 255, 0);  // progress, the bite call
inline constexpr Color Red = Color::rgb(255, 0, 0);       // losses, strong bites
inline constexpr Color Cyan = Color::rgb(0, 255, 255);    // the companions
inline constexpr Color Magenta = Color::rgb(255, 0, 255); // a step out of turn
} // namespace MsgColour

inline constexpr const char* WrongStepLine = "手順が違います。";
// Lines that others answer: the companions, when one stands newest.
inline constexpr const char* ReelInLine = "ﾘｰﾙを巻いて下さい。";
inline constexpr const char* MissedStrikeLine = "空振り･･･｡"; // a half-width full stop

class MessagePanel {
  public:
    static constexpr int Rows = 7;
    static constexpr int Newest = Rows - 1;

    // rows: the text boxes of rows 0 (top) to 6 (newest). The texts and colours
    // are variables of the form that holds the panel.
    MessagePanel(forms::VarTable& form, GameState& state, std::array<forms::TextBox*, Rows> rows);

    // Row k's text and stored colour value, 0 (oldest) to 6 (newest).
    forms::VarArray<Rows> MsgText;
    forms::VarArray<Rows> MsgColor;

    // Scroll up one or two rows; the rows that leave are logged. The newest
    // rows keep their old content until the caller overwrites them.
    void MsgScroll1();
    void MsgScroll2();
    // Draws the rows into their text boxes.
    void MsgShow();

    // Fills a row without drawing it; it shows at the next MsgShow.
    void SetRow(int k, const Value& text, Color colour);

    // Posts one line at the bottom.
    void Post(const Value& line, Color colour);
    // Posts two lines: `upper` into row 5, `lower` into the newest row.
    void PostTwo(const Value& upper, Color upperColour, const Value& lower, Color lowerColour);
    // Overwrites the newest row without scrolling.
    void ReplaceNewest(const Value& line, Color colour);
    // The player acted out of turn.
    void WrongStep();

  private:
    void log(const Value& row);
    GameState& s;
    std::array<forms::TextBox*, Rows> rows_;
};

} // namespace horomoa

/*
 * Keeps the text and colour of seven rows in form variables and copies them into the text boxes
 * when MsgShow runs. The posting methods that scroll depend on one order: scroll first, so the
 * departing text can be logged, then fill the freed rows, then draw.
 */
#include "fishing/message_panel.h"

namespace horomoa {

MessagePanel::MessagePanel(forms::VarTable& form, GameState& state,
                           std::array<forms::TextBox*, Rows> rows)
    : MsgText(&form, "MsgText"), MsgColor(&form, "MsgColor"), s(state), rows_(rows) {}

void MessagePanel::log(const Value& row) {
    s.MessageLog = s.MessageLog & "\r\n" & row;
}

void MessagePanel::MsgScroll1() {
    if (s.LoggingOn == 1) log(MsgText(0));
    // Ascending order reads each row before it is overwritten. Row 6 keeps its old text, which
    // would show twice if MsgShow ran before SetRow.
    for (int k = 0; k <= 5; ++k) {
        MsgText(k) = MsgText(k + 1);
        MsgColor(k) = MsgColor(k + 1);
    }
}

void MessagePanel::MsgScroll2() {
    if (s.LoggingOn == 1) {
        log(MsgText(0));
        log(MsgText(1));
    }
    for (int k = 0; k <= 4; ++k) {
        MsgText(k) = MsgText(k + 2);
        MsgColor(k) = MsgColor(k + 2);
    }
}

void MessagePanel::MsgShow() {
    for (int k = 0; k < Rows; ++k) {
        rows_[static_cast<std::size_t>(k)]->Text = MsgText(k);
        rows_[static_cast<std::size_t>(k)]->ForeColor = Color::fromStored(MsgColor(k).whole());
    }
    // The visible rows have not been logged yet, so they are added to a copy: two logged lines
    // give nine in MessageLogFull, and MessageLog itself stays unchanged.
    if (s.LoggingOn == 1) {
        Value full = s.MessageLog;
        for (int k = 0; k < Rows; ++k)
            full = full & "\r\n" & MsgText(k);
        s.MessageLogFull = full;
    }
}

void MessagePanel::SetRow(int k, const Value& text, Color colour) {
    MsgText(k) = text;
    MsgColor(k) = colour.stored();
}

void MessagePanel::Post(const Value& line, Color colour) {
    MsgScroll1();
    SetRow(Newest, line, colour);
    MsgShow();
}

void MessagePanel::PostTwo(const Value& upper, Color upperColour, const Value& lower,
                           Color lowerColour) {
    MsgScroll2();
    SetRow(Newest - 1, upper, upperColour);
    SetRow(Newest, lower, lowerColour);
    MsgShow();
}

void MessagePanel::ReplaceNewest(const Value& line, Color colour) {
    SetRow(Newest, line, colour);
    MsgShow();
}

void MessagePanel::WrongStep() {
    Post(WrongStepLine, MsgColour::Magenta);
}

} // namespace horomoa

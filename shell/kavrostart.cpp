/*
 * Centres the borderless title form on the screen when it loads, and when its timer fires hands
 * over to the main window.
 */
#include "shell/kavrostart.h"

#include "shell/game.h"
#include "shell/kavroMDI.h"

namespace horomoa {

kavrostart::kavrostart(Application& app, Game& g)
    : FormBase(app, "kavrostart",
               {.Caption = "ホロモア2",
                .BorderStyle = FormBorder::None,
                .ControlBox = false,
                .MinButton = false,
                .MaxButton = false,
                .Left = 2745,
                .Top = 2805,
                .ClientWidth = 4695,
                .ClientHeight = 2055,
                .Picture = true,
                .Icon = true}),
      g(g) {
    Timer1.OnTimer = [this] { Timer1_Timer(); };
}

void kavrostart::Form_Load() {
    Left = Int(Value(app().ScreenWidth() - ScaleWidth()) / 2).whole();
    Top = Int(Value(app().ScreenHeight() - ScaleHeight()) / 2).whole();
}

void kavrostart::Timer1_Timer() {
    // The timer belongs to this form, which the Load below unloads, so the interval is cleared
    // first, while the form is still loaded.
    Timer1.Interval = 0;
    g.kavroMDI.Load(); // its Load unloads this splash
    g.kavroMDI.Show();
}

} // namespace horomoa

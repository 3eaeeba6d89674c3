/*
 * Builds the version box as a fixed-size child of the main window and moves it to the window's
 * origin each time it loads.
 */
#include "shell/kavrov.h"

#include "shell/game.h"

namespace horomoa {

kavrov::kavrov(Application& app, Game& g)
    : FormBase(app, "kavrov",
               {.Kind = FormKind::MDIChild,
                .Caption = "ﾊﾞｰｼﾞｮﾝ情報",
                .BorderStyle = FormBorder::FixedDialog,
                .ControlBox = false,
                .MaxButton = false,
                .ClientWidth = 4710,
                .ClientHeight = 1410}),
      g(g) {}

void kavrov::Form_Load() {
    Top = 0;
    Left = 0;
}

} // namespace horomoa

// The File and View menus of the main window.
#include "shell/game.h"
#include "shell/kavroMDI.h"
#include "shell/sound.h"

namespace horomoa {

void kavroMDI::GAME_Click() {}
void kavroMDI::DisableSpotMenus() {}
void kavroMDI::LockOptionMenus() {}
void kavroMDI::MsgOnlyBeforeGame() {
    app().MsgBox("ｹﾞｰﾑ開始前のみ有効", vbCritical, CautionTitle);
}
void kavroMDI::TS1_Click() {}
void kavroMDI::TS2_Click() {}
void kavroMDI::IS1_Click() {}
void kavroMDI::IS2_Click() {}
void kavroMDI::OKIZURI_Click() {}
void kavroMDI::IRE_Click() {}
void kavroMDI::kavroend_Click() {}
void kavroMDI::TOLOKU_Click() {}
void kavroMDI::KAVOP_Click() {}
void kavroMDI::hghgj_Click() {}
void kavroMDI::kavroka_Click() {}

} // namespace horomoa

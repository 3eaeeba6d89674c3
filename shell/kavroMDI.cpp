/*
 * Runs the main window: start-up defaults, closing, and the Options and Help menus. The
 * constructor ties each menu item to its handler, and the handlers write the choice into the
 * shared game state and set the ticks to match. SpotCode decides what is allowed: while it holds a
 * place, the chatter, time and bite message choices are refused, whereas music, sound and log can
 * be switched at any moment. The place starts that set SpotCode, and the put-away that clears it,
 * belong to the same class.
 */
#include "shell/kavroMDI.h"

#include <cstdio>

#include "records/KAVROOPENFILE.h"
#include "shell/game.h"
#include "shell/kavrostart.h"
#include "shell/kavrov.h"
#include "shell/sound.h"

namespace horomoa {

kavroMDI::kavroMDI(Application& app, Game& g)
    : MDIFormBase(app, "kavroMDI",
                  {.Kind = FormKind::MDIParent,
                   .Caption = "ホロモア２",
                   .ClientWidth = 5355,
                   .ClientHeight = 5805,
                   .BackColor = Color::sys(SystemColor::ApplicationWorkspace),
                   .Icon = true}),
      g(g) {
    // The handlers capture this window, so it must stay at its address while they can be called.
    MouseUp = [this](int button, int shift, int x, int y) { MDIForm_MouseUp(button, shift, x, y); };
    kave.Click = [this] { kave_Click(); };
    MOKUJI.Click = [this] { MOKUJI_Click(); };
    kavrover.Click = [this] { kavrover_Click(); };

    GAME.Click = [this] { GAME_Click(); };
    TS1.Click = [this] { TS1_Click(); };
    TS2.Click = [this] { TS2_Click(); };
    IS1.Click = [this] { IS1_Click(); };
    IS2.Click = [this] { IS2_Click(); };
    OKIZURI.Click = [this] { OKIZURI_Click(); };
    IRE.Click = [this] { IRE_Click(); };
    kavroend.Click = [this] { kavroend_Click(); };
    TOLOKU.Click = [this] { TOLOKU_Click(); };
    KAVOP.Click = [this] { KAVOP_Click(); };
    hghgj.Click = [this] { hghgj_Click(); };
    kavroka.Click = [this] { kavroka_Click(); };

    KAVROOPTION.Click = [this] { KAVROOPTION_Click(); };
    KAIYES.Click = [this] { KAIYES_Click(); };
    KAINO.Click = [this] { KAINO_Click(); };
    TOP1.Click = [this] { TOP1_Click(); };
    TOP2.Click = [this] { TOP2_Click(); };
    TOP3.Click = [this] { TOP3_Click(); };
    TOP4.Click = [this] { TOP4_Click(); };
    kI1.Click = [this] { kI1_Click(); };
    KI2.Click = [this] { KI2_Click(); };
    BGMON.Click = [this] { BGMON_Click(); };
    BGMOFF.Click = [this] { BGMOFF_Click(); };
    WAVON.Click = [this] { WAVON_Click(); };
    WAVOFF.Click = [this] { WAVOFF_Click(); };
    LOGOUT.Click = [this] { LOGOUT_Click(); };
    LOGHYO.Click = [this] { LOGHYO_Click(); };
    LOGCLS.Click = [this] { LOGCLS_Click(); };
}

void kavroMDI::MDIForm_Load() {
    // The height is set before the centring below reads ScaleHeight.
    Height = 6350;
    Left = Int(Value(app().ScreenWidth() - ScaleWidth()) / 2).whole();
    // The extra 200 places the window a little above the middle.
    Top = Int(Value(app().ScreenHeight() - ScaleHeight()) / 2).whole() - 200;
    g.kavrostart.Unload();
    g.state.TimeLimit = 60;
    app().Randomize(); // the only seeding: every later draw comes from this sequence
    // Matches the tick that TOP2 has from the start. TimeSetting is the chosen length, and
    // TimeLimit above is the working copy.
    g.state.TimeSetting = 60;
    g.state.BiteMessage = BiteMessageBoth;
    g.state.RodColorBase1 = 255;
    g.state.RodColorBase2 = 128;
    g.state.RodColorBase3 = 192;
    g.state.AnglerLevel = 0;
    g.state.RodName = DefaultRodName;
    app().HelpFile = app().file("QEL2.hlp");
}

void kavroMDI::MDIForm_MouseUp(int button, int, int, int) {
    // Button 2 is the right one; it opens the File menu as a pop-up.
    if (button == 2) PopupMenu(GAME);
}

void kavroMDI::MDIForm_Unload(int&) {
    // The children close with the main window; the cooler and the hidden
    // player-file dialog are windows of their own and would outlive it.
    g.Form2.Unload();
    g.KAVROOPENFILE.Unload();
    StopMusic(g);
}

void kavroMDI::kave_Click() {
    StopMusic(g);
    app().End(); // at once: no Unload handlers run and nothing is saved
}

void kavroMDI::MOKUJI_Click() {
    app().WinHelp(app().HelpFile);
}

void kavroMDI::kavrover_Click() {
    g.kavrov.Show();
}

// --- Options ----------------------------------------------------------------------

void kavroMDI::KAVROOPTION_Click() {
    // The ticks are rebuilt from TimeSetting on each opening, since loading a player record can
    // change it without passing through the menu. A value of 120 ticks TOP3; a value other than
    // these four leaves no tick.
    UncheckTimeMenus();
    if (g.state.TimeSetting == 60) TOP2.Checked = true;
    if (g.state.TimeSetting == 120) TOP3.Checked = true;
    if (g.state.TimeSetting == 180) TOP1.Checked = true;
    if (g.state.TimeSetting == 240) TOP4.Checked = true;
    bool empty = g.state.MessageLog == "";
    LOGHYO.Enabled = !empty;
    LOGCLS.Enabled = !empty;
}

void kavroMDI::KAIYES_Click() {
    // Returns before the ticks change, so a refused choice leaves menu and state in agreement.
    if (g.state.SpotCode != "") return MsgOnlyBeforeGame();
    KAIYES.Checked = true;
    KAINO.Checked = false;
    g.state.ChatterOff = 0;
}

void kavroMDI::KAINO_Click() {
    if (g.state.SpotCode != "") return MsgOnlyBeforeGame();
    KAIYES.Checked = false;
    KAINO.Checked = true;
    g.state.ChatterOff = 1;
}

void kavroMDI::UncheckTimeMenus() {
    TOP1.Checked = false;
    TOP2.Checked = false;
    TOP3.Checked = false;
    TOP4.Checked = false;
}

// Shared by the four time items, which act as one group: the old ticks go before the new one is
// set.
void kavroMDI::TimeItem(MenuItem& item, int ticks) {
    UncheckTimeMenus();
    item.Checked = true;
    // During an outing the tick stays wrong until the menu opens again and puts it back.
    if (g.state.SpotCode != "") return MsgOnlyBeforeGame();
    g.state.TimeSetting = ticks;
    // Kept equal to TimeSetting between outings; putting the tackle away restores it from there as
    // well.
    g.state.TimeLimit = g.state.TimeSetting;
}

void kavroMDI::TOP2_Click() {
    TimeItem(TOP2, 60);
    // TimeItem does not report a refusal, so the place is tested again here. A place start with
    // catch points of its own overwrites this 6; the feeding course has none and keeps it.
    if (g.state.SpotCode == "") g.state.CatchPoints = 6;
}

void kavroMDI::TOP3_Click() {
    TimeItem(TOP3, 120);
    if (g.state.SpotCode == "") g.state.CatchPoints = 2;
}

void kavroMDI::TOP1_Click() {
    // Unlike the two shorter times, this one leaves CatchPoints as it is.
    TimeItem(TOP1, 180);
}
void kavroMDI::TOP4_Click() {
    TimeItem(TOP4, 240);
}

void kavroMDI::kI1_Click() {
    if (g.state.SpotCode != "") return MsgOnlyBeforeGame();
    kI1.Checked = true;
    KI2.Checked = false;
    // The text itself is stored as the setting, not a flag.
    g.state.BiteMessage = BiteMessageBoth;
}

void kavroMDI::KI2_Click() {
    if (g.state.SpotCode != "") return MsgOnlyBeforeGame();
    kI1.Checked = false;
    KI2.Checked = true;
    g.state.BiteMessage = BiteMessageComing;
}

void kavroMDI::BGMON_Click() {
    BGMON.Checked = true;
    BGMOFF.Checked = false;
    // Only lifts the block; no music is started from here.
    g.state.MusicOff = 0;
}

void kavroMDI::BGMOFF_Click() {
    BGMON.Checked = false;
    BGMOFF.Checked = true;
    g.state.MusicOff = 1;
    // The flag alone would not silence a piece that is already playing.
    StopMusic(g);
}

void kavroMDI::WAVON_Click() {
    WAVON.Checked = true;
    WAVOFF.Checked = false;
    g.state.SoundOff = 0;
}

void kavroMDI::WAVOFF_Click() {
    WAVON.Checked = false;
    WAVOFF.Checked = true;
    g.state.SoundOff = 1;
}

void kavroMDI::LOGOUT_Click() {
    // The tick is the switch: a second click stops logging but keeps the text collected so far.
    if (LOGOUT.Checked) {
        LOGOUT.Checked = false;
        g.state.LoggingOn = 0;
        return;
    }
    LOGOUT.Checked = true;
    g.state.LoggingOn = 1;
    forms::DateTime now = app().Now();
    char date[16], time[16];
    std::snprintf(date, sizeof date, "%04d/%02d/%02d", now.year, now.month, now.day);
    // The hour has no leading zero, minutes and seconds do: 9, 5 and 7 give 9:05:07.
    std::snprintf(time, sizeof time, "%d:%02d:%02d", now.hour, now.minute, now.second);
    // Appended to what is there, so an earlier session's log stays above the new heading.
    g.state.MessageLog = g.state.MessageLog & "\r\n" & "●ログ開始･･･" & date & " " & time & "\r\n";
    // From here the full log starts out equal to the panel's log, including the heading just
    // added.
    g.state.MessageLogFull = g.state.MessageLog;
}

void kavroMDI::LOGHYO_Click() {
    // MessageLog decides whether there is anything to copy, but the text copied is MessageLogFull.
    if (g.state.MessageLog != "") app().ClipboardSetText(g.state.MessageLogFull.text());
}

void kavroMDI::LOGCLS_Click() {
    // MessageLogFull keeps its text, yet the copy command does nothing while MessageLog is empty.
    g.state.MessageLog = "";
}

} // namespace horomoa

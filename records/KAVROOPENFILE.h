/*
 * Player files are chosen through three lists that feed one another: a change of drive repoints
 * the folder list, a change of folder repoints the file list, and a click on a file fills the name
 * box and previews the file. Each activation reads the mode once into saving_, and the action
 * button goes by that flag until the next activation. Loading and saving both pass through Files
 * and the shared Record, and end in Finish, which hides the dialog. A failed load or save shows a
 * message and leaves the dialog open for another try.
 */
#pragma once
// The player-file dialog: places, folders and .KX3 files, a summary of the
// player a file holds, and one button that loads the file or saves over it.
// Hidden between uses, never unloaded before the main window goes.
#include <functional>
#include <string>

#include "forms/application.h"
#include "forms/lists.h"
#include "records/player_file.h"
#include "records/player_record.h"
#include "shell/game_state.h"

namespace horomoa {

// A forward declaration is enough here because the dialog keeps just a reference. Game in turn has
// the dialog as a member, so the full type is included where its members are used.
class Game;
using namespace forms;

inline const forms::Font DialogFont{.name = "ＭＳ Ｐゴシック", .size = 9.75, .bold = true};
inline const forms::Font DialogBigFont{.name = "ＭＳ Ｐゴシック", .size = 11.25, .bold = true};
inline const forms::Font DialogCaptionFont{
    .name = "ＭＳ Ｐゴシック", .size = 9.75, .bold = true, .underline = true};
// No size is given, so the buttons take the default size of forms::Font.
inline const forms::Font DialogButtonFont{.name = "ＭＳ Ｐゴシック", .bold = true};

class KAVROOPENFILE : public FormBase {
  public:
    // Connects the control events to the handlers below through lambdas that capture this, so the
    // form has to stay at one address. Form_Load and Form_Activate are overrides and need no such
    // wiring.
    KAVROOPENFILE(Application& app, Game& g);

    Label Label5{*this,
                 "Label5",
                 {.Left = 120,
                  .Top = 0,
                  .Width = 975,
                  .Height = 255,
                  .Caption = "ﾌｧｲﾙ名",
                  .Alignment = Alignment::Center,
                  .BackStyle = BackStyle::Transparent,
                  .ForeColor = Color::rgb(255, 0, 0),
                  .Font = DialogCaptionFont}};
    // The file name: reached only with the mouse.
    TextBox Text1{*this,
                  "Text1",
                  {.Left = 120,
                   .Top = 240,
                   .Width = 8655,
                   .Height = 360,
                   .TabIndex = 5,
                   .TabStop = false,
                   .Text = "*.kx3",
                   .Font = DialogBigFont}};
    Label Label14{*this,
                  "Label14",
                  {.Left = 120,
                   .Top = 720,
                   .Width = 1095,
                   .Height = 255,
                   .Caption = "ﾌｧｲﾙ一覧",
                   .Alignment = Alignment::Center,
                   .ForeColor = Color::rgb(255, 0, 0),
                   .Font = DialogCaptionFont}};
    // The right edge is 1200 + 7575 = 8775, shared with the name box, the folder list, the drive
    // list and the cancel button; moving Left means changing Width by the same amount.
    FileListBox File1{*this,
                      "File1",
                      {.Left = 1200,
                       .Top = 720,
                       .Width = 7575,
                       .Height = 1635,
                       .TabIndex = 1,
                       .BackColor = Color::rgb(255, 255, 255),
                       .ForeColor = Color::rgb(0, 0, 0),
                       .Font = DialogBigFont,
                       .Pattern = "*.KX3"}};
    Label Label15{*this,
                  "Label15",
                  {.Left = 3120,
                   .Top = 2520,
                   .Width = 735,
                   .Height = 375,
                   .Caption = "ﾌｫﾙﾀﾞ",
                   .Alignment = Alignment::Center,
                   .BackStyle = BackStyle::Transparent,
                   .ForeColor = Color::rgb(255, 0, 0),
                   .Font = DialogCaptionFont}};
    DirListBox Dir1{*this,
                    "Dir1",
                    {.Left = 3960,
                     .Top = 2520,
                     .Width = 4815,
                     .Height = 1605,
                     .TabIndex = 2,
                     .BackColor = Color::rgb(255, 255, 255),
                     .ForeColor = Color::rgb(0, 0, 0),
                     .Font = DialogFont}};
    // The summary: a caption in blue, its value boxed beside it.
    Label Label9{*this,
                 "Label9",
                 {.Left = 120,
                  .Top = 2640,
                  .Width = 1215,
                  .Height = 375,
                  .Caption = "ﾌﾟﾚｲﾔｰ名",
                  .BackStyle = BackStyle::Transparent,
                  .ForeColor = Color::rgb(0, 0, 255),
                  .Font = DialogFont}};
    // The value boxes are 375 high but their rows lie 360 apart, so neighbours overlap by 15: this
    // one ends at 2640 + 375 = 3015 and the next begins at 3000.
    Label Label1{*this,
                 "Label1",
                 {.Left = 1320,
                  .Top = 2640,
                  .Width = 1695,
                  .Height = 375,
                  .Font = DialogBigFont,
                  .BorderStyle = BorderStyle::FixedSingle}};
    Label Label6{*this,
                 "Label6",
                 {.Left = 120,
                  .Top = 3000,
                  .Width = 1215,
                  .Height = 375,
                  .Caption = "総得点",
                  .BackStyle = BackStyle::Transparent,
                  .ForeColor = Color::rgb(0, 0, 255),
                  .Font = DialogFont}};
    Label Label2{*this,
                 "Label2",
                 {.Left = 1320,
                  .Top = 3000,
                  .Width = 1695,
                  .Height = 375,
                  .Alignment = Alignment::Right,
                  .Font = DialogBigFont,
                  .BorderStyle = BorderStyle::FixedSingle}};
    Label Label7{*this,
                 "Label7",
                 {.Left = 120,
                  .Top = 3360,
                  .Width = 1215,
                  .Height = 375,
                  .Caption = "経験値",
                  .BackStyle = BackStyle::Transparent,
                  .ForeColor = Color::rgb(0, 0, 255),
                  .Font = DialogBigFont}};
    Label Label4{*this,
                 "Label4",
                 {.Left = 1320,
                  .Top = 3360,
                  .Width = 1695,
                  .Height = 375,
                  .Alignment = Alignment::Right,
                  .Font = DialogBigFont,
                  .BorderStyle = BorderStyle::FixedSingle}};
    // This caption goes with Label8. The label numbers do not follow the rows, and ShowSummary
    // fills the boxes by number.
    Label Label3{*this,
                 "Label3",
                 {.Left = 120,
                  .Top = 3720,
                  .Width = 1215,
                  .Height = 375,
                  .Caption = "最高得点",
                  .BackStyle = BackStyle::Transparent,
                  .ForeColor = Color::rgb(0, 0, 255),
                  .Font = DialogFont}};
    // On activation this shows the larger of HighScore and Score, so 500 and 800 give 800. For a
    // file that was read it shows the high score stored there.
    Label Label8{*this,
                 "Label8",
                 {.Left = 1320,
                  .Top = 3720,
                  .Width = 1695,
                  .Height = 375,
                  .Alignment = Alignment::Right,
                  .Font = DialogBigFont,
                  .BorderStyle = BorderStyle::FixedSingle}};
    Label Label10{*this,
                  "Label10",
                  {.Left = 120,
                   .Top = 4080,
                   .Width = 1215,
                   .Height = 375,
                   .Caption = "一番の大物",
                   .BackStyle = BackStyle::Transparent,
                   .ForeColor = Color::rgb(0, 0, 255),
                   .Font = DialogFont}};
    Label Label11{*this,
                  "Label11",
                  {.Left = 1320,
                   .Top = 4080,
                   .Width = 1695,
                   .Height = 375,
                   .Font = DialogBigFont,
                   .BorderStyle = BorderStyle::FixedSingle}};
    // The caption given here is replaced at each activation, when ShowSummary puts in the size for
    // rank 1 followed by "cm".
    Label Label12{*this,
                  "Label12",
                  {.Left = 3000,
                   .Top = 4080,
                   .Width = 855,
                   .Height = 375,
                   .Caption = "Label12",
                   .Alignment = Alignment::Right,
                   .Font = DialogBigFont,
                   .BorderStyle = BorderStyle::FixedSingle}};
    Label Label13{*this,
                  "Label13",
                  {.Left = 4080,
                   .Top = 4200,
                   .Width = 855,
                   .Height = 375,
                   .Caption = "ﾄﾞﾗｲﾌﾞ",
                   .Alignment = Alignment::Center,
                   .ForeColor = Color::rgb(255, 0, 0),
                   .Font = DialogCaptionFont}};
    DriveListBox Drive1{*this,
                        "Drive1",
                        {.Left = 4920,
                         .Top = 4200,
                         .Width = 3855,
                         .Height = 315,
                         .TabIndex = 3,
                         .BackColor = Color::rgb(255, 255, 255),
                         .ForeColor = Color::rgb(0, 0, 0),
                         .Font = DialogFont}};
    // The action button: its caption names the mode.
    CommandButton Command1{*this,
                           "Command1",
                           {.Left = 5760,
                            .Top = 4800,
                            .Width = 1455,
                            .Height = 375,
                            .TabIndex = 0,
                            .Appearance = Appearance::Flat,
                            .BackColor = Color::sys(SystemColor::Window),
                            .Font = DialogButtonFont}};
    CommandButton Command2{*this,
                           "Command2",
                           {.Left = 7320,
                            .Top = 4800,
                            .Width = 1455,
                            .Height = 375,
                            .TabIndex = 4,
                            .Caption = "キャンセル",
                            .Appearance = Appearance::Flat,
                            .BackColor = Color::sys(SystemColor::Window),
                            .Font = DialogButtonFont}};

    // The file operations a load and a save go through; tests swap them.
    FileOps* Files = &systemFiles_;

    // Centres the form by halving the space left over on the screen, rounded down: 10335 left over
    // gives 5167.
    void Form_Load() override;
    // The summary comes from the running game, not from the selected file. The lists are repointed
    // before the name box is filled, since the name is built from the file list's folder and
    // selection. Mode 2 saves and every other value loads.
    void Form_Activate() override;
    // Goes by saving_ rather than the game state, so the action always matches the caption on the
    // button.
    void Command1_Click();
    void Command2_Click();
    // Puts the file's contents into Record and the summary boxes; of the game state it sets
    // RecordNumber alone. If the read fails, the boxes keep what they showed before.
    void File1_Click();
    // Runs the single click first, so that the name box holds this file when the action starts. In
    // save mode a double click therefore saves over the file.
    void File1_DblClick();
    void File1_PathChange();
    // Sets the place's current folder before it touches the file list, because File1_PathChange
    // sends that list to the place and counts on the folder being current. The closing File1_Click
    // brings the name box and preview up to date.
    void Dir1_Change();
    void Drive1_Change();
    void Text1_Click();
    void PlayClickSound();

  private:
    // The player is applied to the game only after a complete read. A stored TimeSetting of 0
    // becomes 60 before it is copied to TimeLimit, so both end as 60; a stored 90 gives 90 for
    // both.
    void LoadFile();
    // Adds .KX3 unless the fourth character from the end is a point: "taro" becomes "taro.KX3",
    // while "taro.txt" stays and is accepted only if nothing exists there yet. The empty name is
    // refused first, which also guarantees that there is a character to look at. Characters are
    // counted, not bytes, as names may be Japanese.
    void SaveFile();
    // After a load or save that went through.
    void Finish();
    // Returns void so that a handler can report and leave in one return statement.
    void MsgFileFailure();
    // The six summary captions from a player's record as the game state holds it.
    void ShowSummary(const GameState& s, const Value& best);
    // Applies Record to a temporary GameState, so a preview shows another player without
    // disturbing the game in progress.
    void ShowRecordSummary();
    // The file list's folder and selected file as one name.
    std::string JoinedName() const;
    // A name as a path: a relative one lies in the file list's folder.
    std::string PathOf(const std::string& name) const;
    // Whether an existing file at the path may be saved over.
    bool MayOverwrite(const std::string& path);
    // Runs a step that points a list at a place, and goes back to the player
    // place when the place cannot be read.
    void Guarded(const std::function<void()>& step);
    // Called with recovering_ set, so a FileError from a nested Guarded step reaches the try
    // blocks here and leads on to the next attempt. It needs at least one place, as it takes the
    // first.
    void BackToPlayerPlace();

    Game& g;
    // Files takes this member's address before it is constructed, which is fine as long as nothing
    // is called through the pointer until construction is over.
    FileOps systemFiles_;
    PlayerRecord Record;  // the record buffer: every read fills it, the save fills it first
    bool saving_ = false; // the mode, as the activation found it
    // Set while Guarded falls back, and cleared by a destructor even when an exception passes. It
    // keeps a failure during the fallback from opening a second message or starting another
    // fallback.
    bool recovering_ = false;
};

} // namespace horomoa

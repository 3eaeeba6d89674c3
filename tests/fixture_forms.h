/*
 * Declares four forms whose sizes, positions and declaration order are chosen so that tests can
 * check hit testing, clipping, menus, timers and modal loops. Program ties them together: it owns
 * the log and the variables and holds a FormRef for each form, while each form keeps a reference
 * back to it. Handlers write to the log through that reference and open or hide the other forms
 * with it.
 */
#pragma once
// Small forms for the runtime's own tests and the demo script: a main window
// with menus, a child with one control of each kind, a modal dialog, and a
// modal file dialog with the three lists.
#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/lists.h"

namespace fixture {

using namespace forms;

// Declared ahead because the forms hold a Program& while Program, defined last, needs the complete
// form types.
struct Program;

// Each variable is given the table and its own name, so that it can be found by that name.
struct State : VarTable {
    Var Count{this, "Count"};
    Var Name{this, "Name"};
    VarArray<5> Slots{this, "Slots"};
};

// Menu entries are constructed in declaration order, so a parent such as FILEMENU or SUB has to
// come before the entries that take its address.
class Parent : public MDIFormBase {
  public:
    Parent(Application& app, Program& p);
    MenuItem FILEMENU{*this, "FILEMENU", nullptr, {.Caption = "ﾌｧｲﾙ(&F&f)"}};
    MenuItem OPENCHILD{*this, "OPENCHILD", &FILEMENU, {.Caption = "開く(&O&o)"}};
    // Starts disabled so that a script picking it must be refused; opening FILEMENU only sets its
    // check mark.
    MenuItem DISABLED{*this, "DISABLED", &FILEMENU, {.Caption = "無効(&D&d)", .Enabled = false}};
    MenuItem SEP{*this, "SEP", &FILEMENU, {.Caption = "-"}};
    MenuItem SUB{*this, "SUB", &FILEMENU, {.Caption = "その他(&S&s)"}};
    MenuItem ASK{*this, "ASK", &SUB, {.Caption = "ダイアログ(&A&a)"}};
    MenuItem LISTS{*this, "LISTS", &SUB, {.Caption = "ファイル(&L&l)"}};
    MenuItem QUIT{*this, "QUIT", &FILEMENU, {.Caption = "終了(&X&x)"}};
    void MDIForm_Load() override;
    void MDIForm_Unload(int& cancel) override;

  private:
    Program& p;
};

class Child : public FormBase {
  public:
    Child(Application& app, Program& p);
    // Stacking order: earlier members lie above later ones within a layer.
    Label Label1{
        *this, "Label1", {.Left = 0, .Top = 0, .Width = 600, .Height = 300, .Caption = "ラベル"}};
    // Covers exactly the rectangle of Label1. Though declared later it takes the click, because
    // windowed controls lie above lightweight ones.
    CommandButton Command1{
        *this, "Command1", {.Left = 0, .Top = 0, .Width = 600, .Height = 300, .Caption = "OK"}};
    // The limit counts characters: after "bcd", two more Japanese characters still fit.
    TextBox Text1{
        *this, "Text1", {.Left = 0, .Top = 600, .Width = 1200, .Height = 300, .MaxLength = 5}};
    PictureBox Picture1{
        *this, "Picture1", {.Left = 1500, .Top = 1500, .Width = 1500, .Height = 1500}};
    Image Image2{*this,
                 "Image2",
                 {.Container = &Picture1, .Left = 0, .Top = 0, .Width = 600, .Height = 600}};
    // Reaches from 1200 to 2400 inside a picture box only 1500 wide, so the part beyond 1500 is
    // cut off and can't be hit.
    Image Image3{*this,
                 "Image3",
                 {.Container = &Picture1, .Left = 1200, .Top = 0, .Width = 1200, .Height = 600}};
    // Lies over Image1 in the same place, being declared earlier, yet must let the mouse through
    // to it.
    Shape Shape1{*this, "Shape1", {.Left = 3000, .Top = 0, .Width = 600, .Height = 600}};
    Image Image1{*this, "Image1", {.Left = 3000, .Top = 0, .Width = 600, .Height = 600}};
    // Parked out of view from the start, so that a script's click on it must be refused.
    PictureBox Picture2{
        *this, "Picture2", {.Left = 0, .Top = ParkedTop, .Width = 600, .Height = 600}};
    // An interval of 0 means stopped; both timers stay silent until a test writes another value.
    Timer Timer1{*this, "Timer1", {.Interval = 0}};
    Timer Timer2{*this, "Timer2", {.Interval = 0}};
    Var Clicks{this, "Clicks"};
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& cancel) override;

  private:
    Program& p;
};

// Used both modally, from the menu, and modeless, where a test shows it directly. Its first button
// hides it and its second opens a message box over it, giving a loop within a loop.
class Dialog : public FormBase {
  public:
    Dialog(Application& app, Program& p);
    CommandButton Command1{
        *this,
        "Command1",
        {.Left = 120, .Top = 120, .Width = 1200, .Height = 400, .Caption = "閉じる"}};
    CommandButton Command2{
        *this,
        "Command2",
        {.Left = 120, .Top = 600, .Width = 1200, .Height = 400, .Caption = "確認"}};
    void Form_Load() override;
    void Form_Activate() override;

  private:
    Program& p;
};

// The lists wired as a player-file dialog wires them; every event is logged
// in `Events`, and an unreadable place gives a box.
class Files : public FormBase {
  public:
    Files(Application& app, Program& p);
    CommandButton Command1{*this,
                           "Command1",
                           {.Left = 120,
                            .Top = 2400,
                            .Width = 1200,
                            .Height = 375,
                            .TabIndex = 0,
                            .Caption = "閉じる"}};
    FileListBox File1{*this,
                      "File1",
                      {.Left = 120,
                       .Top = 120,
                       .Width = 3000,
                       .Height = 1635,
                       .TabIndex = 1,
                       .BackColor = Color::rgb(255, 255, 255),
                       .ForeColor = Color::rgb(0, 0, 0),
                       .Font = {.size = 11.25, .bold = true},
                       .Pattern = "*.KX3"}};
    DirListBox Dir1{*this,
                    "Dir1",
                    {.Left = 3240,
                     .Top = 120,
                     .Width = 2400,
                     .Height = 1605,
                     .TabIndex = 2,
                     .BackColor = Color::rgb(255, 255, 255),
                     .ForeColor = Color::rgb(0, 0, 0),
                     .Font = {.size = 9.75, .bold = true}}};
    DriveListBox Drive1{*this,
                        "Drive1",
                        {.Left = 3240,
                         .Top = 1920,
                         .Width = 2400,
                         .Height = 315,
                         .TabIndex = 3,
                         .BackColor = Color::rgb(255, 255, 255),
                         .ForeColor = Color::rgb(0, 0, 0),
                         .Font = {.size = 9.75, .bold = true}}};
    // The same entries as in the log, joined into one text held in a variable of the form.
    Var Events{this, "Events"};
    void Form_Activate() override;

  private:
    void log(const std::string& what);
    Program& p;
};

// Members are built in order and destroyed in reverse. The application reference is therefore
// ready when the FormRefs are given it, and the log and variables outlive the forms that write to
// them.
struct Program {
    explicit Program(Application& app) : app(app) {}
    Application& app;
    State state;
    std::vector<std::string> log;
    FormRef<Parent> ParentForm{app, "Parent", *this};
    FormRef<Child> ChildForm{app, "Child", *this};
    FormRef<Dialog> DialogForm{app, "Dialog", *this};
    FormRef<Files> FilesForm{app, "Files", *this};
};

} // namespace fixture

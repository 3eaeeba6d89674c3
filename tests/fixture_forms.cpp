/*
 * Wires the controls of four small forms to handlers that record what happened in the log of the
 * shared Program. The forms reach each other through that Program too: the main window's menu
 * opens the child, the dialog and the file lists. Entries are appended as the events run, so their
 * order in the log shows how loads, activations, clicks and modal loops followed one another. The
 * file lists also form a chain, in which the drive sets the folder and the folder sets the file
 * list.
 */
#include "fixture_forms.h"

namespace fixture {

Parent::Parent(Application& app, Program& p)
    : MDIFormBase(app, "Parent",
                  {.Kind = FormKind::MDIParent,
                   .Caption = "Fixture",
                   .ClientWidth = 6000,
                   .ClientHeight = 6000}),
      p(p) {
    // Runs as the menu opens, before any entry is picked; the check mark gives scripts something
    // to read. The handlers write this->p because the constructor's parameter hides the member and
    // only this is captured.
    FILEMENU.Click = [this] {
        this->p.log.push_back("FILEMENU opens");
        DISABLED.Checked = true;
    };
    OPENCHILD.Click = [this] { this->p.ChildForm.Show(); };
    ASK.Click = [this] {
        // ShowModal comes back once the dialog has closed, so the next entry marks the end of the
        // modal loop.
        this->p.DialogForm.ShowModal();
        this->p.log.push_back("dialog returned");
    };
    LISTS.Click = [this] { this->p.FilesForm.ShowModal(); };
    QUIT.Click = [this] { this->app().End(); };
    MouseUp = [this](int button, int, int, int) {
        if (button == 2) PopupMenu(FILEMENU);
    };
}

void Parent::MDIForm_Load() {
    p.log.push_back("Parent Load");
}
// The cancel argument is left untouched, so closing goes ahead.
void Parent::MDIForm_Unload(int&) {
    p.log.push_back("Parent Unload");
    // A hidden dialog would keep the program alive.
    p.DialogForm.Unload();
    p.FilesForm.Unload();
}

Child::Child(Application& app, Program& p)
    : FormBase(app, "Child",
               {.Kind = FormKind::MDIChild,
                .Caption = "Child",
                .ClientWidth = 4000,
                .ClientHeight = 4000}),
      p(p) {
    Command1.Click = [this] {
        Clicks = Clicks + 1;
        this->p.log.push_back("Command1 Click");
    };
    Label1.Click = [this] { this->p.log.push_back("Label1 Click"); };
    Image1.Click = [this] { this->p.log.push_back("Image1 Click"); };
    Image2.Click = [this] { this->p.log.push_back("Image2 Click"); };
    Text1.GotFocus = [this] { this->p.log.push_back("Text1 GotFocus"); };
    Timer1.OnTimer = [this] {
        this->p.log.push_back("Timer1 " + std::to_string(this->app().host().now()));
    };
    Timer2.OnTimer = [this] {
        this->p.log.push_back("Timer2 " + std::to_string(this->app().host().now()));
    };
}

void Child::Form_Load() {
    p.log.push_back("Child Load");
}
void Child::Form_Activate() {
    p.log.push_back("Child Activate");
}
void Child::Form_Unload(int&) {
    p.log.push_back("Child Unload");
}

Dialog::Dialog(Application& app, Program& p)
    : FormBase(app, "Dialog",
               {.Caption = "Dialog",
                .BorderStyle = FormBorder::FixedDialog,
                .ControlBox = false,
                .ClientWidth = 3000,
                .ClientHeight = 1500}),
      p(p) {
    Command1.Click = [this] {
        this->p.log.push_back("Dialog Command1");
        // Hiding ends the modal loop but leaves the form loaded, which is why the main window
        // unloads it when closing.
        this->p.DialogForm.Hide();
    };
    Command2.Click = [this] {
        this->app().MsgBox("よろしいですか？\r次へ", vbCritical, "確認");
        this->p.log.push_back("msgbox returned");
    };
}

void Dialog::Form_Load() {
    // Centres the form: one 3000 wide on a screen of 12000 gets a Left of 4500.
    Left = (app().ScreenWidth() - ScaleWidth()) / 2;
    Top = (app().ScreenHeight() - ScaleHeight()) / 2;
    p.log.push_back("Dialog Load");
}
void Dialog::Form_Activate() {
    p.log.push_back("Dialog Activate");
}

} // namespace fixture

namespace fixture {

Files::Files(Application& app, Program& p)
    : FormBase(app, "Files",
               {.Caption = "FILE",
                .BorderStyle = FormBorder::FixedSingle,
                .ControlBox = false,
                .ClientWidth = 5760,
                .ClientHeight = 2880}),
      p(p) {
    Command1.Click = [this] { this->p.FilesForm.Hide(); };
    File1.Click = [this] { log("File1_Click " + File1.FileName()); };
    File1.DblClick = [this] { log("File1_DblClick " + File1.FileName()); };
    File1.PathChange = [this] { log("File1_PathChange " + File1.Path); };
    File1.PatternChange = [this] { log("File1_PatternChange " + File1.Pattern); };
    Dir1.Click = [this] { log("Dir1_Click " + std::to_string(Dir1.ListIndex)); };
    Dir1.Change = [this] {
        log("Dir1_Change " + Dir1.Path);
        // The current folder moves first, then the file list follows to the same path.
        this->app().SetCurrentFolder(Drive1.Drive, Dir1.Path);
        File1.Path = Dir1.Path;
    };
    Drive1.Change = [this] {
        log("Drive1_Change " + Drive1.Drive);
        // An unreadable drive makes the assignment throw. Catching it here turns the error into a
        // message box instead of letting it leave the event handler.
        try {
            Dir1.Path = Drive1.Drive;
        } catch (const FileError&) {
            this->app().MsgBox("記憶媒体ｾｯﾄﾐｽだと思う", vbCritical, "えら～です！");
        }
    };
}

void Files::Form_Activate() {
    Dir1.Path = Drive1.Drive;
    // Set directly as well, so the file list agrees with Dir1 even if the line above raised no
    // Change.
    File1.Path = Dir1.Path;
}

void Files::log(const std::string& what) {
    p.log.push_back(what);
    // The first entry stands alone and later ones follow after "; ", as in "Dir1_Click 0;
    // File1_Click A".
    Events = Events.text().empty() ? Value(what) : Events & Value("; " + what);
}

} // namespace fixture

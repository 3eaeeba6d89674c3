#include "records/KAVROOPENFILE.h"

#include <sys/stat.h>

#include <cerrno>

#include "shell/game.h"
#include "shell/sound.h"

namespace horomoa {

namespace {

// The one box for a load or save that did not go through: six lines, joined
// by a carriage return alone.
constexpr const char* FileFailure = "読み込みまたは書き込みが出来ません!\r"
                                    "\r"
                                    " ファイル名が指定されていない\r"
                                    " 指定したドライブにアクセスできない\r"
                                    "\r"
                                    "               等が原因と思われます。";
constexpr const char* DriveFailure = "記憶媒体ｾｯﾄﾐｽだと思う";
constexpr const char* DriveFailureTitle = "えら～です！";

constexpr const char* SaveCaption = "書き込む";
constexpr const char* LoadCaption = "読み込む";

// The last name of a path: what follows its last "/".
std::string lastName(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool endsInKx3(const std::string& path) {
    std::string name = lastName(path);
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return ext == ".KX3";
}

} // namespace

KAVROOPENFILE::KAVROOPENFILE(Application& app, Game& g)
    : FormBase(app, "KAVROOPENFILE",
               {.Caption = "FILE",
                .BorderStyle = FormBorder::FixedSingle,
                .ControlBox = false,
                .MinButton = false,
                .MaxButton = false,
                .ClientWidth = 8865,
                .ClientHeight = 5280,
                .Icon = true}),
      g(g) {
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    File1.Click = [this] { File1_Click(); };
    File1.DblClick = [this] { File1_DblClick(); };
    File1.PathChange = [this] { File1_PathChange(); };
    Dir1.Change = [this] { Dir1_Change(); };
    Drive1.Change = [this] { Drive1_Change(); };
    Text1.Click = [this] { Text1_Click(); };
}

void KAVROOPENFILE::Form_Load() {
    Left = Int(Value(app().ScreenWidth() - ScaleWidth()) / 2).whole();
    Top = Int(Value(app().ScreenHeight() - ScaleHeight()) / 2).whole();
}

void KAVROOPENFILE::Form_Activate() {
    const GameState& s = g.state;
    // The best score a save would keep.
    ShowSummary(s, s.HighScore < s.Score ? s.Score : s.HighScore);
    Guarded([this] { Dir1.Path = Drive1.Drive; });
    Guarded([this] { File1.Path = Dir1.Path; });
    Text1.Text = JoinedName();
    // One reading of the mode drives the caption, the action and the name box.
    saving_ = g.state.FileDialogMode == 2;
    Command1.Caption = saving_ ? SaveCaption : LoadCaption;
}

void KAVROOPENFILE::Command1_Click() {
    PlayClickSound();
    if (saving_)
        SaveFile();
    else
        LoadFile();
}

void KAVROOPENFILE::LoadFile() {
    GameState& s = g.state;
    s.RecordNumber = 1;
    if (!ReadPlayerFile(*Files, PathOf(Text1.Text.str()), Record)) return MsgFileFailure();
    ShowRecordSummary();
    Record.Apply(s);
    if (s.TimeSetting == 0) s.TimeSetting = 60;
    s.TimeLimit = s.TimeSetting;
    Finish();
}

// Every refusal comes before the fill, so a refused name changes nothing.
void KAVROOPENFILE::SaveFile() {
    GameState& s = g.state;
    if (lastName(Text1.Text.str()).empty()) return MsgFileFailure();
    // A name whose fourth character from the end is a point keeps its extension.
    std::vector<std::string> chars = splitUtf8(Text1.Text.str());
    if (chars[chars.size() < 4 ? 0 : chars.size() - 4] != ".")
        Text1.Text = Text1.Text.str() + ".KX3";
    std::string name = Text1.Text.str();
    if (name.find_first_of("*?") != std::string::npos) return MsgFileFailure();
    std::string path = PathOf(name);
    if (!MayOverwrite(path)) return MsgFileFailure();

    Value best = s.HighScore;
    if (s.HighScore < s.Score) {
        best = s.Score;
        s.HighScore = s.Score;
    }
    if (!Record.Fill(s, best)) return MsgFileFailure();
    s.RecordNumber = 1;
    if (!SavePlayerFile(*Files, path, Record)) return MsgFileFailure();
    Finish();
}

void KAVROOPENFILE::Finish() {
    g.state.Score = 0;
    Guarded([this] { File1.Refresh(); }); // a newly written file shows
    g.KAVROOPENFILE.Hide();
}

bool KAVROOPENFILE::MayOverwrite(const std::string& path) {
    std::string file = FollowLinks(*Files, path);
    if (file.empty()) return false;
    // A link may only lead to a player file.
    if (file != path && !endsInKx3(file)) return false;
    struct stat st {};
    if (Files->lstat(file, st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode) && endsInKx3(path);
}

void KAVROOPENFILE::Command2_Click() {
    PlayClickSound();
    g.KAVROOPENFILE.Hide();
}

// The preview: a file's summary, silently nothing when it will not read.
void KAVROOPENFILE::File1_Click() {
    Text1.Text = JoinedName();
    g.state.RecordNumber = 1;
    if (ReadPlayerFile(*Files, PathOf(Text1.Text.str()), Record)) ShowRecordSummary();
}

void KAVROOPENFILE::File1_DblClick() {
    File1_Click();
    Command1_Click();
}

// The file list always comes back to the current folder of the selected place.
void KAVROOPENFILE::File1_PathChange() {
    Guarded([this] { File1.Path = Drive1.Drive; });
}

void KAVROOPENFILE::Dir1_Change() {
    // The place's current folder follows, so that the file list lands on it.
    app().SetCurrentFolder(Drive1.Drive, Dir1.Path);
    Guarded([this] { File1.Path = Dir1.Path; });
    File1_Click();
}

void KAVROOPENFILE::Drive1_Change() {
    Guarded([this] { Dir1.Path = Drive1.Drive; });
}

// In load mode the name comes from the list; only a save takes a typed one.
void KAVROOPENFILE::Text1_Click() {
    if (!saving_) File1.SetFocus();
}

void KAVROOPENFILE::PlayClickSound() {
    PlaySoundEffect(g, Wav::Push);
}

void KAVROOPENFILE::MsgFileFailure() {
    app().MsgBox(FileFailure, vbCritical);
}

void KAVROOPENFILE::ShowSummary(const GameState& s, const Value& best) {
    Label1.Caption = s.PlayerName;
    Label2.Caption = s.TotalScore;
    Label4.Caption = s.Experience;
    Label8.Caption = best;
    Label11.Caption = s.RankName(1);
    Label12.Caption = s.RankSize(1) & Value("cm");
}

void KAVROOPENFILE::ShowRecordSummary() {
    GameState held;
    Record.Apply(held);
    ShowSummary(held, held.HighScore);
}

std::string KAVROOPENFILE::JoinedName() const {
    return PathOf(File1.FileName());
}

std::string KAVROOPENFILE::PathOf(const std::string& name) const {
    if (name.starts_with('/')) return name;
    std::string folder = File1.Path;
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

void KAVROOPENFILE::Guarded(const std::function<void()>& step) {
    // Inside the way back, a failure goes on to the next way.
    if (recovering_) return step();
    try {
        step();
        return;
    } catch (const FileError&) {
    }
    recovering_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{recovering_};
    app().MsgBox(DriveFailure, vbCritical, DriveFailureTitle);
    BackToPlayerPlace();
}

// The player place at its current folder, else at its root, made again.
void KAVROOPENFILE::BackToPlayerPlace() {
    const std::vector<Place> places = app().Places();
    const Place& player = places.front();
    auto go = [&] {
        Drive1.Drive = player.text();
        Dir1.Path = Drive1.Drive;
        File1.Path = Dir1.Path;
    };
    try {
        return go();
    } catch (const FileError&) {
    }
    makeFolders(player.folder);
    app().SetCurrentFolder(player.text(), player.folder);
    try {
        go();
    } catch (const FileError&) {
        // Nowhere left to go: the lists stay where they are.
    }
}

} // namespace horomoa

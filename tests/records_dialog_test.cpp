// The player-file dialog, as a player uses it: its design, the preview, the
// load and the save with their refusals, cancel, folders and places.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game_play.h"
#include "records/KAVROOPENFILE.h"
#include "records/player_record.h"
#include "records_util.h"

using forms::Value;
using horomoa::GameState;
using horomoa::KAVROOPENFILE;
using horomoa::PlayerRecord;
namespace fs = std::filesystem;

namespace {

// The error box of a load or save, as scripts write it.
const std::string FailureBox =
    "expect msgbox 読み込みまたは書き込みが出来ません!\\r\\r ファイル名が指定"
    "されていない\\r 指定したドライブにアクセスできない\\r\\r        "
    "       等が原因と思われます。 | ホロモア２ | critical\nok\n";

// A player file as the game writes it, for the player these values make.
std::string playerFile(const char* name, int total, int high, int timeSetting,
                       const std::string& tail = std::string(98, '\0')) {
    // Whatever is not passed in is fixed, so two calls with the same arguments give the same
    // bytes. Tests rebuild a file this way to check that it was left alone.
    GameState s;
    s.PlayerName = name;
    s.TotalScore = total;
    s.Experience = 42;
    s.HighScore = high;
    s.RankName(1) = "ｸﾛﾀﾞｲ";
    s.RankSize(1) = 38;
    s.TimeSetting = timeSetting;
    s.RodName = horomoa::DefaultRodName;
    s.SpareText1 = "ﾖﾋﾞ";
    PlayerRecord r;
    // The record is cut at FieldsLength and tail takes the place of what followed, so a test can
    // make a file that goes on past the record, as the one with 150 bytes of 5A does.
    EXPECT_TRUE(r.Fill(s, s.HighScore));
    return std::string(r.bytes.begin(), r.bytes.begin() + PlayerRecord::FieldsLength) + tail;
}

// One run of the game with a player folder of its own.
struct FileDialog {
    // Declared before r, so the folder is removed after the run that uses it has been destroyed.
    TempFolder players;
    // Script text and steps take effect in the order they are added, with go() as the closing
    // call. Whatever must happen between two script lines, such as deleting a file, therefore goes
    // into a step.
    Play r;
    FileDialog() { r.h.host.playerFolder = players.path.string(); }
    KAVROOPENFILE& d() { return *r.g.KAVROOPENFILE; }
    std::string at(const std::string& name) const { return players / name; }

    void openToLoad() { r.script("menu GAME KAVOP\nexpect front KAVROOPENFILE\n"); }
    // As the score panel's OK opens it once an outing is evaluated.
    void openToSave() {
        // The mode is set before ShowModal so that the dialog comes up for saving. The script
        // lines added after this step run while the step still waits inside ShowModal.
        r.step([&] {
            r.s.FileDialogMode = 2;
            r.g.KAVROOPENFILE.ShowModal();
        });
        r.script("expect front KAVROOPENFILE\n");
    }
    // Clicks a file of the list by its name (twice: a double-click).
    void clickFile(const std::string& name, bool twice = false) {
        // A click puts the file into the name box and previews it. While loading, a double-click
        // goes on to load the file, and the dialog closes.
        r.script(std::string(twice ? "dblclick" : "select") + " KAVROOPENFILE.File1 " + name +
                 "\n");
    }
    // Clicks into the name box, selects all of it and types a name.
    void typeName(const std::string& name) {
        r.script("replace KAVROOPENFILE.Text1 " + name + "\n");
    }
};

// Joins the helpers to the gtest fixture, so a plain test uses them directly. Tests over a table
// make a FileDialog of their own for each row instead, so that no row sees the state or files of
// another.
struct DialogTest : ::testing::Test, FileDialog {};

TEST_F(DialogTest, TheDialogIsLaidOutAndCentredAsDesigned) {
    openToLoad();
    r.script("expect KAVROOPENFILE.Caption = FILE\n"
             "expect KAVROOPENFILE.Left = 3247\n"
             "expect KAVROOPENFILE.Top = 3120\n"
             "expect KAVROOPENFILE.Text1.FontSize = 11.25\n"
             "expect KAVROOPENFILE.Label5.Caption = ﾌｧｲﾙ名\n"
             "expect KAVROOPENFILE.Label12.BorderStyle = 1\n"
             "expect KAVROOPENFILE.Command2.Caption = キャンセル\n"
             "expect KAVROOPENFILE.File1.Pattern = *.KX3\n");
    std::vector<std::string> order;
    r.step([&] {
        EXPECT_EQ(d().ScaleWidth(), 8865);
        EXPECT_EQ(d().ScaleHeight(), 5280);
        EXPECT_FALSE(d().ControlBox);
        EXPECT_FALSE(d().Icon.empty());
        // Tab visits the buttons and lists, never the name box.
        for (int i = 0; i < 6; ++i) {
            // Read before each Tab: the first entry is where the focus stands on opening, and the
            // sixth shows that Tab has gone round five controls and is back at Command1.
            order.push_back(r.h.app.focused() ? r.h.app.focused()->Name : "none");
            r.h.app.keyDown(forms::Key::Tab);
        }
    });
    r.script("click KAVROOPENFILE.Command2\nexpect visible kavroMDI\n");
    r.go();
    EXPECT_EQ(order, (std::vector<std::string>{"Command1", "File1", "Dir1", "Drive1", "Command2",
                                               "Command1"}));
    // Hidden, not unloaded: the lists and the name stay for the next use.
    EXPECT_TRUE(r.g.KAVROOPENFILE.loaded());
    EXPECT_FALSE(d().Visible);
}

TEST_F(DialogTest, TheActivationShowsThePlayerInMemoryAndTheBestScoreASaveWouldKeep) {
    struct Case {
        // Value rather than int, because the third row leaves these unset, which must show as an
        // empty best score and a bare "cm" instead of zeros.
        Value high, score, rankSize;
        const char* best;
        const char* size;
    };
    // The best score shown is the larger of HighScore and Score: 120 with 150 gives 150, and so
    // does 150 with 120.
    for (Case c : {Case{120, 150, 38, "150", "38cm"}, Case{150, 120, 0, "150", "0cm"},
                   Case{Value(), Value(), Value(), "", "cm"}}) {
        SCOPED_TRACE(c.best);
        FileDialog t;
        // The state is filled before the dialog opens, since the labels take their texts from it
        // on activation.
        t.r.step([&] {
            t.r.s.PlayerName = "太郎";
            t.r.s.TotalScore = 900;
            t.r.s.Experience = 35;
            t.r.s.HighScore = c.high;
            t.r.s.Score = c.score;
            t.r.s.RankName(1) = "ﾒﾊﾞﾙ";
            t.r.s.RankSize(1) = c.rankSize;
        });
        t.openToLoad();
        // With no file chosen, the name box holds the open folder and a closing slash.
        t.r.script("expect KAVROOPENFILE.Label1.Caption = 太郎\n"
                   "expect KAVROOPENFILE.Label2.Caption = 900\n"
                   "expect KAVROOPENFILE.Label4.Caption = 35\n"
                   "expect KAVROOPENFILE.Label8.Caption = " +
                   std::string(c.best) +
                   "\n"
                   "expect KAVROOPENFILE.Label11.Caption = ﾒﾊﾞﾙ\n"
                   "expect KAVROOPENFILE.Label12.Caption = " +
                   c.size +
                   "\n"
                   "expect KAVROOPENFILE.Command1.Caption = 読み込む\n"
                   "expect KAVROOPENFILE.Text1.Text = " +
                   t.players.path.string() +
                   "/\n"
                   "click KAVROOPENFILE.Command2\n");
        t.r.go();
    }
}

TEST_F(DialogTest, AClickedFilePreviewsItsPlayerAndTheLoadTakesIt) {
    writeFile(at("TARO.KX3"), playerFile("太郎", 777, 300, 0));
    // The name is in small letters and must still be listed under the pattern *.KX3.
    writeFile(at("hanako.kx3"), playerFile("花子", 5, 6, 999));
    r.step([&] {
        // Two values to watch: the load sets Score back to 0 but leaves SpareText2 as it is in
        // memory.
        r.s.Score = 12;
        r.s.SpareText2 = "mine";
    });
    openToLoad();
    clickFile("TARO.KX3");
    // Texts come back at the full width of their field, filled up with blanks. 太郎 is four bytes in
    // the file, so twelve blanks make up the sixteen; the five half-width characters of ｸﾛﾀﾞｲ get
    // five blanks to make ten.
    r.script("expect KAVROOPENFILE.Label1.Caption = 太郎            \n"
             "expect KAVROOPENFILE.Label2.Caption = 777\n"
             "expect KAVROOPENFILE.Label8.Caption = 300\n"
             "expect KAVROOPENFILE.Label11.Caption = ｸﾛﾀﾞｲ     \n"
             "expect KAVROOPENFILE.Label12.Caption = 38cm\n"
             "expect KAVROOPENFILE.Text1.Text = " +
             at("TARO.KX3") +
             "\n"
             // The preview changes nothing.
             "expect state.PlayerName = \n"
             "expect state.Score = 12\n"
             "click KAVROOPENFILE.Command1\n"
             "expect sound S_push.WAV\n"
             "expect visible kavroMDI\n"
             "expect state.PlayerName = 太郎            \n"
             "expect state.TotalScore = 777\n"
             "expect state.HighScore = 300\n"
             "expect state.RankName(1) = ｸﾛﾀﾞｲ     \n"
             "expect state.SpareText1 = ﾖﾋﾞ       \n"
             "expect state.SpareText2 = mine\n"
             // A stored time option 0 gives 60; the time limit follows.
             "expect state.TimeSetting = 60\n"
             "expect state.TimeLimit = 60\n"
             "expect state.Score = 0\n"
             "expect state.RecordNumber = 1\n");
    // Another file by a double-click: a stored 999 is taken as it is.
    openToLoad();
    clickFile("hanako.kx3", true);
    r.script("expect visible kavroMDI\n"
             "expect state.PlayerName = 花子            \n"
             "expect state.TimeSetting = 999\n"
             "expect state.TimeLimit = 999\n");
    r.go();
}

TEST_F(DialogTest, AFileThatWillNotLoadIsSaidAndChangesNothing) {
    struct Case {
        const char* what;
        // Turns the good file at path into one that cannot be loaded. It runs after the file was
        // chosen, so the name box still points at it when the load is tried.
        std::function<void(const std::string& path)> spoil;
    };
    // 267 bytes is one short of the 268 that the fields take up. Opening a FIFO for reading
    // normally blocks until a writer comes, so the last row also shows that the load does not hang
    // on one.
    const Case cases[] = {
        {"gone", [](const std::string& p) { fs::remove(p); }},
        {"267 bytes", [](const std::string& p) { fs::resize_file(p, 267); }},
        {"a folder now",
         [](const std::string& p) {
             fs::remove(p);
             fs::create_directory(p);
         }},
        {"a FIFO now",
         [](const std::string& p) {
             fs::remove(p);
             ASSERT_EQ(mkfifo(p.c_str(), 0644), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileDialog t;
        writeFile(t.at("TARO.KX3"), playerFile("太郎", 777, 300, 120));
        // A load that went through would set this to 0, so finding 12 at the end shows that none
        // did.
        t.r.step([&] { t.r.s.Score = 12; });
        t.openToLoad();
        t.clickFile("TARO.KX3");
        t.r.step([&] { c.spoil(t.at("TARO.KX3")); });
        // The file holds a time of 120, so a TimeSetting of 60 shows that nothing of it was taken.
        t.r.script("click KAVROOPENFILE.Command1\n" + FailureBox +
                   "expect front KAVROOPENFILE\n"
                   "expect state.PlayerName = \n"
                   "expect state.TimeSetting = 60\n"
                   "expect state.Score = 12\n"
                   "click KAVROOPENFILE.Command2\n"
                   "expect state.Score = 12\n");
        t.r.go();
    }
}

TEST_F(DialogTest, APreviewThatFailsIsSilentAndKeepsTheSummary) {
    // A hundred bytes cannot hold the fields of a record, so the preview finds no player to show.
    writeFile(at("short.KX3"), std::string(100, 'z'));
    r.step([&] { r.s.PlayerName = "太郎"; });
    openToLoad();
    clickFile("short.KX3");
    // The name without padding blanks is the one from memory, so the summary was not touched. The
    // name box moves to the chosen file all the same.
    r.script("expect KAVROOPENFILE.Label1.Caption = 太郎\n"
             "expect KAVROOPENFILE.Text1.Text = " +
             at("short.KX3") +
             "\n"
             "click KAVROOPENFILE.Command2\n");
    r.go();
    EXPECT_TRUE(r.h.host.records.boxes.empty());
}

TEST_F(DialogTest, TheSaveWritesTheNamedFileWithTheExtensionRule) {
    struct Case {
        const char* typed;
        const char* kept; // the name box afterwards
        const char* file; // what is written, relative to the player folder
    };
    // The extension is added unless the name already ends in a point and three characters, so ab
    // becomes ab.KX3 while TARO.kx3 keeps its small letters. A folder typed in front is kept and
    // counts from the player folder.
    const Case cases[] = {
        {"TARO", "TARO.KX3", "TARO.KX3"},
        {"TARO.kx3", "TARO.kx3", "TARO.kx3"},
        {"ab", "ab.KX3", "ab.KX3"},
        {"メモ.txt", "メモ.txt", "メモ.txt"}, // a point and three characters: used as typed
        {"sub/deep", "sub/deep.KX3", "sub/deep.KX3"},
        {"ｱｲｳ", "ｱｲｳ.KX3", "ｱｲｳ.KX3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        FileDialog t;
        fs::create_directory(t.players.path / "sub");
        t.r.step([&] {
            t.r.s.PlayerName = "太郎";
            t.r.s.TotalScore = 900;
            t.r.s.Score = 150;
            t.r.s.HighScore = 120;
        });
        t.openToSave();
        t.r.script("expect KAVROOPENFILE.Command1.Caption = 書き込む\n");
        t.typeName(c.typed);
        t.r.script("expect focus KAVROOPENFILE.Text1\n");
        // A finished save raises the high score from 120 to the 150 of this outing and clears
        // Score.
        t.r.script("click KAVROOPENFILE.Command1\n"
                   "expect visible kavroMDI\n"
                   "expect state.HighScore = 150\n"
                   "expect state.Score = 0\n"
                   "expect KAVROOPENFILE.Text1.Text = " +
                   std::string(c.kept) + "\n");
        t.r.go();
        std::string file = readFile(t.at(c.file));
        // An ASSERT, since substr(268) below would throw on a shorter file.
        ASSERT_EQ(file.size(), PlayerRecord::Length);
        // The name takes 16 bytes: 91 BE 98 59 and twelve blanks. Numbers are two bytes with the
        // low one first, so 84 03 is the total of 900 and 96 00 is 150, the high score after its
        // raise.
        EXPECT_EQ(hexOf(file.substr(0, 22)), "91 BE 98 59 20 20 20 20 20 20 20 20 20 20 20 20 84 "
                                             "03 00 00 96 00");
        EXPECT_EQ(file.substr(268), std::string(98, '\0'));
        struct stat st {};
        ASSERT_EQ(::stat(t.at(c.file).c_str(), &st), 0);
        // The mask can be read with umask only by setting it, so it is put to 0 and set back at
        // once. With a mask of 022 the new file must have the mode 0644.
        mode_t mask = ::umask(0);
        ::umask(mask);
        EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);
    }
}

TEST_F(DialogTest, RefusedNamesChangeNothing) {
    struct Case {
        const char* typed; // "": the name box emptied
        const char* kept;
    };
    const Case cases[] = {
        {"", ""},                   // no name
        {"sub/", "sub/"},           // nothing after the folder
        {"*.kx3", "*.kx3"},         // the design text, typed back
        {"T?RO", "T?RO.KX3"},       // wildcards, after the extension rule
        {"old.KX3", "old.KX3"},     // an existing folder
        {"pipe.KX3", "pipe.KX3"},   // an existing FIFO
        {"notes.txt", "notes.txt"}, // an existing file that is no player file
        {"link.KX3", "link.KX3"},   // a link to one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        FileDialog t;
        fs::create_directory(t.players.path / "sub");
        fs::create_directory(t.players.path / "old.KX3");
        ASSERT_EQ(mkfifo(t.at("pipe.KX3").c_str(), 0644), 0);
        writeFile(t.at("notes.txt"), "keep me");
        // The target is relative, so it is looked up from the link's own folder and leads to
        // notes.txt beside it.
        fs::create_symlink("notes.txt", t.players.path / "link.KX3");
        // The names in the folder are compared before and after, so a new file would show whatever
        // it was called, a temporary one included.
        std::set<std::string> before;
        for (const auto& e : fs::directory_iterator(t.players.path))
            before.insert(e.path().filename().string());
        t.r.step([&] {
            // Score lies above HighScore on purpose: a fill would raise 120 to 150, so an
            // unchanged 120 shows that none took place.
            t.r.s.Score = 150;
            t.r.s.HighScore = 120;
        });
        t.openToSave();
        t.typeName(c.typed);
        t.r.script("click KAVROOPENFILE.Command1\n" + FailureBox +
                   "expect front KAVROOPENFILE\n"
                   "expect KAVROOPENFILE.Text1.Text = " +
                   c.kept +
                   "\n"
                   // The refusals come before the fill: not even the high score moves.
                   "expect state.HighScore = 120\n"
                   "expect state.Score = 150\n"
                   "click KAVROOPENFILE.Command2\n");
        t.r.go();
        std::set<std::string> after;
        for (const auto& e : fs::directory_iterator(t.players.path))
            after.insert(e.path().filename().string());
        EXPECT_EQ(after, before);
        // This covers the link row as well, since writing through link.KX3 would change this file.
        EXPECT_EQ(readFile(t.at("notes.txt")), "keep me");
    }
}

TEST_F(DialogTest, LoadThenSaveChangesOnlyWhatTheGameChanged) {
    // Texts that do not decode and vendor duplicates, spare slots, and a tail
    // past the record: all of it comes back.
    std::string file = playerFile("x", 100, 50, 180, std::string(150, '\x5A'));
    // Sixteen bytes, the full width of the name field, so there is no padding and each of them has
    // to come back unchanged.
    const std::string odd = hexBytes("ED 40 87 90 FA 5C 81 20 FF 80 A0 FD 41 42 43 82");
    file.replace(0, 16, odd);
    file[130] = '\x07';                  // SpeciesCount(24), a spare slot
    file.replace(258, 10, "0123456789"); // SpareText2: saved from memory instead
    writeFile(at("OLD.KX3"), file);
    // A new file would usually get wider permissions, so finding 0600 at the end shows that the
    // save carried over those of the old file.
    fs::permissions(at("OLD.KX3"), fs::perms(0600));
    openToLoad();
    clickFile("OLD.KX3", true);
    // The load leaves SpareText2 alone and the save writes it from memory, so memory is given the
    // same ten characters as the file. Otherwise bytes 258 to 267 would differ.
    r.script("expect visible kavroMDI\n"
             "set state.SpareText2 = \"0123456789\"\n");
    openToSave();
    clickFile("OLD.KX3");
    r.script("click KAVROOPENFILE.Command1\nexpect visible kavroMDI\n");
    r.go();
    // Compared as hex, so that a failure prints something readable.
    EXPECT_EQ(hexOf(readFile(at("OLD.KX3"))), hexOf(file));
    EXPECT_EQ(fs::status(at("OLD.KX3")).permissions(), fs::perms(0600));
}

TEST_F(DialogTest, ATotalPastTheFieldIsSavedAsItsLargestValue) {
    r.step([&] {
        r.s.PlayerName = "太郎";
        // One more than a signed two-byte number can hold.
        r.s.TotalScore = 32768;
        r.s.Score = 3;
    });
    openToSave();
    typeName("BIG");
    r.script("click KAVROOPENFILE.Command1\n"
             "expect visible kavroMDI\n"
             "expect state.TotalScore = 32768\n");
    r.go();
    // With the low byte first, FF 7F is 32767. The state still has 32768, so the value is cut down
    // in the file and not in memory.
    EXPECT_EQ(hexOf(readFile(at("BIG.KX3")).substr(16, 2)), "FF 7F");
}

TEST_F(DialogTest, ATextThatIsNoNumberStopsTheSaveAfterTheHighScoreRaise) {
    writeFile(at("OLD.KX3"), playerFile("x", 1, 1, 60));
    r.step([&] {
        // A text where the record needs a number makes the fill fail, but after it has raised
        // HighScore from 120 to 150. Score keeps its 150, as it is cleared when a save succeeds.
        r.s.FishKept = "many";
        r.s.Score = 150;
        r.s.HighScore = 120;
    });
    openToSave();
    clickFile("OLD.KX3");
    r.script("click KAVROOPENFILE.Command1\n" + FailureBox +
             "expect state.HighScore = 150\n"
             "expect state.Score = 150\n"
             "click KAVROOPENFILE.Command2\n");
    r.go();
    EXPECT_EQ(readFile(at("OLD.KX3")), playerFile("x", 1, 1, 60));
}

TEST_F(DialogTest, CancelWritesNothingAndKeepsTheScore) {
    r.step([&] {
        r.s.Score = 150;
        r.s.TotalScore = 900;
    });
    openToSave();
    // With a name typed the save would have had a file to write, so finding none means that Cancel
    // stopped it.
    typeName("TARO");
    r.script("click KAVROOPENFILE.Command2\n"
             "expect sound S_push.WAV\n"
             "expect visible kavroMDI\n"
             "expect state.Score = 150\n"
             "expect state.TotalScore = 900\n");
    r.go();
    // Both spellings are looked for: with the extension added and as typed.
    EXPECT_FALSE(fs::exists(at("TARO.KX3")));
    EXPECT_FALSE(fs::exists(at("TARO")));
}

TEST_F(DialogTest, AFailedWriteLeavesTheOldFileAndTheDialogOpen) {
    // The rename fails: the save's last word on the old file.
    struct NoRename : horomoa::FileOps {
        // Fails the way the system call does, with -1 and a reason in errno. The other operations
        // are inherited, so the save runs as usual up to this point.
        int rename(const std::string&, const std::string&) override {
            errno = EIO;
            return -1;
        }
    } noRename;
    writeFile(at("OLD.KX3"), playerFile("x", 1, 1, 60));
    r.step([&] { r.s.Score = 150; });
    openToSave();
    // Needs the loaded form, so it comes after openToSave(). The form is given a pointer, so
    // noRename has to live until go() has returned.
    r.step([&] { d().Files = &noRename; });
    clickFile("OLD.KX3");
    // The high score is raised by the fill, which comes before the write, so it stays at 150
    // although nothing was saved. Score is kept, so the outing is still there for another try.
    r.script("click KAVROOPENFILE.Command1\n" + FailureBox +
             "expect front KAVROOPENFILE\n"
             "expect state.Score = 150\n"
             "expect state.HighScore = 150\n"
             "click KAVROOPENFILE.Command2\n");
    r.go();
    EXPECT_EQ(readFile(at("OLD.KX3")), playerFile("x", 1, 1, 60));
    // directory_iterator returns dot files too, so a temporary file left over would be counted
    // beside OLD.KX3.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(players.path))
        ++entries;
    EXPECT_EQ(entries, 1) << "no hidden file is left behind";
}

TEST_F(DialogTest, TheNameBoxSendsTheFocusToTheListOnlyWhenLoading) {
    openToLoad();
    // For a load the file comes from the list, so the name box passes the focus on to File1. For a
    // save a name can be typed, and the box keeps the focus.
    r.script("click KAVROOPENFILE.Text1\n"
             "expect focus KAVROOPENFILE.File1\n"
             "click KAVROOPENFILE.Command2\n");
    openToSave();
    r.script("click KAVROOPENFILE.Text1\n"
             "expect focus KAVROOPENFILE.Text1\n"
             "click KAVROOPENFILE.Command2\n");
    r.go();
}

TEST_F(DialogTest, TheFileListFollowsAFolderOpenedInTheFolderList) {
    fs::create_directory(players.path / "sub");
    writeFile(at("sub/IN.KX3"), playerFile("中", 1, 1, 60));
    writeFile(at("TOP.KX3"), playerFile("上", 1, 1, 60));
    openToLoad();
    r.script("expect KAVROOPENFILE.File1.List(0) = TOP.KX3\n");
    // #0 is the first folder below the open one, here sub.
    r.script("dblclick KAVROOPENFILE.Dir1 #0\n");
    // Opening the folder moves the file list along and resets the name box to the new folder with
    // its closing slash.
    r.script("expect KAVROOPENFILE.Dir1.Path = " + at("sub") +
             "\n"
             "expect KAVROOPENFILE.File1.Path = " +
             at("sub") +
             "\n"
             "expect KAVROOPENFILE.File1.List(0) = IN.KX3\n"
             "expect KAVROOPENFILE.Text1.Text = " +
             at("sub") +
             "/\n"
             "click KAVROOPENFILE.Command2\n");
    // The place remembers the folder for the next use.
    openToLoad();
    r.script("expect KAVROOPENFILE.File1.Path = " + at("sub") + "\n");
    clickFile("IN.KX3", true);
    r.script("expect state.PlayerName = 中              \n");
    r.go();
    EXPECT_TRUE(r.h.host.records.boxes.empty());
}

TEST_F(DialogTest, APlaceThatCannotBeReadIsSaidOnceAndTheListsGoBackToThePlayers) {
    // This becomes row 1, right after the player folder. no-medium is not made, so choosing the
    // row fails.
    r.h.host.media.push_back({"CD", (players.path / "no-medium").string()});
    openToLoad();
    r.script("select KAVROOPENFILE.Drive1 #1\n"
             "expect msgbox 記憶媒体ｾｯﾄﾐｽだと思う | えら～です！ | critical\nok\n"
             "expect KAVROOPENFILE.Drive1.ListIndex = 0\n"
             "expect KAVROOPENFILE.Dir1.Path = " +
             players.path.string() +
             "\n"
             "expect KAVROOPENFILE.File1.Path = " +
             players.path.string() +
             "\n"
             "click KAVROOPENFILE.Command2\n");
    r.go();
    // Exactly one box: going back to the player folder, which can be read, must not raise a
    // second.
    EXPECT_EQ(r.h.host.records.boxes.size(), 1u);
}

TEST_F(DialogTest, AMissingPlayerFolderIsMadeAgain) {
    // The first opening loads the form and Cancel just hides it, so the second opening finds lists
    // that still point at the folder removed in between.
    openToLoad();
    r.script("click KAVROOPENFILE.Command2\n");
    r.step([&] { fs::remove_all(players.path); });
    openToLoad();
    r.script("expect msgbox 記憶媒体ｾｯﾄﾐｽだと思う | えら～です！ | critical\nok\n"
             "expect KAVROOPENFILE.File1.Path = " +
             players.path.string() +
             "\n"
             "click KAVROOPENFILE.Command2\n");
    r.go();
    EXPECT_TRUE(fs::is_directory(players.path));
}

// The whole road: an outing evaluated in the cooler, whose score panel opens
// the dialog to save.
TEST_F(DialogTest, AnEvaluatedOutingIsSavedFromTheScorePanel) {
    r.script("set state.PlayerName = 太郎\n"
             "set state.TotalScore = 1000\n"
             "set state.Experience = 50\n"
             "menu GAME kavro_LOAD TS1\n");
    r.step([&] {
        // Fills five places of the catch, with sizes from 40 to 44, so that the cooler has
        // something to evaluate.
        for (int i = 0; i < 5; ++i) {
            r.s.CatchNames(i) = "ｸﾛﾀﾞｲ";
            r.s.CatchSizes(i) = 40 + i;
        }
        r.s.Score = 135;
        r.s.HighScore = 120;
        // As the fishing screen opens the cooler after a catch.
        r.g.Form2.ShowModal();
        // Reached once ShowModal has returned. The script lines below run while this step waits
        // there, so they find Form2 open.
        r.g.Form2.Unload();
    });
    // The evaluation adds the 135 to the total of 1000, and 1135 is written as 6F 04 behind the 16
    // bytes of the name. The high score goes from 120 to 135, written as 87 00 at offset 20.
    r.script("click Form2.Command1\n"
             "expect Form2.Caption = 評価\n"
             "click Form2.Command2\n"
             "expect modal KAVROOPENFILE\n"
             "expect KAVROOPENFILE.Command1.Caption = 書き込む\n"
             "expect KAVROOPENFILE.Label2.Caption = 1135\n"
             "expect KAVROOPENFILE.Label8.Caption = 135\n"
             "replace KAVROOPENFILE.Text1 TARO\n"
             "click KAVROOPENFILE.Command1\n"
             "expect unloaded Form2\n"
             "expect state.Score = 0\n"
             "expect state.HighScore = 135\n"
             "expect state.TackleAway = 1\n"
             "expect file TARO.KX3 at 0 = 91 BE 98 59 20*12 6F 04\n"
             "expect file TARO.KX3 at 20 = 87 00\n"
             "expect file TARO.KX3 size = 366\n"
             "expect files = TARO.KX3\n");
    r.go();
}

TEST_F(DialogTest, TheMainWindowTakesTheDialogWithIt) {
    openToLoad();
    // Cancel hides the dialog but keeps it loaded, so closing the main window has a loaded form to
    // take along.
    r.script("click KAVROOPENFILE.Command2\n"
             "close kavroMDI\n"
             "expect unloaded KAVROOPENFILE\n"
             "expect ended\n");
    r.go();
}

} // namespace

// The file, folder and drive lists on the headless host: what they list, in
// which order, their events, the places, and the mouse and keys.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fixture_forms.h"
#include "forms/places.h"
#include "harness.h"

using namespace forms;
using fixture::Program;
namespace fs = std::filesystem;

namespace {

// A fresh folder, removed with everything in it at the end.
struct TempFolder {
    std::string path;
    TempFolder() { path = forms::makeTemporaryFolder("lists-"); }
    ~TempFolder() {
        // remove_all gets an error code because an exception leaving a destructor would end the
        // test program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    // Returns a string, and / binds tighter than +, so texts such as "Dir1_Change " + players /
    // "beta" need no brackets.
    std::string operator/(const std::string& n) const { return path + "/" + n; }
    void file(const std::string& n, const std::string& content = "x") const {
        std::ofstream(path + "/" + n, std::ios::binary) << content;
    }
    void folder(const std::string& n) const { fs::create_directories(path + "/" + n); }
};

// gtest builds this anew for each test. The folders are declared before the harness, so they are
// removed after it has been destroyed.
struct ListsTest : ::testing::Test {
    TempFolder players, medium;
    Harness<Program> h;
    Program& p = h.program;
    // Mixes names that belong in the lists with near misses: a folder named like a player file,
    // dot entries, a name that is not valid UTF-8, a working link and a dangling one. The CD place
    // points at a folder that does not exist.
    ListsTest() {
        players.file("b.KX3");
        players.file("A.kx3");
        players.file("c.txt");
        players.file(".hidden.KX3");
        players.file("\xff.KX3");
        players.folder("old.KX3");
        players.folder("beta");
        players.folder("Alpha");
        players.folder(".git");
        players.file("beta/in.KX3");
        fs::create_symlink(players / "A.kx3", players / "Z.KX3");
        fs::create_symlink(players / "nowhere", players / "dead.KX3");
        medium.file("M.KX3");
        h.host.playerFolder = players.path;
        h.host.media.push_back({"USB", medium.path});
        h.host.media.push_back({"CD", players / "no-medium"});
        // Queued ahead of the steps a test pushes and of the lines run() adds, so the dialog is
        // open before either of them starts.
        h.script.loadText("menu FILEMENU SUB LISTS\n");
    }
    // The file dialog of the fixture is open for the steps a test pushes; then these lines.
    // A step that throws fails a line; no line may fail.
    std::string run(const std::string& lines) {
        // The summary line says "failed" in small letters, so a search for FAIL finds failing
        // lines and not the count.
        std::string out = h.run(p.ParentForm, lines + "click Files.Command1\n");
        EXPECT_EQ(out.find("FAIL"), std::string::npos) << out;
        return out;
    }
    fixture::Files& files() { return *p.FilesForm; }
    // Adds the control's origin to turn a point inside it into one on the form, then sends a press
    // and a release of button 1. With twice, a double click follows without its closing release; a
    // test that needs that release sends it itself.
    void clickAt(Control& c, Point local, bool twice = false) {
        FormBase& f = c.form();
        Point o = f.absoluteOrigin(c);
        Point at{o.x + local.x, o.y + local.y};
        h.app.mouseDown(f, at, 1);
        h.app.mouseUp(f, at, 1);
        if (twice) h.app.doubleClick(f, at);
    }
};

TEST_F(ListsTest, FileListShowsRegularFilesOfThePatternSortedWithoutCase) {
    h.host.push([&] {
        FileListBox& f = files().File1;
        EXPECT_EQ(f.Path.str(), players.path);
        std::vector<std::string> names;
        for (int i = 0; i < f.ListCount(); ++i)
            names.push_back(f.List(i));
        // No folder, dot file, dangling link or other extension; a link to a file counts.
        EXPECT_EQ(names, (std::vector<std::string>{"A.kx3", "b.KX3", "Z.KX3", "\xff.KX3"}));
        // Rows run from 0 to 3 here; one past either end gives an empty text instead of an error.
        EXPECT_EQ(f.List(4), "");
        EXPECT_EQ(f.List(-1), "");
        EXPECT_EQ(f.FileName(), "");
        EXPECT_EQ(f.ListIndex, -1);
        f.Pattern = "*.txt;*.KX3";
        // c.txt joins the four KX3 files. *.* then gives the same five, as folders, dot files and
        // the dangling link stay out whatever the pattern.
        EXPECT_EQ(f.ListCount(), 5);
        f.Pattern = "*.*";
        EXPECT_EQ(f.ListCount(), 5);
        f.Pattern = "?.TXT";
        EXPECT_EQ(f.ListCount(), 1);
    });
    run("");
    EXPECT_EQ(files().Events.text(), "File1_PatternChange *.txt;*.KX3; File1_PatternChange *.*; "
                                     "File1_PatternChange ?.TXT");
}

TEST_F(ListsTest, FolderListNumbersItsRowsFromTheOpenFolder) {
    h.host.push([&] {
        DirListBox& d = files().Dir1;
        EXPECT_EQ(d.Path.str(), players.path);
        EXPECT_EQ(d.ListCount(), 3);
        EXPECT_EQ(d.List(0), players / "Alpha");
        EXPECT_EQ(d.List(1), players / "beta");
        EXPECT_EQ(d.List(2), players / "old.KX3");
        EXPECT_EQ(d.List(-1), players.path);
        EXPECT_EQ(d.List(-2), fs::path(players.path).parent_path().string());
        // The number of slashes tells how far up the root lies. With /tmp/lists-x there are 2, so
        // List(-1) is the folder, List(-2) is /tmp, List(-3) is / and List(-4) is empty.
        int depth = static_cast<int>(std::count(players.path.begin(), players.path.end(), '/'));
        EXPECT_EQ(d.List(-depth - 1), "/");
        EXPECT_EQ(d.List(-depth - 2), "");
        EXPECT_EQ(d.ListIndex, -1);
    });
    run("");
}

TEST_F(ListsTest, WritingThePathItHasOrNothingChangesNothingAndABadFolderThrows) {
    h.host.push([&] {
        FileListBox& f = files().File1;
        DirListBox& d = files().Dir1;
        f.Path = players.path;
        f.Path = players.path + "/";
        f.Path = "";
        d.Path = "";
        // Resolves to the folder that is already open, so it counts as no change; comparing the
        // plain texts would not show that.
        d.Path = players.path + "/beta/..";
        // A refused path must leave the list as it was: the same path, the same four files and no
        // event up to here.
        EXPECT_THROW(f.Path = players / "missing", FileError);
        EXPECT_THROW(f.Path = players / "c.txt", FileError);
        EXPECT_THROW(d.Path = players / "missing", FileError);
        EXPECT_EQ(f.Path.str(), players.path);
        EXPECT_EQ(f.ListCount(), 4);
        EXPECT_EQ(d.Path.str(), players.path);
        EXPECT_EQ(files().Events.text(), "");
        // A relative path goes from where the list is.
        d.Path = "beta";
        // The fixture's Dir1_Change hands the new folder to File1, so one write moves both lists
        // and logs two events.
        EXPECT_EQ(d.Path.str(), players / "beta");
        EXPECT_EQ(f.Path.str(), players / "beta");
        EXPECT_EQ(f.List(0), "in.KX3");
    });
    run("");
    EXPECT_EQ(files().Events.text(),
              "Dir1_Change " + players / "beta" + "; File1_PathChange " + players / "beta");
}

TEST_F(ListsTest, PlacesComeFromTheHostEachWithItsCurrentFolder) {
    h.host.push([&] {
        DriveListBox& dr = files().Drive1;
        // The player folder comes first, then the two media in host order, then the root. It is an
        // ASSERT because the rows read below depend on the count.
        ASSERT_EQ(dr.ListCount(), 4);
        EXPECT_EQ(dr.List(0), "ﾌﾟﾚｲﾔｰ (" + players.path + ")");
        EXPECT_EQ(dr.List(1), "USB (" + medium.path + ")");
        EXPECT_EQ(dr.List(2), "CD (" + players / "no-medium" + ")");
        EXPECT_EQ(dr.List(3), "ﾙｰﾄ (/)");
        EXPECT_EQ(dr.Drive.str(), dr.List(0));
        files().Dir1.Path = "beta"; // Dir1_Change moves the place's current folder
        dr.Drive = dr.List(1);
        EXPECT_EQ(files().Dir1.Path.str(), medium.path);
        EXPECT_EQ(files().File1.List(0), "M.KX3");
        dr.ListIndex = 0; // back where the player place was left
        EXPECT_EQ(files().Dir1.Path.str(), players / "beta");
        EXPECT_THROW(dr.Drive = "nowhere", FileError);
        EXPECT_EQ(dr.ListIndex, 0);
        // A medium that goes away while chosen stays shown until another is chosen.
        dr.ListIndex = 1;
        // With USB gone the reopened list reads player, CD, root, and then USB as its last row
        // because it is still chosen.
        h.host.media.erase(h.host.media.begin());
        dr.dropDown();
        EXPECT_EQ(dr.Drive.str(), "USB (" + medium.path + ")");
        EXPECT_EQ(dr.List(dr.ListCount() - 1), dr.Drive.str());
        EXPECT_EQ(dr.List(1), "CD (" + players / "no-medium" + ")");
        dr.closeUp();
    });
    run("");
}

TEST_F(ListsTest, AMissingMediumGivesTheBoxAndLeavesTheLists) {
    // Row 2 is the CD place with the missing folder. The row stays chosen while the folder list
    // keeps the player folder.
    h.host.push([&] { files().Drive1.ListIndex = 2; });
    std::string out = run("expect msgbox 記憶媒体ｾｯﾄﾐｽだと思う | えら～です！ | critical\n"
                          "ok\n"
                          "expect Files.Drive1.ListIndex = 2\n"
                          "expect Files.Dir1.Path = " +
                          players.path + "\n");
    EXPECT_EQ(out, "3 passed, 0 failed\n") << out;
}

TEST_F(ListsTest, ClicksPickRowsAndDoubleClicksOpenFolders) {
    h.host.push([&] {
        FileListBox& f = files().File1;
        clickAt(f, f.rowPoint(1));
        clickAt(f, f.rowPoint(1)); // the selected one again: Click again
        EXPECT_EQ(f.FileName(), "b.KX3");
        clickAt(f, f.rowPoint(0), true);
        // Below the last file nothing is hit.
        clickAt(f, {f.rowPoint(0).x, f.Height - ListMetrics::border - 1});
        // A click on a folder selects it; a double click opens it, and the
        // release that follows picks nothing in the new list.
        DirListBox& d = files().Dir1;
        // Rows count from the top of the drawn list, where the parents stand above the open
        // folder, while indices count from the open folder. The open folder is the selected row
        // now, so the next row is index 0, Alpha.
        int alpha = d.selectedRow() + 1;
        clickAt(d, d.rowPoint(alpha));
        EXPECT_EQ(d.ListIndex, 0);
        clickAt(d, d.rowPoint(alpha + 1), true);
        FormBase& form = files();
        Point o = form.absoluteOrigin(d);
        Point at = d.rowPoint(alpha + 1);
        h.app.mouseUp(form, {o.x + at.x, o.y + at.y}, 1);
        EXPECT_EQ(d.Path.str(), players / "beta");
        EXPECT_EQ(d.ListIndex, -1);
    });
    run("");
    // The click below the last file left no entry, and a double click logs its Click before the
    // DblClick.
    EXPECT_EQ(files().Events.text(),
              "File1_Click b.KX3; File1_Click b.KX3; File1_Click A.kx3; File1_DblClick A.kx3; "
              "Dir1_Click 0; Dir1_Click 1; Dir1_Change " +
                  players / "beta" + "; File1_PathChange " + players / "beta");
}

} // namespace

namespace {

TEST(ListRules, PatternsMatchWithoutCaseAndSortIgnoresCase) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // A pattern must cover the whole name: TARO.KX3x has a letter too many, and KX3 lacks the
    // point. *.* takes even a name without a point, and an empty pattern takes nothing.
    const Case cases[] = {
        {"TARO.kx3", "*.KX3", true},    {"taro.KX3", "*.kx3", true},
        {"TARO.KX3x", "*.KX3", false},  {"KX3", "*.KX3", false},
        {"abc", "a?c", true},           {"ac", "a?c", false},
        {"x.TXT", "*.bmp;*.txt", true}, {"x.png", "*.bmp; *.txt", false},
        {"noext", "*.*", true},         {"a.b.KX3", "*.KX3", true},
        {"aXbXc", "a*b*c", true},       {"aXbX", "a*b*c", false},
        {"\xff.KX3", "*.kx3", true},    {"x", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchesPattern(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
    std::vector<std::string> names = {"b", "A", "a", "B", "_", "\xff", "Z", "aa"};
    // std::sort does not keep equal names in order, so caseFreeLess has to settle A against a
    // itself. The underscore ahead of A shows that letters are compared as small ones, and \xff at
    // the end that bytes count as unsigned.
    std::sort(names.begin(), names.end(), caseFreeLess);
    EXPECT_EQ(names, (std::vector<std::string>{"_", "A", "a", "aa", "B", "b", "Z", "\xff"}));
}

TEST_F(ListsTest, RefreshKeepsTheSelectedFileWhileItExists) {
    h.host.push([&] {
        FileListBox& f = files().File1;
        f.ListIndex = 1;
        ASSERT_EQ(f.FileName(), "b.KX3");
        players.file("a0.KX3");
        f.Refresh();
        EXPECT_EQ(f.FileName(), "b.KX3");
        // a0.KX3 lands between A.kx3 and b.KX3, since a point sorts before 0. The selection
        // follows the name from index 1 to 2.
        EXPECT_EQ(f.ListIndex, 2);
        fs::remove(players / "b.KX3");
        f.Refresh();
        EXPECT_EQ(f.ListIndex, -1);
        EXPECT_EQ(f.ListCount(), 4);
        // A folder whose one entry is a dangling link lists nothing, and reads fine.
        players.folder("links");
        fs::create_symlink(players / "nowhere", players / "links/dead.KX3");
        f.Path = players / "links";
        EXPECT_EQ(f.ListCount(), 0);
        // At the root the open folder has no parent.
        DirListBox& d = files().Dir1;
        d.Path = "/";
        EXPECT_EQ(d.List(-1), "/");
        EXPECT_EQ(d.List(-2), "");
        // The root is itself the open folder and has no parents drawn above it, so index -1 is row
        // 0.
        EXPECT_EQ(d.rowOfIndex(-1), 0);
    });
    run("");
}

TEST_F(ListsTest, AFolderThatWentAwayBeforeItsDoubleClickOnlyLeavesTheList) {
    h.host.push([&] {
        DirListBox& d = files().Dir1;
        int alpha = d.selectedRow() + 1;
        std::string before = d.Path.str();
        // The list has not been read again yet, so the row for Alpha is still there to be clicked.
        fs::remove_all(players / "Alpha");
        clickAt(d, d.rowPoint(alpha), true);
        EXPECT_EQ(d.Path.str(), before);
        // After the failed opening the list has been read anew, and beta has moved up to index 0.
        EXPECT_EQ(d.List(0), players / "beta");
    });
    run("");
    EXPECT_EQ(files().Events.text().find("Dir1_Change"), std::string::npos);
}

} // namespace

// The script runner's own rules: what it refuses as no player could do it,
// numbers it will not guess at, and errors of the program that fail one line
// and let the script go on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "fixture_forms.h"
#include "harness.h"

using namespace forms;
using fixture::Program;

namespace {

struct Case {
    const char* lines; // after the child window has opened (line 1)
    const char* printed;
};

const Case cases[] = {
    // Whole decimal numbers only, and time that cannot overflow.
    {"advance 1e3", "FAIL line 2: advance 1e3 / a whole decimal number was expected, not 1e3\n"},
    {"advance 0x10", "FAIL line 2: advance 0x10 / a whole decimal number was expected, not 0x10\n"},
    {"advance 12abc",
     "FAIL line 2: advance 12abc / a whole decimal number was expected, not 12abc\n"},
    {"advance -1", "FAIL line 2: advance -1 / time does not go back\n"},
    {"advance 4000\nadvance 9223372036854775807",
     "FAIL line 3: advance 9223372036854775807 / virtual time would pass its end "
     "(10000000000000 ms)\n"},
    {"advance 99999999999999999999",
     "FAIL line 2: advance 99999999999999999999 / a whole decimal number was expected, not "
     "99999999999999999999\n"},
    {"draws 1 x", "FAIL line 2: draws 1 x / a whole decimal number was expected, not x\n"},
    // Points no player can reach.
    {"click Child.Command1 2147483647 2147483647",
     "FAIL line 2: click Child.Command1 2147483647 2147483647 / Child.Command1 is out of view "
     "(parked)\n"},
    {"click Child.Command1 -9223372036854775808 0",
     "FAIL line 2: click Child.Command1 -9223372036854775808 0 / Child.Command1 is out of view "
     "(parked)\n"},
    {"click Child.Command1 1 two", "FAIL line 2: click Child.Command1 1 two / a whole decimal "
                                   "number was expected, not two\n"},
    {"rclick Child 4000 10", "FAIL line 2: rclick Child 4000 10 / Child 4000 10 is outside the "
                             "client area\n"},
    {"rclick Child -1 10",
     "FAIL line 2: rclick Child -1 10 / Child -1 10 is outside the client area\n"},
    {"click Child 4000 0", "FAIL line 2: click Child 4000 0 / Child 4000 0 is outside the client "
                           "area\n"},
    {"type Child.Text1 a\xff", "FAIL line 2: type Child.Text1 a\xff / the text is not valid "
                               "UTF-8\n"},
    {"type Child.Text1 \xc0\xaf", "FAIL line 2: type Child.Text1 \xc0\xaf / the text is not "
                                  "valid UTF-8\n"},
    {"replace Child.Text1 \xed\xa0\x80", "FAIL line 2: replace Child.Text1 \xed\xa0\x80 / the "
                                         "text is not valid UTF-8\n"},
    // What the program throws fails its line only.
    {"set Child.Left = abc\nexpect Child.Clicks = ",
     "FAIL line 2: set Child.Left = abc / it threw: type mismatch: \"abc\"\n"},
    // refused: passes when the runner refuses the line, fails when it runs.
    {"refused click Child.Label1\nrefused click Child.Picture2\nrefused ok\nrefused popup X\n"
     "refused rclick Child 4000 0\nrefused type Child.Text1 \xff\nrefused menu FILEMENU DISABLED\n"
     "refused key Nothing",
     "FAIL line 9: refused key Nothing / unknown key Nothing\n"},
    {"menu FILEMENU SUB ASK\nrefused close Dialog\nrefused click Child.Command1\n"
     "click Dialog.Command1",
     ""},
    {"refused click Child.Command1\nexpect Child.Clicks = 1",
     "FAIL line 2: refused click Child.Command1 / the line ran\n"},
    {"refused advance 10", "FAIL line 2: refused advance 10 / refused takes a line of input, not "
                           "advance\n"},
    {"refused click Child.Nothing",
     "FAIL line 2: refused click Child.Nothing / unknown control Child.Nothing\n"},
    // A click at a point of the form hits what lies there.
    {"click Child 300 150\nexpect Child.Clicks = 1", ""},
    {"click Child 300 150 7", "FAIL line 2: click Child 300 150 7 / click FORM X Y\n"},
    // The focus, and text typed over a selection of all.
    {"expect focus Child.Command1\ntype Child.Text1 ab\nexpect focus Child.Text1\n"
     "replace Child.Text1 xyz\nexpect Child.Text1.Text = xyz\nreplace Child.Text1 \n"
     "expect Child.Text1.Text = ",
     ""},
    {"type Child.Text1 ab\nexpect focus Child", "FAIL line 3: focus Child / focus Child.Text1\n"},
    {"expect focus Child.Nothing",
     "FAIL line 2: expect focus Child.Nothing / unknown control Child.Nothing\n"},
    // The player folder's files.
    {"expect files = \nexpect nofile A.KX3", ""},
    {"expect file A.KX3 size = 0", "FAIL line 2: file A.KX3 / no regular file A.KX3\n"},
    {"expect file . size = 0", "FAIL line 2: file . / no regular file .\n"},
};

TEST(RunnerRules, TableOfRefusalsNumbersAndErrors) {
    for (const Case& c : cases) {
        // A new harness for each row keeps the clicks, time and files of one row out of the next.
        Harness<Program> h;
        std::string out =
            h.run(h.program.ParentForm, std::string("menu FILEMENU OPENCHILD\n") + c.lines + "\n");
        // The output ends in a line break, so the search starts one character before it and finds
        // the end of the line above the summary. When nothing is found, the summary stands alone
        // and printed is empty.
        auto summary = out.rfind('\n', out.size() - 2);
        std::string printed = summary == std::string::npos ? "" : out.substr(0, summary + 1);
        EXPECT_EQ(printed, c.printed) << c.lines;
        // The summary always ends the output.
        int failed = static_cast<int>(std::count(printed.begin(), printed.end(), '\n'));
        // A failure prints one line, so the line breaks in printed give the number the summary
        // must name. The number of passes is left open, as it differs from row to row.
        EXPECT_TRUE(out.ends_with(" passed, " + std::to_string(failed) + " failed\n"))
            << c.lines << "\n"
            << out;
    }
}

// Checks of the player folder's files, over one file "A.KX3" of bytes 41 42 00 00 00.
const Case fileCases[] = {
    {"expect file A.KX3 = 41 42 00*3\nexpect file A.KX3 at 1 = 42 00\nexpect file A.KX3 size = 5\n"
     "expect files = A.KX3 sub/\nexpect nofile B.KX3\nexpect file A.KX3 at 5 = ",
     ""},
    {"expect file A.KX3 = 41 42 00",
     "FAIL line 2: file A.KX3 = 41 42 00 / byte 3: more bytes: 00 00\n"},
    {"expect file A.KX3 = 41 43 00*3",
     "FAIL line 2: file A.KX3 = 41 43 00*3 / byte 1: 42 00 00 00 instead of 43 00 00 00\n"},
    {"expect file A.KX3 at 4 = 00 00",
     "FAIL line 2: file A.KX3 at 4 = 00 00 / byte 5: the file ends there\n"},
    {"expect file A.KX3 at 9 = 00",
     "FAIL line 2: file A.KX3 at 9 = 00 / byte 9: the file ends there\n"},
    {"expect file A.KX3 size = 6", "FAIL line 2: file A.KX3 size = 6 / size 5\n"},
    {"expect file A.KX3 = 4G",
     "FAIL line 2: expect file A.KX3 = 4G / bytes are HH or HH*N, in hex\n"},
    {"expect file A.KX3 = 00*-1",
     "FAIL line 2: expect file A.KX3 = 00*-1 / bytes are HH or HH*N, in hex\n"},
    {"expect file A.KX3 at -1 = 00",
     "FAIL line 2: expect file A.KX3 at -1 = 00 / an offset is never negative\n"},
    {"expect file sub size = 0", "FAIL line 2: file sub / no regular file sub\n"},
    {"expect nofile A.KX3", "FAIL line 2: nofile A.KX3 / file A.KX3 is there\n"},
    {"expect files = A.KX3", "FAIL line 2: files = A.KX3 / files = A.KX3 sub/\n"},
};

// In the table 00*3 stands for three zero bytes, and an offset equal to the size is accepted when
// no bytes are expected there. A mismatch prints from the first byte that differs: 41 43 against
// 41 42 is reported at byte 1.
TEST(RunnerRules, TableOfFileChecks) {
    for (const Case& c : fileCases) {
        Harness<Program> h;
        std::string folder = h.host.playerFolder;
        // Stops on an empty folder name, since the paths below would then start at the root of the
        // file system.
        ASSERT_FALSE(folder.empty());
        // The length 5 is needed because a plain literal would end at its first zero and leave a
        // file of 2 bytes.
        std::ofstream(folder + "/A.KX3", std::ios::binary) << std::string("AB\0\0\0", 5);
        // The files check shows it as sub/ with a slash, and a size check on it fails because it
        // is no regular file.
        std::filesystem::create_directory(folder + "/sub");
        std::string out =
            h.run(h.program.ParentForm, std::string("menu FILEMENU OPENCHILD\n") + c.lines + "\n");
        auto summary = out.rfind('\n', out.size() - 2);
        EXPECT_EQ(summary == std::string::npos ? "" : out.substr(0, summary + 1), c.printed)
            << c.lines;
    }
}

TEST(RunnerRules, ATimerThatThrowsFailsTheLineAndTheScriptGoesOn) {
    Harness<Program> h;
    h.script.loadText("menu FILEMENU OPENCHILD\n");
    h.host.push([&] {
        h.program.ChildForm->Timer1.OnTimer = [] { throw std::runtime_error("boom"); };
        // advance 150 reaches the tick at 100 ms and stops before the one at 200, so there is one
        // failure. Interval 0 then turns the timer off for the rest.
        h.program.ChildForm->Timer1.Interval = 100;
    });
    std::string out = h.run(h.program.ParentForm, "advance 150\n"
                                                  "set Child.Timer1.Interval = 0\n"
                                                  "click Child.Command1\n"
                                                  "expect Child.Clicks = 1\n");
    // The advance line is the one failure, and the expect after the click is the one pass.
    EXPECT_EQ(out, "FAIL line 1: a timer / threw: boom\n1 passed, 1 failed\n");
}

} // namespace

namespace {

TEST(RunnerRules, TheRunsPlayerFolderIsFreshAndGoesAtTheEnd) {
    std::string folder;
    {
        Harness<Program> h;
        // Copied, because the host and its path are gone by the time the folder is looked for at
        // the end.
        folder = h.host.playerFolder;
        ASSERT_TRUE(std::filesystem::is_directory(folder));
        EXPECT_TRUE(std::filesystem::is_empty(folder));
        // The expected texts name the player folder by a placeholder, as its real path is new for
        // the run. The place line leaves the listing of that folder empty.
        std::string out =
            h.run(h.program.ParentForm, "place USB usb\nexpect files = \nmenu FILEMENU SUB LISTS\n"
                                        "expect Files.Drive1.List(0) = ﾌﾟﾚｲﾔｰ (<players>)\n"
                                        "expect Files.Drive1.List(1) = USB (<players>/usb)\n"
                                        "click Files.Command1\n");
        EXPECT_EQ(out, "3 passed, 0 failed\n");
    }
    // The inner block has ended, so the harness has been destroyed and its folder must have gone
    // with it.
    EXPECT_FALSE(std::filesystem::exists(folder));
}

} // namespace

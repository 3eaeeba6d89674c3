// The record sheet "釣果": its 121 cells as designed, the values it reads
// from the record at each opening, and how it opens and closes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game_play.h"
#include "records/Form3.h"
#include "shell/game.h"

using forms::Value;
using horomoa::GameState;

namespace {

// How a cell looks, by kind: H heading, S/C/B the species table's heads
// ("魚種", "計", "Best"), c and l fixed captions (centred, left), n and t
// values (numbers, texts), f species names.
struct Look {
    // Colours are kept as the text that property() returns, so a cell matches only if the whole
    // "r,g,b" string is equal.
    const char* back;
    const char* fore;
    int alignment; // 0 left, 1 right, 2 centre
    // Held as text because the sheet mixes "9" with "8.25" and the comparison is made on the
    // property's text, where "9" and "9.0" would differ.
    const char* fontSize;
    bool bold;
};

// The key is Expected::kind. Lookup is by at(), so a kind letter in the sheet without an entry
// here throws and fails the test instead of comparing against an empty look. S and C differ only
// in boldness, and B is C in the smaller size.
const std::map<char, Look> Looks = {
    {'H', {"255,255,0", "0,0,255", 2, "9", true}},
    {'S', {"128,128,0", "255,255,255", 2, "9", true}},
    {'C', {"128,128,0", "255,255,255", 2, "9", false}},
    {'B', {"128,128,0", "255,255,255", 2, "8.25", false}},
    {'c', {"192,192,192", "0,0,0", 2, "9", false}},
    {'l', {"192,192,192", "0,0,0", 0, "9", false}},
    {'n', {"255,255,255", "0,0,0", 1, "9", false}},
    {'t', {"255,255,255", "0,0,0", 0, "9", false}},
    {'f', {"192,192,192", "0,0,0", 0, "9", false}},
};

// One cell of the design. The height is not kept because the test expects 255 for each cell. Rows
// are 240 apart, so a cell overlaps the one below it by 15, and neighbouring columns do the same:
// 0 + 855 ends at 855 while the next column starts at 840.
struct Expected {
    int label;
    int left, top, width;
    char kind;
    // An empty caption means that the layout test does not check the text. That covers the value
    // cells and also the species names, whose text depends on the record.
    std::string caption; // fixed captions only
};

// The sheet as designed, built the way its design is laid out: the left
// part row by row, the best five, the counters and the species table.
std::vector<Expected> designedSheet() {
    // These 46 cells have irregular labels or positions and are listed by hand. The loops below
    // add 5 rows of 3 and 10 rows of 6, which brings the sheet to 46 + 15 + 60 = 121.
    std::vector<Expected> e = {
        {1, 0, 0, 855, 'c', "名  前"},
        {2, 840, 0, 975, 't', ""},
        {3, 0, 240, 855, 'c', "総得点"},
        {4, 840, 240, 975, 'n', ""},
        {5, 0, 480, 855, 'c', "経験値"},
        {6, 840, 480, 975, 'n', ""},
        {7, 0, 720, 855, 'l', "最高得点"},
        {8, 840, 720, 975, 'n', ""},
        {21, 0, 960, 1815, 'H', "釣りを行った回数"},
        {9, 0, 1200, 975, 'l', "堤防その１"},
        {10, 960, 1200, 855, 'n', ""},
        {11, 0, 1440, 975, 'l', "堤防その２"},
        {12, 960, 1440, 855, 'n', ""},
        {13, 0, 1680, 975, 'l', "磯   その１"},
        {14, 960, 1680, 855, 'n', ""},
        {15, 0, 1920, 975, 'l', "磯   その２"},
        {16, 960, 1920, 855, 'n', ""},
        {17, 0, 2160, 975, 'l', "沖"},
        {18, 960, 2160, 855, 'n', ""},
        {19, 0, 2400, 975, 'l', "入食"},
        {20, 960, 2400, 855, 'n', ""},
        {22, 0, 2640, 1815, 'H', "大物ベスト５"},
        {38, 1800, 0, 2895, 'H', "成     績"},
        {39, 1800, 240, 855, 'c', "ヒット"},
        {40, 2640, 240, 615, 'n', ""},
        {47, 3240, 240, 855, 'c', "エサ取り"},
        {48, 4080, 240, 615, 'n', ""},
        {41, 1800, 480, 855, 'c', "早合わせ"},
        {42, 2640, 480, 615, 'n', ""},
        {49, 3240, 480, 855, 'c', "釣った"},
        {50, 4080, 480, 615, 'n', ""},
        {43, 1800, 720, 855, 'c', "空振り"},
        {44, 2640, 720, 615, 'n', ""},
        {51, 3240, 720, 855, 'c', "キープ"},
        {52, 4080, 720, 615, 'n', ""},
        {45, 1800, 960, 855, 'c', "バラシ"},
        {46, 2640, 960, 615, 'n', ""},
        {53, 3240, 960, 855, 'c', "リリース"},
        {54, 4080, 960, 615, 'n', ""},
        {55, 1800, 1200, 2895, 'H', "釣った魚"},
        {116, 1800, 1440, 735, 'S', "魚種"},
        {117, 2520, 1440, 375, 'C', "計"},
        {118, 2880, 1440, 375, 'B', "Best"},
        {119, 3240, 1440, 735, 'S', "魚種"},
        {120, 3960, 1440, 375, 'C', "計"},
        {121, 4320, 1440, 375, 'B', "Best"},
    };
    // Rank, name and size of the five biggest fish. Ranks are numbered one by one, while names and
    // sizes alternate: the first row is labels 23, 28 and 29 at top 2880, the last is 27, 36 and
    // 37 at top 3840.
    for (int i = 0; i < 5; ++i) {
        int top = 2880 + 240 * i;
        e.push_back({23 + i, 0, top, 255, 'c', std::to_string(i + 1)});
        e.push_back({28 + 2 * i, 240, top, 855, 't', ""});
        e.push_back({29 + 2 * i, 1080, top, 735, 'n', ""});
    }
    // Two species blocks side by side, ten rows each. Row 0 holds labels 56, 66, 76 on the left
    // and 86, 96, 106 on the right, at top 1680. The right block has only nine species, so its
    // tenth row, labels 95, 105 and 115 at top 3840, is the junk row.
    for (int r = 0; r < 10; ++r) {
        int top = 1680 + 240 * r;
        e.push_back({56 + r, 1800, top, 735, 'f', ""});
        e.push_back({66 + r, 2520, top, 375, 'n', ""});
        e.push_back({76 + r, 2880, top, 375, 'n', ""});
        bool junk = r == 9;
        e.push_back({junk ? 95 : 86 + r, 3240, top, 735, 'f', ""});
        e.push_back({junk ? 105 : 96 + r, 3960, top, 375, 'n', ""});
        e.push_back({junk ? 115 : 106 + r, 4320, top, 375, 'n', ""});
    }
    return e;
}

// A missing label gives a text that names it rather than a null dereference, so the comparison in
// the caller fails with a readable message and the remaining cells are still checked.
std::string prop(horomoa::Form3& f, int label, const char* name) {
    forms::Control* c = f.control("Label" + std::to_string(label));
    return c ? c->property(name) : "(no Label" + std::to_string(label) + ")";
}

// Opens the sheet from the View menu, runs `look` while it shows, closes it with OK.
void whileShown(Play& r, std::function<void(horomoa::Form3&)> look) {
    r.script("menu Vew kavroka\nexpect modal Form3\n");
    // The form is dereferenced inside the step, between the script that opens it and the one that
    // closes it, because it is loaded only in that span. The callback is copied into the step so
    // that it stays valid after this function returns. Callers that collect values through it look
    // at them after r.go().
    r.step([&r, look] { look(*r.g.Form3); });
    r.script("click Form3.Command1\nexpect unloaded Form3\n");
}

TEST(RecordSheet, EveryCellStandsWhereItIsDesignedAndLooksItsKind) {
    std::vector<Expected> sheet = designedSheet();
    // Guards the table itself: a row lost from designedSheet() would otherwise just mean one cell
    // fewer to check.
    ASSERT_EQ(sheet.size(), 121u);
    Play r;
    whileShown(r, [&](horomoa::Form3& f) {
        // Nothing but the 121 cells and the OK button.
        EXPECT_EQ(f.controls().size(), 122u);
        for (const Expected& e : sheet) {
            SCOPED_TRACE("Label" + std::to_string(e.label));
            const Look& look = Looks.at(e.kind);
            EXPECT_EQ(prop(f, e.label, "Left"), std::to_string(e.left));
            EXPECT_EQ(prop(f, e.label, "Top"), std::to_string(e.top));
            EXPECT_EQ(prop(f, e.label, "Width"), std::to_string(e.width));
            // Height, border, back style and font name are the same for all kinds, so they are
            // written here and not in Looks.
            EXPECT_EQ(prop(f, e.label, "Height"), "255");
            EXPECT_EQ(prop(f, e.label, "BorderStyle"), "1");
            EXPECT_EQ(prop(f, e.label, "BackStyle"), "1");
            EXPECT_EQ(prop(f, e.label, "BackColor"), look.back);
            EXPECT_EQ(prop(f, e.label, "ForeColor"), look.fore);
            EXPECT_EQ(prop(f, e.label, "Alignment"), std::to_string(look.alignment));
            EXPECT_EQ(prop(f, e.label, "FontName"), "ＭＳ Ｐゴシック");
            EXPECT_EQ(prop(f, e.label, "FontSize"), look.fontSize);
            EXPECT_EQ(prop(f, e.label, "FontBold"), look.bold ? "True" : "False");
            // The sheet is opened without a player here, so only fixed captions are compared. The
            // value cells are left to the tests that set up a record.
            if (!e.caption.empty()) {
                EXPECT_EQ(prop(f, e.label, "Caption"), e.caption);
            }
        }
        // The form's ground is what the captions and species names stand on.
        EXPECT_EQ(f.property("BackColor"), "192,192,192");
    });
    r.go();
}

TEST(RecordSheet, IsAModalWindowOfItsOwnCentredOnTheScreen) {
    Play r;
    // Equal margins are what centring means here: a sheet 4680 wide at Left 5340 leaves 5340 on
    // the other side of a screen 15360 wide, since 5340 + 4680 + 5340 = 15360.
    r.script("menu Vew kavroka\n"
             "expect modal Form3\n"
             "expect Form3.Caption = 釣果\n"
             "expect Form3.ScaleWidth = 4680\n"
             "expect Form3.ScaleHeight = 4545\n"
             "expect Form3.Left = 5340\n"
             "expect Form3.Top = 3487\n"
             "expect Form3.Command1.Caption = OK\n"
             "expect Form3.Command1.Left = 3240\n"
             "expect Form3.Command1.Top = 4200\n"
             "expect Form3.Command1.Width = 1335\n"
             "expect Form3.Command1.Height = 255\n");
    // These properties are read through the form object, so the step has to run while the sheet is
    // still loaded, before the click on OK in the next script.
    r.step([&] {
        horomoa::Form3& f = *r.g.Form3;
        EXPECT_EQ(f.kind(), forms::FormKind::TopLevel);
        EXPECT_EQ(f.BorderStyle, forms::FormBorder::FixedSingle);
        EXPECT_FALSE(f.ControlBox);
        EXPECT_FALSE(f.MinButton);
        EXPECT_FALSE(f.MaxButton);
        // The main window's menus wait for the sheet.
        EXPECT_TRUE(r.h.app.blocked(nullptr));
        EXPECT_TRUE(r.h.app.blocked(r.g.kavroMDI.instance()));
    });
    r.script("click Form3.Command1\n"
             "expect unloaded Form3\n"
             "expect front kavroMDI\n");
    r.go();
    // Checked after the run, when the sheet is gone: the block on the menus must end with the
    // modal window and not outlive it.
    EXPECT_FALSE(r.h.app.blocked(nullptr));
}

// The cells that show values, in the order the state fields come.
const int ValueCells[] = {2,  4,  6,  8,  28, 30, 32, 34, 36, 29, 31, 33, 35, 37,  10, 12,
                          14, 16, 18, 20, 40, 42, 44, 46, 48, 50, 52, 54, 95, 105, 115};

// A copy of the captions as plain strings, so that they can be compared after the sheet has been
// unloaded. The species table is kept apart from the other cells because its labels follow a
// formula.
struct SheetValues {
    std::map<int, std::string> cells;              // label -> caption
    std::vector<std::string> names, counts, bests; // species 0 to 18
};

SheetValues read(horomoa::Form3& f) {
    SheetValues v;
    for (int n : ValueCells)
        v.cells[n] = prop(f, n, "Caption");
    // Species 0 to 9 are in the left block and 10 to 18 in the right, whose labels start 30
    // higher. Species 9 gives offset 9 and labels 65, 75, 85; species 10 gives offset 30 and
    // labels 86, 96, 106; species 18 ends at 94, 104, 114. The junk row that follows is read
    // through ValueCells.
    for (int k = 0; k <= 18; ++k) {
        int off = k < 10 ? k : 30 + (k - 10);
        v.names.push_back(prop(f, 56 + off, "Caption"));
        v.counts.push_back(prop(f, 66 + off, "Caption"));
        v.bests.push_back(prop(f, 76 + off, "Caption"));
    }
    return v;
}

// The sizes are compared first so that a cell forgotten in the expected map is noticed, not
// skipped. With equal sizes, a label present only in the expected map makes at() throw, which also
// fails the test.
void expectCells(const std::map<int, std::string>& got, const std::map<int, std::string>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (const auto& [label, caption] : want)
        EXPECT_EQ(got.at(label), caption) << "Label" << label;
}

TEST(RecordSheet, BeforeAnyPlayerShowsTheUnitsAloneAndTheJunkRow) {
    Play r;
    SheetValues v;
    whileShown(r, [&](horomoa::Form3& f) { v = read(f); });
    r.go();
    // An unset field adds nothing in front of its unit, so a score reads "点" and a size "cm".
    // Experience and the species cells have no unit and stay blank. The junk row keeps its name
    // and the "0" in its last column even now.
    std::map<int, std::string> want = {
        {2, ""},      {4, "点"},  {6, ""},    {8, "点"},  {28, ""},   {30, ""},   {32, ""},
        {34, ""},     {36, ""},   {29, "cm"}, {31, "cm"}, {33, "cm"}, {35, "cm"}, {37, "cm"},
        {10, "回"},   {12, "回"}, {14, "回"}, {16, "回"}, {18, "回"}, {20, "回"}, {40, "回"},
        {42, "回"},   {44, "回"}, {46, "回"}, {48, "回"}, {50, "回"}, {52, "回"}, {54, "回"},
        {95, "外道"}, {105, ""},  {115, "0"},
    };
    expectCells(v.cells, want);
    EXPECT_EQ(v.names, std::vector<std::string>(19, ""));
    EXPECT_EQ(v.counts, std::vector<std::string>(19, ""));
    EXPECT_EQ(v.bests, std::vector<std::string>(19, ""));
}

TEST(RecordSheet, AfterARegistrationShowsZerosAndNoNames) {
    Play r;
    // Registering through the dialog turns the unset numbers into zeros, which is the whole
    // difference from the previous test: "点" becomes "0点" and a blank species count becomes "0".
    r.script("menu GAME TOLOKU\ntype Form1.Text1 花子\nclick Form1.Command1\n");
    SheetValues v;
    whileShown(r, [&](horomoa::Form3& f) { v = read(f); });
    r.go();
    std::map<int, std::string> want = {
        {2, "花子"},  {4, "0点"},  {6, "0"},    {8, "0点"},  {28, ""},    {30, ""},    {32, ""},
        {34, ""},     {36, ""},    {29, "0cm"}, {31, "0cm"}, {33, "0cm"}, {35, "0cm"}, {37, "0cm"},
        {10, "0回"},  {12, "0回"}, {14, "0回"}, {16, "0回"}, {18, "0回"}, {20, "0回"}, {40, "0回"},
        {42, "0回"},  {44, "0回"}, {46, "0回"}, {48, "0回"}, {50, "0回"}, {52, "0回"}, {54, "0回"},
        {95, "外道"}, {105, "0"},  {115, "0"},
    };
    expectCells(v.cells, want);
    // A count of zero still hides the species name, just as an unset count does.
    EXPECT_EQ(v.names, std::vector<std::string>(19, ""));
    EXPECT_EQ(v.counts, std::vector<std::string>(19, "0"));
    EXPECT_EQ(v.bests, std::vector<std::string>(19, "0"));
}

// A record in which every field has its own value, so that a cell showing
// the wrong field shows the wrong number.
void fillDistinct(GameState& s) {
    s.PlayerName = "釣太郎  "; // loaded from a file: blanks to the field's end
    s.TotalScore = 1520;
    s.Experience = 37;
    s.HighScore = 300;
    s.Score = 120;
    const char* ranks[] = {"ｸﾛﾀﾞｲ", "ｲｼﾀﾞｲ", "ﾋﾗﾒ", "ｱｲﾅﾒ", "ﾒﾊﾞﾙ"};
    // Ranks count from 1 while the array counts from 0. The sizes become 59, 58, 57, 56 and 55, so
    // two swapped ranks would show.
    for (int i = 1; i <= 5; ++i) {
        s.RankName(i) = ranks[i - 1];
        s.RankSize(i) = 60 - i;
    }
    // Counts are 0 for species 0, 4, 8, 12 and 16 and 101 to 118 for the others. The best sizes,
    // 200 to 218, are set for all of them, so the test can see that a best size is shown even
    // where the name is hidden.
    for (int k = 0; k <= 18; ++k) {
        s.SpeciesCount(k) = k % 4 == 0 ? 0 : 100 + k; // every fourth never caught
        s.SpeciesMaxSize(k) = 200 + k;
    }
    for (int k = 19; k <= 24; ++k) {
        s.SpeciesCount(k) = 777; // spare slots show nowhere
        s.SpeciesMaxSize(k) = 888;
    }
    // Spots 1 to 6 get 11 to 16. The sheet does not list them in that order: labels 10, 12, 14,
    // 16, 18 and 20 are expected to show 11, 15, 12, 16, 14 and 13, that is spots 1, 5, 2, 6, 4
    // and 3.
    for (int p = 1; p <= 6; ++p)
        s.SpotVisits(p) = 10 + p;
    s.Hits = 21;
    s.EarlyStrikes = 22;
    s.MissedStrikes = 23;
    s.LostFish = 24;
    s.BaitStolen = 25;
    s.ByCatch = 26;
    s.FishCaught = 27;
    s.FishKept = 28;
    s.FishReleased = 29;
}

TEST(RecordSheet, ShowsEveryFieldOfTheRecordInItsOwnCell) {
    Play r;
    // The record has to be filled before the sheet is opened, because the sheet takes its values
    // at load.
    r.step([&] { fillDistinct(r.s); });
    SheetValues v;
    std::vector<std::string> all; // every caption on the sheet
    whileShown(r, [&](horomoa::Form3& f) {
        v = read(f);
        for (int n = 1; n <= 121; ++n)
            all.push_back(prop(f, n, "Caption"));
    });
    r.go();
    // The by-catch count 26 belongs to the junk row, label 105, and not to the counters, so those
    // jump from 25 in label 48 to 27 in label 50. The name in label 2 keeps its trailing blanks.
    std::map<int, std::string> want = {
        {2, "釣太郎  "}, {4, "1520点"}, {6, "37"},    {8, "300点"}, {28, "ｸﾛﾀﾞｲ"}, {30, "ｲｼﾀﾞｲ"},
        {32, "ﾋﾗﾒ"},     {34, "ｱｲﾅﾒ"},  {36, "ﾒﾊﾞﾙ"}, {29, "59cm"}, {31, "58cm"},  {33, "57cm"},
        {35, "56cm"},    {37, "55cm"},  {10, "11回"}, {12, "15回"}, {14, "12回"},  {16, "16回"},
        {18, "14回"},    {20, "13回"},  {40, "21回"}, {42, "22回"}, {44, "23回"},  {46, "24回"},
        {48, "25回"},    {50, "27回"},  {52, "28回"}, {54, "29回"}, {95, "外道"},  {105, "26"},
        {115, "0"},
    };
    expectCells(v.cells, want);
    for (int k = 0; k <= 18; ++k) {
        SCOPED_TRACE("species " + std::to_string(k));
        bool caught = k % 4 != 0;
        EXPECT_EQ(v.names[static_cast<std::size_t>(k)],
                  caught ? horomoa::SpeciesList[static_cast<std::size_t>(k)] : "");
        EXPECT_EQ(v.counts[static_cast<std::size_t>(k)], caught ? std::to_string(100 + k) : "0");
        EXPECT_EQ(v.bests[static_cast<std::size_t>(k)], std::to_string(200 + k));
    }
    // The loop compares with SpeciesList, so a shifted list would shift the expectation too. These
    // two literals pin both ends of the table; species 1 and 18 are used because species 0 has a
    // zero count and so shows no name.
    EXPECT_EQ(v.names[1], "ｼﾛｷﾞｽ");
    EXPECT_EQ(v.names[18], "ｷｭｰｾﾝ");
    // Searches all 121 captions, not only the value cells, for the marks put in spare slots 19 to
    // 24. No expected caption contains 777 or 888.
    for (const std::string& c : all) {
        EXPECT_EQ(c.find("777"), std::string::npos) << c;
        EXPECT_EQ(c.find("888"), std::string::npos) << c;
    }
}

TEST(RecordSheet, TheBestScoreIsTheOutingsWhenItBeatsTheRecord) {
    struct Case {
        Value high, score;
        const char* shown;
    };
    // The larger of the two numbers is shown, and a tie shows either. An unset value gives way to
    // a number, even to 0, so only a pair of unset values leaves the unit alone.
    const Case cases[] = {
        {300, 120, "300点"}, {300, 450, "450点"}, {300, 300, "300点"},
        {Value(), 5, "5点"}, {0, Value(), "0点"}, {Value(), Value(), "点"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.high.text() + " / " + c.score.text());
        // A fresh game for each case, so that neither the record nor the loaded sheet carries over
        // from the case before.
        Play r;
        r.step([&] {
            r.s.HighScore = c.high;
            r.s.Score = c.score;
        });
        r.script(std::string("menu Vew kavroka\nexpect Form3.Label8.Caption = ") + c.shown +
                 "\nclick Form3.Command1\n");
        r.go();
    }
}

TEST(RecordSheet, EachOpeningReadsTheRecordOfThatMoment) {
    Play r(ExperiencedPlayer);
    r.step([&] { r.s.Hits = 3; });
    r.script("menu Vew kavroka\nexpect Form3.Label40.Caption = 3回\n");
    // Read once, at load: a change while it shows does not reach it.
    r.step([&] { r.s.Hits = 4; });
    // The first expectation still sees 3 although the field is now 4 and a second has passed; the
    // sheet opened next shows the 4. In the outing the best score is 1, the score of the outing
    // itself. Closing the sheet must leave the fishing screen loaded.
    r.script("advance 1000\nexpect Form3.Label40.Caption = 3回\n"
             "click Form3.Command1\nexpect unloaded Form3\n"
             // During an outing too: the visit just counted is there.
             "menu GAME kavro_LOAD TS1\n"
             "menu Vew kavroka\n"
             "expect Form3.Label40.Caption = 4回\n"
             "expect Form3.Label10.Caption = 1回\n"
             "expect Form3.Label8.Caption = 1点\n"
             "click Form3.Command1\nexpect unloaded Form3\nexpect loaded kavro\n");
    r.go();
}

} // namespace

// Three modal windows stack up here: the sheet, then the cooler that the clock brings up, then the
// save dialog. They have to close in the reverse order, and the sheet must stay blocked until the
// upper ones are gone.
TEST(RecordSheet, WhenTheTimeRunsOutUnderItTheCoolerAndTheSaveDialogComeFirst) {
    Play r(ExperiencedPlayer + "menu KAVROOPTION KAVKAIWA KAINO\n");
    // With 59 ticks already counted, the single tick within the next 8000 ms reaches the limit of
    // 60 while the sheet is open.
    r.script("menu GAME kavro_LOAD TS1\nset state.ClockTicks = 59\n"
             "menu Vew kavroka\nexpect modal Form3\n"
             "advance 8000\nexpect modal Form2\n");
    auto sheetWaits = [&] { EXPECT_TRUE(r.h.app.blocked(r.g.Form3.instance())); };
    r.step(sheetWaits);
    r.script("click Form2.Command1\nexpect Form2.Caption = 評価\nclick Form2.Command2\n"
             "expect modal KAVROOPENFILE\n");
    // Asked again with the save dialog on top, since the cooler is no longer the front window at
    // this point.
    r.step(sheetWaits);
    // Closing the save dialog also unloads the cooler and gives the sheet back its turn. The total
    // is already 1 in the state, yet Label4 still reads "点" from the time of loading.
    r.script("click KAVROOPENFILE.Command2\nexpect unloaded Form2\n"
             "expect modal Form3\n"
             // Loaded before the evaluation, it still shows the record as it was.
             "expect Form3.Label4.Caption = 点\n"
             "click Form3.Command1\nexpect unloaded Form3\n"
             "expect state.TackleAway = 1\nexpect state.TotalScore = 1\n");
    r.go();
}

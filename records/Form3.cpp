/*
 * Builds a record sheet of 121 bordered labels from one constant table and fills it from the game
 * state. The constructor turns each table row into a label, with CellDesign mapping the row's kind
 * to colours, font and alignment. Form_Load then centres the form and writes the values into cells
 * addressed by label number, using small functions that map a species index to its cells. The
 * table, those functions and the numbers in Form_Load must agree, so a cell renumbered in one
 * place must be renumbered in all of them.
 */
#include "records/Form3.h"

#include <array>

#include "shell/game.h"

namespace horomoa {

namespace {

// What a cell of the sheet is; its colours, font and alignment follow from it.
enum class Cell {
    Heading,       // yellow, blue bold
    SpeciesHead,   // olive column head "魚種", bold
    CountHead,     // olive column head "計", the form's font
    BestHead,      // olive column head "Best", a little smaller
    CaptionCentre, // a fixed caption on the form's ground
    CaptionLeft,
    Number,      // a value, right-aligned on white
    Name,        // a value, left-aligned on white
    SpeciesName, // a species name, left-aligned on the form's ground
};

// One row of the table. Positions and width are in twips; there is no height because the cells
// share CellHeight.
struct SheetCell {
    int label; // Label1 to Label121
    int left, top, width;
    Cell kind;
    const char* caption; // nullptr: a value, filled by the load
};

// Every cell of the sheet, by label number.
// clang-format off
constexpr std::array<SheetCell, 121> SheetCells = {{
    // label, left, top, width, kind, caption
    {1, 0, 0, 855, Cell::CaptionCentre, "名  前"},
    {2, 840, 0, 975, Cell::Name, nullptr},
    {3, 0, 240, 855, Cell::CaptionCentre, "総得点"},
    {4, 840, 240, 975, Cell::Number, nullptr},
    {5, 0, 480, 855, Cell::CaptionCentre, "経験値"},
    {6, 840, 480, 975, Cell::Number, nullptr},
    {7, 0, 720, 855, Cell::CaptionLeft, "最高得点"},
    {8, 840, 720, 975, Cell::Number, nullptr},
    {9, 0, 1200, 975, Cell::CaptionLeft, "堤防その１"},
    {10, 960, 1200, 855, Cell::Number, nullptr},
    {11, 0, 1440, 975, Cell::CaptionLeft, "堤防その２"},
    {12, 960, 1440, 855, Cell::Number, nullptr},
    {13, 0, 1680, 975, Cell::CaptionLeft, "磯   その１"},
    {14, 960, 1680, 855, Cell::Number, nullptr},
    {15, 0, 1920, 975, Cell::CaptionLeft, "磯   その２"},
    {16, 960, 1920, 855, Cell::Number, nullptr},
    {17, 0, 2160, 975, Cell::CaptionLeft, "沖"},
    {18, 960, 2160, 855, Cell::Number, nullptr},
    {19, 0, 2400, 975, Cell::CaptionLeft, "入食"},
    {20, 960, 2400, 855, Cell::Number, nullptr},
    {21, 0, 960, 1815, Cell::Heading, "釣りを行った回数"},
    {22, 0, 2640, 1815, Cell::Heading, "大物ベスト５"},
    {23, 0, 2880, 255, Cell::CaptionCentre, "1"},
    {24, 0, 3120, 255, Cell::CaptionCentre, "2"},
    {25, 0, 3360, 255, Cell::CaptionCentre, "3"},
    {26, 0, 3600, 255, Cell::CaptionCentre, "4"},
    {27, 0, 3840, 255, Cell::CaptionCentre, "5"},
    {28, 240, 2880, 855, Cell::Name, nullptr},
    {29, 1080, 2880, 735, Cell::Number, nullptr},
    {30, 240, 3120, 855, Cell::Name, nullptr},
    {31, 1080, 3120, 735, Cell::Number, nullptr},
    {32, 240, 3360, 855, Cell::Name, nullptr},
    {33, 1080, 3360, 735, Cell::Number, nullptr},
    {34, 240, 3600, 855, Cell::Name, nullptr},
    {35, 1080, 3600, 735, Cell::Number, nullptr},
    {36, 240, 3840, 855, Cell::Name, nullptr},
    {37, 1080, 3840, 735, Cell::Number, nullptr},
    {38, 1800, 0, 2895, Cell::Heading, "成     績"},
    {39, 1800, 240, 855, Cell::CaptionCentre, "ヒット"},
    {40, 2640, 240, 615, Cell::Number, nullptr},
    {41, 1800, 480, 855, Cell::CaptionCentre, "早合わせ"},
    {42, 2640, 480, 615, Cell::Number, nullptr},
    {43, 1800, 720, 855, Cell::CaptionCentre, "空振り"},
    {44, 2640, 720, 615, Cell::Number, nullptr},
    {45, 1800, 960, 855, Cell::CaptionCentre, "バラシ"},
    {46, 2640, 960, 615, Cell::Number, nullptr},
    {47, 3240, 240, 855, Cell::CaptionCentre, "エサ取り"},
    {48, 4080, 240, 615, Cell::Number, nullptr},
    {49, 3240, 480, 855, Cell::CaptionCentre, "釣った"},
    {50, 4080, 480, 615, Cell::Number, nullptr},
    {51, 3240, 720, 855, Cell::CaptionCentre, "キープ"},
    {52, 4080, 720, 615, Cell::Number, nullptr},
    {53, 3240, 960, 855, Cell::CaptionCentre, "リリース"},
    {54, 4080, 960, 615, Cell::Number, nullptr},
    {55, 1800, 1200, 2895, Cell::Heading, "釣った魚"},
    {56, 1800, 1680, 735, Cell::SpeciesName, nullptr},
    {57, 1800, 1920, 735, Cell::SpeciesName, nullptr},
    {58, 1800, 2160, 735, Cell::SpeciesName, nullptr},
    {59, 1800, 2400, 735, Cell::SpeciesName, nullptr},
    {60, 1800, 2640, 735, Cell::SpeciesName, nullptr},
    {61, 1800, 2880, 735, Cell::SpeciesName, nullptr},
    {62, 1800, 3120, 735, Cell::SpeciesName, nullptr},
    {63, 1800, 3360, 735, Cell::SpeciesName, nullptr},
    {64, 1800, 3600, 735, Cell::SpeciesName, nullptr},
    {65, 1800, 3840, 735, Cell::SpeciesName, nullptr},
    {66, 2520, 1680, 375, Cell::Number, nullptr},
    {67, 2520, 1920, 375, Cell::Number, nullptr},
    {68, 2520, 2160, 375, Cell::Number, nullptr},
    {69, 2520, 2400, 375, Cell::Number, nullptr},
    {70, 2520, 2640, 375, Cell::Number, nullptr},
    {71, 2520, 2880, 375, Cell::Number, nullptr},
    {72, 2520, 3120, 375, Cell::Number, nullptr},
    {73, 2520, 3360, 375, Cell::Number, nullptr},
    {74, 2520, 3600, 375, Cell::Number, nullptr},
    {75, 2520, 3840, 375, Cell::Number, nullptr},
    {76, 2880, 1680, 375, Cell::Number, nullptr},
    {77, 2880, 1920, 375, Cell::Number, nullptr},
    {78, 2880, 2160, 375, Cell::Number, nullptr},
    {79, 2880, 2400, 375, Cell::Number, nullptr},
    {80, 2880, 2640, 375, Cell::Number, nullptr},
    {81, 2880, 2880, 375, Cell::Number, nullptr},
    {82, 2880, 3120, 375, Cell::Number, nullptr},
    {83, 2880, 3360, 375, Cell::Number, nullptr},
    {84, 2880, 3600, 375, Cell::Number, nullptr},
    {85, 2880, 3840, 375, Cell::Number, nullptr},
    {86, 3240, 1680, 735, Cell::SpeciesName, nullptr},
    {87, 3240, 1920, 735, Cell::SpeciesName, nullptr},
    {88, 3240, 2160, 735, Cell::SpeciesName, nullptr},
    {89, 3240, 2400, 735, Cell::SpeciesName, nullptr},
    {90, 3240, 2640, 735, Cell::SpeciesName, nullptr},
    {91, 3240, 2880, 735, Cell::SpeciesName, nullptr},
    {92, 3240, 3120, 735, Cell::SpeciesName, nullptr},
    {93, 3240, 3360, 735, Cell::SpeciesName, nullptr},
    {94, 3240, 3600, 735, Cell::SpeciesName, nullptr},
    {95, 3240, 3840, 735, Cell::SpeciesName, nullptr},
    {96, 3960, 1680, 375, Cell::Number, nullptr},
    {97, 3960, 1920, 375, Cell::Number, nullptr},
    {98, 3960, 2160, 375, Cell::Number, nullptr},
    {99, 3960, 2400, 375, Cell::Number, nullptr},
    {100, 3960, 2640, 375, Cell::Number, nullptr},
    {101, 3960, 2880, 375, Cell::Number, nullptr},
    {102, 3960, 3120, 375, Cell::Number, nullptr},
    {103, 3960, 3360, 375, Cell::Number, nullptr},
    {104, 3960, 3600, 375, Cell::Number, nullptr},
    {105, 3960, 3840, 375, Cell::Number, nullptr},
    {106, 4320, 1680, 375, Cell::Number, nullptr},
    {107, 4320, 1920, 375, Cell::Number, nullptr},
    {108, 4320, 2160, 375, Cell::Number, nullptr},
    {109, 4320, 2400, 375, Cell::Number, nullptr},
    {110, 4320, 2640, 375, Cell::Number, nullptr},
    {111, 4320, 2880, 375, Cell::Number, nullptr},
    {112, 4320, 3120, 375, Cell::Number, nullptr},
    {113, 4320, 3360, 375, Cell::Number, nullptr},
    {114, 4320, 3600, 375, Cell::Number, nullptr},
    {115, 4320, 3840, 375, Cell::Number, nullptr},
    {116, 1800, 1440, 735, Cell::SpeciesHead, "魚種"},
    {117, 2520, 1440, 375, Cell::CountHead, "計"},
    {118, 2880, 1440, 375, Cell::BestHead, "Best"},
    {119, 3240, 1440, 735, Cell::SpeciesHead, "魚種"},
    {120, 3960, 1440, 375, Cell::CountHead, "計"},
    {121, 4320, 1440, 375, Cell::BestHead, "Best"},
}};
// clang-format on

constexpr bool InLabelOrder() {
    // Runs at compile time: the row at index i must carry label i + 1. A row inserted, dropped or
    // swapped without renumbering stops the build instead of sending values to the wrong cells.
    for (std::size_t i = 0; i < SheetCells.size(); ++i)
        if (SheetCells[i].label != static_cast<int>(i) + 1) return false;
    return true;
}
static_assert(InLabelOrder(), "Cells(n) finds Label n at n - 1");

// Font holds a std::string, so these are const objects set up at program start and not constexpr
// like the table.
const forms::Font HeadingFont{.name = "ＭＳ Ｐゴシック", .size = 9, .bold = true};
const forms::Font BestHeadFont{.name = "ＭＳ Ｐゴシック", .size = 8.25};
// Rows lie 240 twips apart, so each cell overlaps the one below by 15 twips, one pixel at scale 1,
// and their borders fall on the same line. The columns do likewise: label 1 ends at 855 and label
// 2 starts at 840.
constexpr int CellHeight = 255;

LabelDesign CellDesign(const SheetCell& c) {
    // The null test has to come first, since a std::string cannot be made from nullptr. A value
    // cell gets its label name, such as "Label2", as a placeholder until Form_Load writes over it.
    LabelDesign d{.Left = c.left,
                  .Top = c.top,
                  .Width = c.width,
                  .Height = CellHeight,
                  .Caption = c.caption ? c.caption : "Label" + std::to_string(c.label),
                  .BorderStyle = BorderStyle::FixedSingle};
    switch (c.kind) {
    case Cell::Heading:
        d.Alignment = Alignment::Center;
        d.BackColor = Color::rgb(255, 255, 0);
        d.ForeColor = Color::rgb(0, 0, 255);
        d.Font = HeadingFont;
        break;
    case Cell::SpeciesHead:
    case Cell::CountHead:
    case Cell::BestHead:
        d.Alignment = Alignment::Center;
        d.BackColor = Color::rgb(128, 128, 0);
        d.ForeColor = Color::rgb(255, 255, 255);
        // CountHead matches neither test and so keeps the font LabelDesign starts with.
        if (c.kind == Cell::SpeciesHead) d.Font = HeadingFont;
        if (c.kind == Cell::BestHead) d.Font = BestHeadFont;
        break;
    case Cell::CaptionCentre:
        d.Alignment = Alignment::Center;
        break;
    // These kinds set nothing, so alignment, colours and font stay at LabelDesign's defaults. A
    // change to those defaults would show here first.
    case Cell::CaptionLeft:
    case Cell::SpeciesName:
        break;
    case Cell::Number:
        d.Alignment = Alignment::Right;
        d.BackColor = Color::rgb(255, 255, 255);
        break;
    case Cell::Name:
        d.BackColor = Color::rgb(255, 255, 255);
        break;
    }
    return d;
}

// The cells of species k: its name, count and largest size.
int SpeciesNameCell(int k) {
    // The sheet has two blocks of ten rows: species 0 to 9 go in the left one, 10 and up in the
    // right. Species 3 is label 59 and species 12 is label 88.
    return k < 10 ? 56 + k : 86 + (k - 10);
}
int SpeciesCountCell(int k) {
    // Species 18 lands on 104, which leaves 105, the last row of the right block, for the by-catch
    // count.
    return k < 10 ? 66 + k : 96 + (k - 10);
}
int SpeciesBestCell(int k) {
    // The same split again: species 9 is label 85, species 10 is label 106 and species 18 is label
    // 114.
    return k < 10 ? 76 + k : 106 + (k - 10);
}

} // namespace

Form3::Form3(Application& app, Game& g)
    : FormBase(app, "Form3",
               {.Kind = FormKind::TopLevel,
                .Caption = "釣果",
                .BorderStyle = FormBorder::FixedSingle,
                .ControlBox = false,
                .MinButton = false,
                .MaxButton = false,
                .ClientWidth = 4680,
                .ClientHeight = 4545}),
      g(g) {
    cells_.reserve(SheetCells.size());
    // Labels are added in table order, which is what lets Cells(n) find label n by position.
    // Sorting or skipping rows here would break every number used in Form_Load.
    for (const SheetCell& c : SheetCells)
        cells_.push_back(std::make_unique<forms::Label>(*this, "Label" + std::to_string(c.label),
                                                        CellDesign(c)));
    Command1.Click = [this] { Command1_Click(); };
}

// Writes every cell whose table caption is nullptr; one left out would show its placeholder name.
// A value cell added to the table therefore needs a line here too.
void Form3::Form_Load() {
    // Centres the form. Wrapping the difference in a Value makes the division fractional, and Int
    // then rounds it down: a difference of 7321 gives 3660.5 and then 3660, where whole() alone
    // would give 3661.
    Left = Int(Value(app().ScreenWidth() - ScaleWidth()) / 2).whole();
    Top = Int(Value(app().ScreenHeight() - ScaleHeight()) / 2).whole();

    const GameState& s = g.state;
    Cells(2).Caption = s.PlayerName;
    // Here & is Value's joining operator and not a bitwise one: a score of 1200 becomes "1200点".
    // An empty value would leave the unit standing alone.
    Cells(4).Caption = s.TotalScore & "点";
    Cells(6).Caption = s.Experience;
    // A running outing that beats the record shows as the record already.
    Cells(8).Caption = (s.HighScore < s.Score ? s.Score : s.HighScore) & "点";

    // Names and sizes alternate in label order, so rank 1 uses labels 28 and 29, and rank 5 uses
    // 36 and 37.
    for (int i = 1; i <= 5; ++i)
        Cells(26 + 2 * i).Caption = s.RankName(i);
    // After ResetPlayerRecord the sizes are 0, so an unused rank reads "0cm" beside a blank name.
    for (int i = 1; i <= 5; ++i)
        Cells(27 + 2 * i).Caption = s.RankSize(i) & "cm";

    // A species stays unnamed until one has been caught, while its count and best size are written
    // regardless. Both arms are wrapped in Value to give the conditional a single type.
    for (int k = 0; k <= 18; ++k)
        Cells(SpeciesNameCell(k)).Caption =
            s.SpeciesCount(k) > 0 ? Value(SpeciesList[static_cast<std::size_t>(k)]) : Value("");
    // The twentieth row is not a species: labels 95, 105 and 115 are where index 19 would fall,
    // and they hold the by-catch. Raising the loops' limit past 18 would collide with it.
    Cells(95).Caption = "外道";
    // Counts and best sizes go in without a unit, unlike the ranks above; these columns are only
    // 375 twips wide.
    for (int k = 0; k <= 18; ++k)
        Cells(SpeciesCountCell(k)).Caption = s.SpeciesCount(k);
    for (int k = 0; k <= 18; ++k)
        Cells(SpeciesBestCell(k)).Caption = s.SpeciesMaxSize(k);

    // Visits are looked up by spot name, not by position. The labels are not filled in ascending
    // order here, so match each one to its caption in the table: label 10 stands beside caption 9,
    // label 12 beside caption 11.
    Cells(10).Caption = s.SpotVisits(Value(Spot::Breakwater1)) & "回";
    Cells(14).Caption = s.SpotVisits(Value(Spot::Rocks1)) & "回";
    Cells(18).Caption = s.SpotVisits(Value(Spot::Offshore)) & "回";
    Cells(20).Caption = s.SpotVisits(Value(Spot::Feeding)) & "回";
    Cells(12).Caption = s.SpotVisits(Value(Spot::Breakwater2)) & "回";
    Cells(16).Caption = s.SpotVisits(Value(Spot::Rocks2)) & "回";

    // Each tally goes in the even label just after its odd caption label, so 40 belongs to caption
    // 39. The by-catch count, label 105, is the exception and sits in the species table.
    Cells(40).Caption = s.Hits & "回";
    Cells(42).Caption = s.EarlyStrikes & "回";
    Cells(44).Caption = s.MissedStrikes & "回";
    Cells(46).Caption = s.LostFish & "回";
    Cells(48).Caption = s.BaitStolen & "回";
    Cells(105).Caption = s.ByCatch;
    // Junk catches keep no sizes: their best is always nothing.
    Cells(115).Caption = "0";
    Cells(50).Caption = s.FishCaught & "回";
    Cells(52).Caption = s.FishKept & "回";
    Cells(54).Caption = s.FishReleased & "回";
}

// Hides the sheet without unloading it, unlike the buttons of Form1, which unload their box.
void Form3::Command1_Click() {
    g.Form3.Hide();
}

} // namespace horomoa

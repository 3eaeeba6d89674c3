#pragma once
// The cooler: the kept fish, five rows of name and length. When the outing
// is over its OK turns it into the score panel of the evaluation.
#include <array>

#include "forms/application.h"

namespace horomoa {

class Game;
using namespace forms;

inline const forms::Font CoolerFont{.name = "ＭＳ Ｐゴシック", .size = 9, .bold = true};

class Form2 : public FormBase {
  public:
    Form2(Application& app, Game& g);

    // One cell of the cooler's rows: the name on the left, the length on the right.
    static LabelDesign CoolerCell(int left, int top, int width, Alignment alignment) {
        return {.Left = left,
                .Top = top,
                .Width = width,
                .Height = 255,
                .Alignment = alignment,
                .BackColor = Color::rgb(255, 255, 255),
                .Font = CoolerFont,
                .BorderStyle = BorderStyle::FixedSingle};
    }
    static LabelDesign NameCell(int top) { return CoolerCell(120, top, 1455, Alignment::Left); }
    static LabelDesign SizeCell(int top) { return CoolerCell(1560, top, 975, Alignment::Right); }

    // The controls, topmost first. The score panel lies above the cooler's
    // OK and covers the whole window once it is in view.
    PictureBox Picture1{*this,
                        "Picture1",
                        {.Left = 0,
                         .Top = ParkedTop,
                         .Width = 2655,
                         .Height = 1935,
                         .BackColor = Color::rgb(255, 255, 0)}};
    Label Label11{*this,
                  "Label11",
                  {.Container = &Picture1,
                   .Left = 120,
                   .Top = 120,
                   .Width = 1095,
                   .Height = 495,
                   .Caption = "得 点",
                   .BackStyle = BackStyle::Transparent,
                   .ForeColor = Color::rgb(0, 0, 255),
                   .Font = {.name = "ＭＳ Ｐゴシック", .size = 20.25, .bold = true}}};
    // The outing's points.
    Label Label12{*this,
                  "Label12",
                  {.Container = &Picture1,
                   .Left = 120,
                   .Top = 480,
                   .Width = 2415,
                   .Height = 855,
                   .Caption = "点",
                   .Alignment = Alignment::Right,
                   .BackStyle = BackStyle::Transparent,
                   .ForeColor = Color::rgb(255, 0, 0),
                   .Font = {.name = "ＭＳ Ｐゴシック", .size = 36, .bold = true}}};
    // The panel's OK, exactly where the cooler's OK lies.
    CommandButton Command2{*this,
                           "Command2",
                           {.Container = &Picture1,
                            .Left = 1320,
                            .Top = 1440,
                            .Width = 1215,
                            .Height = 375,
                            .TabIndex = 1,
                            .Caption = "OK"}};
    // First in the tab order, so it has the focus when the cooler opens.
    CommandButton Command1{
        *this,
        "Command1",
        {.Left = 1320, .Top = 1440, .Width = 1215, .Height = 375, .TabIndex = 0, .Caption = "OK"}};
    Label Label1{*this, "Label1", NameCell(120)};
    Label Label2{*this, "Label2", NameCell(360)};
    Label Label3{*this, "Label3", NameCell(600)};
    Label Label4{*this, "Label4", NameCell(840)};
    Label Label5{*this, "Label5", NameCell(1080)};
    Label Label6{*this, "Label6", SizeCell(120)};
    Label Label7{*this, "Label7", SizeCell(360)};
    Label Label8{*this, "Label8", SizeCell(600)};
    Label Label9{*this, "Label9", SizeCell(840)};
    Label Label10{*this, "Label10", SizeCell(1080)};

    // Row i + 1 of the cooler shows slot i of the cooler lists.
    const std::array<Label*, 5> NameLabels = {&Label1, &Label2, &Label3, &Label4, &Label5};
    const std::array<Label*, 5> SizeLabels = {&Label6, &Label7, &Label8, &Label9, &Label10};

    void Form_Load() override;
    void Form_Activate() override;
    void Command1_Click();
    void Command2_Click();
    void PlayClickSound();

  private:
    void ShowScorePanel();
    void ShowSaveDialog();
    Game& g;
};

} // namespace horomoa

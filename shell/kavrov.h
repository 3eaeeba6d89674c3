/*
 * Lays out a picture and four captions as members of one form, each attached to it through *this,
 * with positions in twips. The captions share one font, and the form itself only has to place the
 * box when it loads.
 */
#pragma once
// The version box, in the top-left corner of the main window.
#include "forms/application.h"

namespace horomoa {

class Game;
using namespace forms;

// Being inline, it can be defined here and still be one object in each source file that includes
// the header.
inline const forms::Font VersionFont{.name = "ＭＳ Ｐゴシック", .size = 12, .bold = true};

class kavrov : public FormBase {
  public:
    kavrov(Application& app, Game& g);

    // Stretch fits the picture to the control: 495 twips are 33 pixels at 15 twips each.
    Image Image1{
        *this,
        "Image1",
        {.Left = 120, .Top = 120, .Width = 495, .Height = 495, .Picture = true, .Stretch = true}};
    // Starts at 600 while the picture ends at 120 + 495 = 615, so the transparent background keeps
    // the overlap from hiding the picture's edge.
    Label Label1{*this,
                 "Label1",
                 {.Left = 600,
                  .Top = 120,
                  .Width = 1575,
                  .Height = 375,
                  .Caption = "ホロモア２",
                  .Alignment = Alignment::Center,
                  .BackStyle = BackStyle::Transparent,
                  .Font = VersionFont}};
    Label Label2{*this,
                 "Label2",
                 {.Left = 2160,
                  .Top = 120,
                  .Width = 1935,
                  .Height = 375,
                  .Caption = "Version 1.1",
                  .Alignment = Alignment::Center,
                  .BackStyle = BackStyle::Transparent,
                  .ForeColor = Color::rgb(255, 0, 0),
                  .Font = VersionFont}};
    // The two notice lines.
    Label Label4{*this,
                 "Label4",
                 {.Left = 0,
                  .Top = 480,
                  .Width = 4695,
                  .Height = 375,
                  .Caption = "海釣りシミュレーションゲーム",
                  .Alignment = Alignment::Center,
                  .BackStyle = BackStyle::Transparent,
                  .ForeColor = Color::rgb(0, 0, 255),
                  .Font = VersionFont}};
    Label Label3{*this,
                 "Label3",
                 {.Left = 0,
                  .Top = 960,
                  .Width = 4695,
                  .Height = 375,
                  .Caption = "Linux 版  自由に遊んでください",
                  .Alignment = Alignment::Center,
                  .Font = VersionFont}};

    void Form_Load() override;

  private:
    Game& g;
};

} // namespace horomoa

#pragma once
// The catch display: the landed fish, its length, keep or release. It lies
// over the fishing screen until the fishing screen books the answer and
// unloads it; it never hides or unloads itself.
#include <array>

#include "forms/application.h"

namespace horomoa {

class Game;
using namespace forms;

inline const forms::Font CatchFont{.name = "System", .size = 13.5, .bold = true};

class KAVROTSUTTA : public FormBase {
  public:
    KAVROTSUTTA(Application& app, Game& g);

    // One species picture: all nineteen lie on top of each other, at most one in view.
    static PictureBoxDesign SpeciesPicture() {
        return {.Left = 120, .Top = 120, .Width = 3495, .Height = 4815, .Picture = true};
    }
    // The name and the length, on the chequer.
    static LabelDesign CatchLabel(int top, int height, const char* caption) {
        return {.Left = 3600,
                .Top = top,
                .Width = 1695,
                .Height = height,
                .Caption = caption,
                .Alignment = Alignment::Center,
                .BackStyle = BackStyle::Transparent,
                .Font = CatchFont};
    }

    PictureBox Picture1{*this, "Picture1", SpeciesPicture()};
    PictureBox Picture2{*this, "Picture2", SpeciesPicture()};
    PictureBox Picture3{*this, "Picture3", SpeciesPicture()};
    PictureBox Picture4{*this, "Picture4", SpeciesPicture()};
    PictureBox Picture5{*this, "Picture5", SpeciesPicture()};
    PictureBox Picture6{*this, "Picture6", SpeciesPicture()};
    PictureBox Picture7{*this, "Picture7", SpeciesPicture()};
    PictureBox Picture8{*this, "Picture8", SpeciesPicture()};
    PictureBox Picture9{*this, "Picture9", SpeciesPicture()};
    PictureBox Picture10{*this, "Picture10", SpeciesPicture()};
    PictureBox Picture11{*this, "Picture11", SpeciesPicture()};
    PictureBox Picture12{*this, "Picture12", SpeciesPicture()};
    PictureBox Picture13{*this, "Picture13", SpeciesPicture()};
    PictureBox Picture14{*this, "Picture14", SpeciesPicture()};
    PictureBox Picture15{*this, "Picture15", SpeciesPicture()};
    PictureBox Picture16{*this, "Picture16", SpeciesPicture()};
    PictureBox Picture17{*this, "Picture17", SpeciesPicture()};
    PictureBox Picture18{*this, "Picture18", SpeciesPicture()};
    PictureBox Picture19{*this, "Picture19", SpeciesPicture()};
    Label Label1{*this, "Label1", CatchLabel(120, 615, "Label1")}; // the name
    Label Label2{*this, "Label2", CatchLabel(720, 735, "Label2")}; // the length
    // Keep is first in the tab order, so Enter keeps.
    CommandButton Command1{*this,
                           "Command1",
                           {.Left = 3720,
                            .Top = 3480,
                            .Width = 1455,
                            .Height = 630,
                            .TabIndex = 0,
                            .Caption = "キープ"}};
    CommandButton Command2{*this,
                           "Command2",
                           {.Left = 3720,
                            .Top = 4200,
                            .Width = 1455,
                            .Height = 630,
                            .TabIndex = 1,
                            .Caption = "リリース"}};
    Timer Timer1{*this, "Timer1", {.Interval = 210}}; // ends the jingle's device once it is done

    // The picture of each species, in the order of SpeciesList; the pictures
    // were numbered in another order than the species.
    const std::array<PictureBox*, 19> SpeciesPictures = {
        &Picture8,  &Picture11, &Picture9,  &Picture4,  &Picture3,  &Picture5,  &Picture1,
        &Picture2,  &Picture10, &Picture6,  &Picture7,  &Picture12, &Picture13, &Picture14,
        &Picture15, &Picture16, &Picture17, &Picture18, &Picture19,
    };

    void Form_Load() override;
    void Timer1_Timer();
    void Command1_Click();
    void Command2_Click();
    void PlayClickSound();
    void PlayReleaseSound();

  private:
    void Answer(int state, Var& counter);
    Game& g;
};

} // namespace horomoa

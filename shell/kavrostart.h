#pragma once
// The splash: the title picture, centred on the screen for four seconds.
#include "forms/application.h"

namespace horomoa {

class Game;
using namespace forms;

class kavrostart : public FormBase {
  public:
    kavrostart(Application& app, Game& g);

    // A frame along the edges of the form.
    Shape Shape1{*this,
                 "Shape1",
                 {.Left = 0,
                  .Top = 0,
                  .Width = 4695,
                  .Height = 2055,
                  .BorderColor = Color::rgb(0, 0, 192),
                  .BorderWidth = 3}};
    Timer Timer1{*this, "Timer1", {.Interval = 4000}};

    void Form_Load() override;
    void Timer1_Timer();

  private:
    Game& g;
};

} // namespace horomoa

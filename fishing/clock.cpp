// The outing clock.
#include "fishing/kavro.h"

#include "shell/game.h"

namespace horomoa {

void kavro::Timer3_Timer() {
    s.ClockTicks = s.ClockTicks + 1;
    BiteWait = BiteWait - 1;
    Text1.Text = s.TimeLimit - s.ClockTicks;
    if (s.ClockTicks < s.TimeLimit) return;

    // Time is up, whatever the score: the clock stops at 0 and the rod is still.
    g.Form2.Hide(); // a cooler open at this moment; it comes back below for the evaluation
    Timer3.Interval = 0;
    Timer5.Interval = 0;
    s.ShakePhase = 0;
    // An outing that has had its evaluation, or has nothing left to show, gets no cooler.
    if (s.Score > 0 && s.TackleAway != 1) ShowCooler();
}

} // namespace horomoa

// The cast cycle's timers stop themselves in their last tick and are started
// again by the next cast: the runtime must let such a timer tick again.
#include <gtest/gtest.h>

#include "fixture_forms.h"
#include "harness.h"

namespace {

TEST(CastTimers, ATimerThatStoppedItselfTicksAgainOnceRestarted) {
    Harness<fixture::Program> h;
    fixture::Program& p = h.program;
    std::vector<long long> ticks;
    h.script.loadText("menu FILEMENU OPENCHILD\n");
    h.host.push([&] {
        fixture::Child& c = *p.ChildForm;
        c.Timer1.OnTimer = [&] {
            ticks.push_back(h.host.now());
            c.Timer1.Interval = 0;
        };
        c.Timer1.Interval = 100;
    });
    h.script.loadText("advance 500\n");
    h.host.push([&] { p.ChildForm->Timer1.Interval = 300; });
    h.script.loadText("advance 1000\n");
    // Unloading the form from inside the tick leaves nothing behind to fire.
    h.host.push([&] {
        fixture::Child& c = *p.ChildForm;
        c.Timer1.OnTimer = [&] {
            ticks.push_back(-h.host.now());
            p.ChildForm.Unload();
        };
        c.Timer1.Interval = 50;
    });
    h.script.loadText("advance 500\nexpect unloaded Child\n");
    EXPECT_EQ(h.run(p.ParentForm, ""), "1 passed, 0 failed\n");
    EXPECT_EQ(ticks, (std::vector<long long>{100, 800, -1550}));
}

} // namespace

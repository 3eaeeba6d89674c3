// A modal form hidden by a timer inside its own loop and shown modally again
// from there (the time-up does this to the cooler): the new Show runs its own
// loop, and the earlier one ends as soon as it looks again.
#include <gtest/gtest.h>

#include "fixture_forms.h"
#include "harness.h"

using fixture::Program;

namespace {

struct Reshow {
    Harness<Program> h;
    Program& p = h.program;
    // What the timer does once the dialog is up, after hiding it.
    enum class Then { ShowAgain, ShowAgainThenUnload, Nothing };

    // The dialog opens from the menu; 500 ms later the child's timer hides it
    // and carries on as told.
    void arm(Then then) {
        h.script.loadText("menu FILEMENU OPENCHILD\n");
        h.host.push([this, then] {
            fixture::Child& c = *p.ChildForm;
            c.Timer1.OnTimer = [this, then, &c] {
                c.Timer1.Interval = 0;
                p.DialogForm.Hide();
                if (then == Then::Nothing) return;
                p.DialogForm.ShowModal();
                p.log.push_back("inner returned");
                if (then == Then::ShowAgainThenUnload) p.DialogForm.Unload();
            };
            c.Timer1.Interval = 500;
        });
        h.script.loadText("menu FILEMENU SUB ASK\n");
    }
    std::vector<std::string> returns() const {
        std::vector<std::string> out;
        for (const std::string& e : p.log)
            if (e.find("returned") != std::string::npos || e == "Dialog Activate") out.push_back(e);
        return out;
    }
};

TEST(ModalReshow, BothShowsReturnOnOneCloseInnerFirst) {
    Reshow t;
    t.arm(Reshow::Then::ShowAgain);
    t.h.script.loadText("advance 500\n"
                        "expect modal Dialog\n"
                        "expect visible Dialog\n"
                        "click Child.Command1\n" // still behind the dialog
                        "click Dialog.Command1\n"
                        "expect loaded Dialog\n"
                        "click Child.Command1\n"
                        "expect Child.Clicks = 1\n");
    t.h.script.run(t.p.ParentForm);
    EXPECT_EQ(t.h.script.failed(), 1) << t.h.out.str();
    EXPECT_NE(
        t.h.out.str().find("FAIL line 4: click Child.Command1 / Child.Command1: form Child is "
                           "behind a modal window"),
        std::string::npos)
        << t.h.out.str();
    // The re-shown dialog was activated afresh.
    EXPECT_EQ(t.returns(), (std::vector<std::string>{"Dialog Activate", "Dialog Activate",
                                                     "inner returned", "dialog returned"}));
}

// The dialog unloaded after the inner Show (as the cooler's callers do), or
// hidden and left so: either way the outer Show returns with no more input.
TEST(ModalReshow, TheOuterShowReturnsOnceTheDialogIsGoneOrHidden) {
    struct Case {
        Reshow::Then then;
        const char* script;
        std::vector<std::string> returns;
    };
    const Case cases[] = {
        {Reshow::Then::ShowAgainThenUnload,
         "advance 500\nclick Dialog.Command1\nexpect unloaded Dialog\nexpect front Child\n",
         {"Dialog Activate", "Dialog Activate", "inner returned", "dialog returned"}},
        {Reshow::Then::Nothing,
         "advance 500\nexpect loaded Dialog\nclick Child.Command1\nexpect Child.Clicks = 1\n",
         {"Dialog Activate", "dialog returned"}},
    };
    for (const Case& c : cases) {
        Reshow t;
        t.arm(c.then);
        t.h.script.loadText(c.script);
        t.h.script.run(t.p.ParentForm);
        EXPECT_EQ(t.h.script.failed(), 0) << t.h.out.str();
        EXPECT_EQ(t.returns(), c.returns);
        EXPECT_EQ(t.h.app.modalForm(), nullptr);
    }
}

TEST(ModalReshow, AVisibleModalFormIsStillRefusedAfterAReshow) {
    Reshow t;
    t.arm(Reshow::Then::ShowAgain);
    t.h.script.loadText("advance 500\n");
    t.h.host.push([&] { EXPECT_THROW(t.p.DialogForm.ShowModal(), std::logic_error); });
    t.h.script.loadText("click Dialog.Command1\n");
    t.h.script.run(t.p.ParentForm);
    EXPECT_EQ(t.h.script.failed(), 0) << t.h.out.str();
    EXPECT_EQ(t.returns().back(), "dialog returned");
}

} // namespace

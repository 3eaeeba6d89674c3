// Every form's background picture is as large as the form's inner area: a
// larger one is cut at the right and bottom, a smaller one leaves a strip.
#include <gtest/gtest.h>

#include "forms/headless/headless_host.h"
#include "shell/game.h"

namespace {

using namespace forms;

TEST(FormBackgrounds, EachIsAsLargeAsItsFormsInnerArea) {
    HeadlessHost host;
    Application app{host};
    app.setProgramFolder(HOROMOA2_BIN_DIR);
    horomoa::Game game(app);
    int checked = 0;
    for (FormSlot* slot : std::vector<FormSlot*>(app.slots())) {
        SCOPED_TRACE(slot->name());
        slot->Load();
        FormBase* f = slot->instance();
        ASSERT_NE(f, nullptr);
        if (f->Picture.empty()) continue;
        EXPECT_EQ(f->Picture.width() * TwipsPerPixel, f->ScaleWidth());
        EXPECT_EQ(f->Picture.height() * TwipsPerPixel, f->ScaleHeight());
        ++checked;
    }
    // The splash and the fishing screen at least carry one.
    EXPECT_GE(checked, 2);
}

} // namespace

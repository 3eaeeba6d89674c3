// The log's copy on the desktop: it lands on SDL's clipboard, and a clipboard
// that cannot be set is passed over without a word.
#include <gtest/gtest.h>

#ifdef HOROMOA2_HAVE_DESKTOP

#include <SDL.h>

#include <string>

#include "desktop/sdl_host.h"
#include "dummy_video.h"

namespace {

const std::string Log = "\r\n●ログ開始･･･2027/01/05 7:03:09\r\n\r\n釣り仲間「不調だ！」";

TEST(SheetClipboard, TheCopyIsTheLogTextCrLfIncluded) {
    DummyVideo video;
    desktop::SdlHost host{desktop::SdlHost::Options{.scale = 1}};
    forms::Application app{host};
    host.attach(app);
    app.ClipboardSetText(Log);
    char* got = SDL_GetClipboardText();
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(std::string(got), Log);
    SDL_free(got);
}

TEST(SheetClipboard, AClipboardThatCannotBeSetNeverReachesTheGame) {
    DummyVideo video;
    desktop::SdlHost host{desktop::SdlHost::Options{.scale = 1}};
    forms::Application app{host};
    host.attach(app);
    // Without its video subsystem SDL refuses every clipboard request.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ASSERT_NE(SDL_SetClipboardText("probe"), 0);
    EXPECT_NO_THROW(app.ClipboardSetText(Log));
    EXPECT_EQ(app.messageBox(), nullptr);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
}

} // namespace

#endif

// The lists as the desktop draws them: edge, ground, highlighted selection,
// scroll bar, indented folders and the open drive list; and the rows drawn
// where the runtime hits them, so that a point picks the same item on the
// desktop and headless.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "desktop/display_list.h"
#include "desktop/list_view.h"
#include "desktop/scene.h"
#include "desktop/snapshot.h"
#include "forms/headless/headless_host.h"
#include "forms/lists.h"
#include "forms/places.h"

namespace {

using namespace forms;
using desktop::Rgb;
using desktop::rgb;
namespace fs = std::filesystem;

constexpr int px(int n) {
    return n * TwipsPerPixel;
}

constexpr Rgb white = rgb(255, 255, 255), highlight = rgb(0, 0, 128), grey = rgb(128, 128, 128),
              face = rgb(192, 192, 192), yellow = rgb(255, 255, 0);

// Lists on a yellow frameless form at the screen's top-left.
class ListBoard : public FormBase {
  public:
    explicit ListBoard(Application& app)
        : FormBase(app, "ListBoard",
                   {.Caption = "Lists",
                    .BorderStyle = FormBorder::None,
                    .ClientWidth = px(400),
                    .ClientHeight = px(300),
                    .BackColor = Color::rgb(255, 255, 0)}) {}
    FileListBox Files{*this,
                      "Files",
                      {.Left = px(10),
                       .Top = px(10),
                       .Width = px(150),
                       .Height = px(80),
                       .BackColor = Color::rgb(255, 255, 255),
                       .ForeColor = Color::rgb(0, 0, 0),
                       .Font = {.size = 11.25, .bold = true},
                       .Pattern = "*.KX3"}};
    DirListBox Dirs{*this,
                    "Dirs",
                    {.Left = px(180),
                     .Top = px(10),
                     .Width = px(200),
                     .Height = px(150),
                     .BackColor = Color::rgb(255, 255, 255),
                     .ForeColor = Color::rgb(0, 0, 0),
                     .Font = {.size = 9.75, .bold = true}}};
    DriveListBox Drives{*this,
                        "Drives",
                        {.Left = px(10),
                         .Top = px(110),
                         .Width = px(150),
                         .Height = px(21),
                         .BackColor = Color::rgb(255, 255, 255),
                         .ForeColor = Color::rgb(0, 0, 0),
                         .Font = {.size = 9.75, .bold = true}}};
};

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Rgb at(SDL_Surface* s, int x, int y) {
    auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    return row[x] & 0xFFFFFF;
}

std::string hex(Rgb c) {
    char b[16];
    std::snprintf(b, sizeof b, "#%06X", c);
    return b;
}

struct ListScreen : ::testing::Test {
    std::string players;
    HeadlessHost host;
    Application app{host};
    FormRef<ListBoard> board{app, "ListBoard"};

    ListScreen() {
        players = forms::makeTemporaryFolder("lists-draw-");
        for (int i = 0; i < 12; ++i)
            std::ofstream(players + "/P" + std::to_string(10 + i) + ".KX3") << "x";
        for (const char* d : {"alpha", "beta", "gamma"})
            fs::create_directory(players + "/" + d);
        host.playerFolder = players;
        host.media.push_back({"USB", players + "/alpha"});
        board.Show();
        // No focus rectangle over the rows these tests look at.
        app.setFocus(nullptr);
    }
    ~ListScreen() override {
        std::error_code ec;
        fs::remove_all(players, ec);
    }
    Surface draw(int scale) {
        int w = 420 * scale, h = 320 * scale;
        Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888));
        desktop::Fonts fonts;
        desktop::DisplayList list;
        desktop::Painter p(list, fonts, scale);
        p.setClip({0, 0, w, h});
        desktop::paintWindow(p, app, *board, {0, 0}, {});
        desktop::rasterize(list, s.get(), {0, 0, w, h}, fonts);
        return s;
    }
};

TEST_F(ListScreen, FileListLooksLikeAList) {
    board->Files.ListIndex = 1;
    Surface s = draw(1);
    FileListBox& f = board->Files;
    int rh = f.rowHeight() / TwipsPerPixel; // 16 at 11.25 points
    EXPECT_EQ(rh, 16);
    EXPECT_EQ(hex(at(s.get(), 10, 10)), hex(grey)) << "sunken outer edge";
    EXPECT_EQ(hex(at(s.get(), 12, 12 + rh / 2)), hex(white)) << "first row, unselected";
    EXPECT_EQ(hex(at(s.get(), 12, 12 + rh + rh / 2)), hex(highlight)) << "second row, selected";
    EXPECT_EQ(hex(at(s.get(), 12, 12 + 2 * rh)), hex(white)) << "third row, unselected";
    // Twelve files in rows of 16 pixels do not fit 76: a scroll bar with its arrows.
    EXPECT_EQ(hex(at(s.get(), 150, 50)), hex(rgb(223, 223, 223))) << "scroll track";
    EXPECT_EQ(hex(at(s.get(), 150, 16)), hex(face)) << "up arrow";
    EXPECT_EQ(hex(at(s.get(), 10 + 75, 95)), hex(yellow)) << "below the list";
}

TEST_F(ListScreen, FoldersAreIndentedUnderTheirParents) {
    Surface s = draw(1);
    DirListBox& d = board->Dirs;
    // Each row's folder sign starts one indent further than its parent's.
    int rh = d.rowHeight() / TwipsPerPixel;
    auto signAt = [&](int row) {
        int y = 12 + (row - d.topRow()) * rh + rh / 2;
        for (int x = 182; x < 378; ++x)
            if (at(s.get(), x, y) == rgb(255, 255, 128) || at(s.get(), x, y) == rgb(255, 255, 192))
                return x;
        return -1;
    };
    int open = d.rowOfIndex(-1), sub = d.rowOfIndex(0);
    ASSERT_GE(d.topRow(), 0);
    ASSERT_LT(sub, d.topRow() + d.visibleRows());
    EXPECT_EQ(signAt(sub) - signAt(open), ListMetrics::indent / TwipsPerPixel);
}

TEST_F(ListScreen, TheDriveListDropsDownOverTheForm) {
    DriveListBox& dr = board->Drives;
    Surface closed = draw(1);
    EXPECT_EQ(hex(at(closed.get(), 60, 140)), hex(yellow));
    dr.dropDown();
    Surface open = draw(1);
    int rh = dr.rowHeight() / TwipsPerPixel;
    // Three places below the box: the chosen one highlighted, the others white.
    EXPECT_EQ(hex(at(open.get(), 12, 110 + 21 + 1 + rh / 2)), hex(highlight));
    EXPECT_EQ(hex(at(open.get(), 12, 110 + 21 + 1 + rh + rh / 2)), hex(white));
    EXPECT_EQ(hex(at(open.get(), 10, 110 + 21 + 1 + rh)), hex(rgb(0, 0, 0))) << "its frame";
    // The mouse marks the row it is over; a press on a row chooses it and closes the list.
    Point over = dr.rowPoint(2);
    EXPECT_TRUE(app.mouseMove(*board, {dr.Left + over.x, dr.Top + over.y}));
    EXPECT_EQ(dr.hotRow(), 2);
    Point row = dr.rowPoint(1);
    app.mouseDown(*board, {dr.Left + row.x, dr.Top + row.y}, 1);
    app.mouseUp(*board, {dr.Left + row.x, dr.Top + row.y}, 1);
    EXPECT_FALSE(dr.dropped());
    EXPECT_EQ(dr.ListIndex, 1);
}

// Wherever a row is drawn highlighted, the runtime hits that row: one test per
// scale and list, pixel row by pixel row.
TEST_F(ListScreen, EveryPixelOfARowHitsThatRowInBothHosts) {
    for (int scale : {1, 2, 3}) {
        for (ListBase* list :
             {static_cast<ListBase*>(&board->Files), static_cast<ListBase*>(&board->Dirs)}) {
            list->scrollTo(2);
            int row = list->topRow() + 1;
            if (list == &board->Files)
                board->Files.ListIndex = row;
            else
                board->Dirs.ListIndex = row + board->Dirs.firstIndex();
            Surface s = draw(scale);
            // Just left of the text, where the highlight starts.
            bool dir = list == &board->Dirs;
            int x = desktop::toPx(list->Left + list->rowPoint(row).x, scale) +
                    (dir ? 14 * scale : -scale);
            for (int y = desktop::toPx(list->Top + ListMetrics::border, scale);
                 y < desktop::toPx(list->Top + list->Height - ListMetrics::border, scale); ++y) {
                int hit = list->rowAt({desktop::toTwips(x, scale) - list->Left,
                                       desktop::toTwips(y, scale) - list->Top});
                bool marked = at(s.get(), x, y) == highlight;
                EXPECT_EQ(marked, hit == row) << list->Name << " scale " << scale << " y " << y;
            }
        }
    }
}

} // namespace

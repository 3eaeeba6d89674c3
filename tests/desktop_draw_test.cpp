// The desktop's drawing, checked pixel by pixel on offscreen surfaces: small
// fixture forms with one case of each thing that must look right.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>

#include "desktop/display_list.h"
#include "desktop/scene.h"
#include "desktop/snapshot.h"
#include "forms/headless/headless_host.h"

namespace {

using namespace forms;
using desktop::Rgb;
using desktop::rgb;

// Pixels of scale 1 in twips.
constexpr int px(int n) {
    return n * TwipsPerPixel;
}

// Every pixel gets the colour c, so a probe anywhere on the picture gives the same answer. The
// bitmap is handed over as a shared pointer.
Picture solid(int w, int h, Rgb c) {
    auto b = std::make_shared<Bitmap>();
    b->width = w;
    b->height = h;
    b->pixels.assign(static_cast<std::size_t>(w * h), c);
    return Picture(b, "test");
}

// A picture whose top-left pixel differs from the rest, to see where it starts.
Picture marked(int w, int h, Rgb rest, Rgb corner) {
    // Pixels are stored row by row from the top, so index 0 is the top-left one. Both w and h must
    // be at least 1, or there is no pixel to mark.
    auto b = std::make_shared<Bitmap>();
    b->width = w;
    b->height = h;
    b->pixels.assign(static_cast<std::size_t>(w * h), rest);
    b->pixels[0] = corner;
    return Picture(b, "test");
}

// Yellow is the form's own ground, so finding it at a point means that no control painted there.
// Magenta is kept for controls that must stay out of sight; giving it to a visible control would
// break the search for stray pixels.
constexpr Rgb yellow = rgb(255, 255, 0), magenta = rgb(255, 0, 255);

// One form with a case of every control kind, on a yellow ground at the
// screen's top-left, without a frame (so form pixels are screen pixels).
class Board : public FormBase {
  public:
    // The controls below are members with their own initialisers, so they all exist by the time
    // this body runs and can be given their pictures here. Box gets a 100 × 100 picture for a 60 ×
    // 60 box, so that clipping at the right and bottom can be seen.
    explicit Board(Application& app)
        : FormBase(app, "Board",
                   {.Caption = "Board",
                    .BorderStyle = FormBorder::None,
                    .ClientWidth = px(400),
                    .ClientHeight = px(300),
                    .BackColor = Color::rgb(255, 255, 0)}) {
        Under.Picture = solid(1, 1, rgb(0, 255, 0));
        Box.Picture = marked(100, 100, rgb(10, 20, 30), rgb(1, 2, 3));
        Parked.Picture = solid(4, 4, magenta);
        Stretched.Picture = marked(2, 2, rgb(0, 0, 200), rgb(200, 0, 0));
        Natural.Picture = marked(2, 2, rgb(0, 0, 200), rgb(200, 0, 0));
        // The pressed look is set directly on the control, so the drawing can be checked without
        // any mouse input.
        Pressed.pressed = true;
    }
    // Listed first, yet the picture box lies above it: windowed controls lie
    // above lightweight ones.
    Image Under{
        *this,
        "Under",
        {.Left = px(10), .Top = px(10), .Width = px(60), .Height = px(60), .Stretch = true}};
    // Overlaps Under in the square from 40 to 69 both ways. The point (50, 50) lies in both
    // controls and must be blue, while (20, 20) belongs to Under alone and must be green.
    PictureBox Over{*this,
                    "Over",
                    {.Left = px(40),
                     .Top = px(40),
                     .Width = px(60),
                     .Height = px(60),
                     .BorderStyle = BorderStyle::None,
                     .BackColor = Color::rgb(0, 0, 255)}};
    // Left and Width lie well within the form, so it is Top alone that keeps this box out of view.
    // A later test changes just Top to bring it in.
    PictureBox Parked{*this,
                      "Parked",
                      {.Left = px(300),
                       .Top = ParkedTop,
                       .Width = px(60),
                       .Height = px(60),
                       .BackColor = Color::rgb(255, 0, 255)}};
    // Its position is relative to Parked, so at 0, 0 it would seem to be in view if the
    // container's own place were ignored. The magenta ground would then give it away.
    Label InParked{*this,
                   "InParked",
                   {.Container = &Parked,
                    .Left = 0,
                    .Top = 0,
                    .Width = px(60),
                    .Height = px(20),
                    .Caption = "",
                    .BackColor = Color::rgb(255, 0, 255)}};
    // The one-pixel border takes column 120 and row 10, so the picture starts at (121, 11). The
    // cyan ground should be hidden completely, as the picture is larger than the box.
    PictureBox Box{*this,
                   "Box",
                   {.Left = px(120),
                    .Top = px(10),
                    .Width = px(60),
                    .Height = px(60),
                    .BackColor = Color::rgb(0, 255, 255)}};
    // Placed from the inside of the box's border, so it starts at screen point (121, 11). Its
    // width of 58 is the box's 60 less one border pixel on either side.
    Label OnPicture{*this,
                    "OnPicture",
                    {.Container = &Box,
                     .Left = 0,
                     .Top = 0,
                     .Width = px(58),
                     .Height = px(20),
                     .Caption = "ラベル",
                     .BackStyle = BackStyle::Transparent,
                     .ForeColor = Color::rgb(255, 255, 255),
                     .Font = {.size = 12, .bold = true}}};
    // No BackStyle is given: the test expects a label to fill its ground by default. The probe at
    // (258, 28) sits near the bottom-right corner, away from the text.
    Label Opaque{*this,
                 "Opaque",
                 {.Left = px(200),
                  .Top = px(10),
                  .Width = px(60),
                  .Height = px(20),
                  .Caption = "abc",
                  .BackColor = Color::rgb(255, 128, 0)}};
    // A width of 2 is centred on the given coordinate: with Y at 120 the line covers rows 119 and
    // 120, and row 121 is ground again.
    Line Thick{*this,
               "Thick",
               {.X1 = px(10),
                .Y1 = px(120),
                .X2 = px(100),
                .Y2 = px(120),
                .BorderColor = Color::rgb(255, 0, 0),
                .BorderWidth = 2}};
    Line Thin{*this,
              "Thin",
              {.X1 = px(10),
               .Y1 = px(130),
               .X2 = px(100),
               .Y2 = px(130),
               .BorderColor = Color::rgb(0, 128, 0)}};
    // Both ends have to be parked. With one end in view the line would slant across the form.
    Line ParkedLine{*this,
                    "ParkedLine",
                    {.X1 = px(10),
                     .Y1 = ParkedTop,
                     .X2 = px(100),
                     .Y2 = ParkedTop,
                     .BorderColor = Color::rgb(255, 0, 255)}};
    CommandButton Pressed{
        *this,
        "Pressed",
        {.Left = px(10), .Top = px(150), .Width = px(75), .Height = px(23), .Caption = "押す"}};
    CommandButton Released{
        *this,
        "Released",
        {.Left = px(100), .Top = px(150), .Width = px(75), .Height = px(23), .Caption = "&OK"}};
    // Border and fill share one colour, so the whole square is uniform. Hollow, next to it, keeps
    // the defaults and must show a black border around the form's yellow.
    Shape Filled{*this,
                 "Filled",
                 {.Left = px(200),
                  .Top = px(150),
                  .Width = px(40),
                  .Height = px(40),
                  .BackStyle = BackStyle::Opaque,
                  .BackColor = Color::rgb(0, 0, 128),
                  .BorderColor = Color::rgb(0, 0, 128)}};
    Shape Hollow{
        *this, "Hollow", {.Left = px(250), .Top = px(150), .Width = px(40), .Height = px(40)}};
    // The centre (320, 170) must be filled, but (301, 151), just inside the bounding square's
    // corner, lies outside the curve and stays yellow.
    Shape Oval{*this,
               "Oval",
               {.Left = px(300),
                .Top = px(150),
                .Width = px(40),
                .Height = px(40),
                .Shape = ShapeKind::Oval,
                .BackStyle = BackStyle::Opaque,
                .BackColor = Color::rgb(128, 0, 128),
                .BorderColor = Color::rgb(128, 0, 128)}};
    // Lies within the form's visible area and is opaque, so nothing but Visible = false keeps its
    // magenta from the screen.
    Shape Hidden{*this,
                 "Hidden",
                 {.Left = px(350),
                  .Top = px(150),
                  .Width = px(40),
                  .Height = px(40),
                  .Visible = false,
                  .BackStyle = BackStyle::Opaque,
                  .BackColor = Color::rgb(255, 0, 255)}};
    // The 2 × 2 picture fills 40 × 40 pixels, so a source pixel becomes a 20 × 20 block: (15, 205)
    // falls in the red top-left block and (45, 235) in the blue bottom-right one.
    Image Stretched{
        *this,
        "Stretched",
        {.Left = px(10), .Top = px(200), .Width = px(40), .Height = px(40), .Stretch = true}};
    // Without Stretch the picture keeps its 2 × 2 size, whatever Width and Height say: it covers
    // columns 60 and 61, and (63, 201) already shows the form.
    Image Natural{
        *this, "Natural", {.Left = px(60), .Top = px(200), .Width = px(40), .Height = px(40)}};
    TextBox Text1{
        *this,
        "Text1",
        {.Left = px(120), .Top = px(200), .Width = px(100), .Height = px(20), .Text = "abc"}};
    TextBox Flat1{*this,
                  "Flat1",
                  {.Left = px(240),
                   .Top = px(200),
                   .Width = px(100),
                   .Height = px(20),
                   .Text = "",
                   .BackColor = Color::rgb(0, 0, 200),
                   .ForeColor = Color::rgb(255, 255, 255),
                   .Appearance = Appearance::Flat}};
};

// Lets unique_ptr release surfaces through SDL, which allocated them; the default delete would be
// wrong for them. An empty pointer never reaches the deleter.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// This format holds a pixel in 32 bits as 0x00RRGGBB, the layout that at() reads and compares with
// an Rgb value. Other surfaces must be converted to it first.
Surface newSurface(int w, int h) {
    return Surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888));
}

// The pitch is the length of a row in bytes and may include padding, so the row is found with byte
// arithmetic before the cast to 32-bit pixels. The mask drops the unused top byte, whose content
// says nothing about the colour. The point must lie on the surface.
Rgb at(SDL_Surface* s, int x, int y) {
    auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    return row[x] & 0xFFFFFF;
}

// Right and bottom edges are exclusive, and an empty rectangle gives false. The rectangle must lie
// wholly on the surface, as at() does not check its coordinates.
bool anyPixel(SDL_Surface* s, desktop::PxRect r, Rgb c) {
    for (int y = r.y; y < r.bottom(); ++y)
        for (int x = r.x; x < r.right(); ++x)
            if (at(s, x, y) == c) return true;
    return false;
}

// Colours are compared as text so that a failed check prints #FF8000, say, and not a decimal
// number. Seven characters and the terminator fit well within the buffer.
std::string hex(Rgb c) {
    char b[16];
    std::snprintf(b, sizeof b, "#%06X", c);
    return b;
}

// The order of the members matters: the application refers to the host and the form to the
// application, so they are built in that order and destroyed in reverse. The screen is 20 pixels
// larger than the form both ways.
struct BoardScreen : ::testing::Test {
    HeadlessHost host;
    Application app{host};
    FormRef<Board> board{app, "Board"};
    Surface screen = newSurface(420, 320);

    // The screen is drawn once before the test body. A test that changes a control must draw again
    // before it looks at pixels.
    void SetUp() override {
        board.Show();
        desktop::renderScreen(app, screen.get());
    }
    Rgb pixel(int x, int y) const { return at(screen.get(), x, y); }
};

struct PixelCase {
    const char* what;
    int x, y;
    Rgb expected;
};

TEST_F(BoardScreen, PixelsAtChosenPoints) {
    // Points are picked next to edges where possible, so that a drawing one pixel off shows up.
    // Box, for instance, spans columns 120 to 179: 120 is border, 121 the picture's first column
    // and 181 ground again.
    const PixelCase cases[] = {
        {"form ground", 395, 295, yellow},
        {"image where nothing covers it", 20, 20, rgb(0, 255, 0)},
        {"picture box above the image listed before it", 50, 50, rgb(0, 0, 255)},
        {"picture box border", 120, 10, rgb(0, 0, 0)},
        {"picture starts inside the border", 121, 11, rgb(1, 2, 3)},
        {"picture unscaled beyond its corner", 122, 12, rgb(10, 20, 30)},
        {"transparent label shows the picture", 176, 26, rgb(10, 20, 30)},
        {"picture clipped to its box", 181, 30, yellow},
        {"picture clipped below its box", 150, 71, yellow},
        {"opaque label ground", 258, 28, rgb(255, 128, 0)},
        {"thick line, upper row", 50, 119, rgb(255, 0, 0)},
        {"thick line, lower row", 50, 120, rgb(255, 0, 0)},
        {"thick line is two rows", 50, 121, yellow},
        {"thin line", 50, 130, rgb(0, 128, 0)},
        {"thin line is one row", 50, 131, yellow},
        {"pressed button: dark outer edge", 10, 150, rgb(0, 0, 0)},
        {"pressed button: grey inner edge", 11, 151, rgb(128, 128, 128)},
        {"released button: light outer edge", 100, 150, rgb(255, 255, 255)},
        {"released button: dark bottom-right", 174, 172, rgb(0, 0, 0)},
        {"released button: face", 104, 154, rgb(192, 192, 192)},
        {"opaque shape filled in its back colour", 220, 170, rgb(0, 0, 128)},
        {"transparent shape shows the ground", 270, 170, yellow},
        {"transparent shape keeps its border", 250, 170, rgb(0, 0, 0)},
        {"oval filled at its centre", 320, 170, rgb(128, 0, 128)},
        {"oval leaves its corner", 301, 151, yellow},
        {"stretched image: top-left quarter", 5 + 10, 5 + 200, rgb(200, 0, 0)},
        {"stretched image: bottom-right quarter", 45, 235, rgb(0, 0, 200)},
        {"unstretched image at its own size", 60, 200, rgb(200, 0, 0)},
        {"unstretched image, second pixel", 61, 201, rgb(0, 0, 200)},
        {"unstretched image ends with its picture", 63, 201, yellow},
        {"3D text box: sunken outer edge", 120, 200, rgb(128, 128, 128)},
        {"3D text box: window ground", 215, 215, rgb(255, 255, 255)},
        {"flat text box: single dark border", 240, 210, rgb(0, 0, 0)},
        {"flat text box: its own ground", 335, 215, rgb(0, 0, 200)},
    };
    // EXPECT, not ASSERT, so one wrong pixel does not hide the results of the cases after it.
    for (const PixelCase& c : cases)
        EXPECT_EQ(hex(pixel(c.x, c.y)), hex(c.expected)) << c.what << " at " << c.x << "," << c.y;
}

TEST_F(BoardScreen, ParkedAndHiddenControlsLeaveNoTrace) {
    // The parked picture box, the label inside it, the parked line and the
    // hidden shape are all magenta; none of it may show.
    EXPECT_FALSE(anyPixel(screen.get(), {0, 0, 420, 320}, magenta));
}

TEST_F(BoardScreen, TransparentLabelDrawsItsTextOverThePicture) {
    // Neither the box nor its picture contains white, so a white pixel in this area can come from
    // the label's text alone.
    EXPECT_TRUE(anyPixel(screen.get(), {121, 11, 40, 18}, rgb(255, 255, 255)));
}

TEST_F(BoardScreen, MovingAControlIntoViewShowsIt) {
    // The box now covers rows 240 to 299. This also backs up the test before it: the parked
    // controls do paint magenta once they are in view.
    board->Parked.Top = px(240);
    desktop::renderScreen(app, screen.get());
    EXPECT_EQ(hex(pixel(330, 280)), hex(magenta));
}

// --- Scale --------------------------------------------------------------------------------

TEST(DesktopScale, PicturesGrowByWholePixelsAndFramesStayAligned) {
    // Goes through the painter, the display list and the rasteriser directly, because the scale is
    // passed to the painter. At scale 2 the 400 × 300 form needs 800 × 600 pixels, which the
    // surface holds.
    HeadlessHost host;
    Application app{host};
    FormRef<Board> board{app, "Board"};
    board.Show();
    Surface s = newSurface(820, 620);
    desktop::Fonts fonts;
    desktop::DisplayList list;
    desktop::Painter p(list, fonts, 2);
    desktop::paintWindow(p, app, *board, {0, 0}, {});
    desktop::rasterize(list, s.get(), {0, 0, 820, 620}, fonts);
    // The picture's corner pixel becomes a 2 × 2 block inside a 2-pixel border.
    EXPECT_EQ(hex(at(s.get(), 241, 21)), hex(rgb(0, 0, 0)));
    // Box lies at (120, 10), so at scale 2 it starts at (240, 20). The border takes 240 and 241,
    // the corner pixel 242 and 243, and the rest of the picture begins at 244.
    EXPECT_EQ(hex(at(s.get(), 242, 22)), hex(rgb(1, 2, 3)));
    EXPECT_EQ(hex(at(s.get(), 243, 23)), hex(rgb(1, 2, 3)));
    EXPECT_EQ(hex(at(s.get(), 244, 24)), hex(rgb(10, 20, 30)));
    // A line of width 2 is four pixels thick.
    int rows = 0;
    // Rows 119 and 120 become 238 to 241. The range leaves room on both sides, so a line too thick
    // or slightly displaced is still counted in full.
    for (int y = 230; y < 250; ++y)
        rows += at(s.get(), 100, y) == rgb(255, 0, 0);
    EXPECT_EQ(rows, 4);
}

TEST(DesktopScale, ScaleIsTheLargestThatFits) {
    struct Case {
        int w, h, scale;
    };
    // The classic 640 × 480 desktop fits the screen this often.
    const Case cases[] = {{1920, 1080, 2}, {1366, 768, 1},  {1024, 768, 1}, {800, 600, 1},
                          {2560, 1440, 3}, {3840, 2160, 4}, {640, 400, 1}};
    for (const Case& c : cases) {
        // Integer division drops the part that does not fit: 1920 × 1080 gives 3 and 2, and the
        // smaller one wins. For 640 × 400 the height gives 0, which is raised to 1.
        int s = std::max(1, std::min(c.w / 640, c.h / 480));
        EXPECT_EQ(s, c.scale) << c.w << "x" << c.h;
    }
}

// --- The main window and its children -------------------------------------------------------

class Main : public MDIFormBase {
  public:
    explicit Main(Application& app)
        : MDIFormBase(app, "Main",
                      {.Kind = FormKind::MDIParent,
                       .Caption = "ホロモア２",
                       .ClientWidth = px(300),
                       .ClientHeight = px(200)}) {}
    // The third argument is the parent item: nullptr makes a title in the menu bar, and &GAME puts
    // OPEN beneath it. Parents are declared before their children, so they are already built when
    // their address is passed.
    MenuItem GAME{*this, "GAME", nullptr, {.Caption = "ﾌｧｲﾙ(&F&f)"}};
    MenuItem OPEN{*this, "OPEN", &GAME, {.Caption = "開く(&O&o)"}};
    MenuItem HELP{*this, "HELP", nullptr, {.Caption = "ﾍﾙﾌﾟ(&H&h)"}};
    MenuItem INDEX{*this, "INDEX", &HELP, {.Caption = "目次(&I&i)"}};
};

// Has no frame, so its ground starts exactly at its Left and Top. The green differs from the
// workspace grey around it.
class Child : public FormBase {
  public:
    explicit Child(Application& app)
        : FormBase(app, "Child",
                   {.Kind = FormKind::MDIChild,
                    .Caption = "Child",
                    .BorderStyle = FormBorder::None,
                    .ClientWidth = px(100),
                    .ClientHeight = px(80),
                    .BackColor = Color::rgb(0, 160, 0)}) {}
};

// Unlike Child it has a frame with a caption bar, for the test of active captions, and no control
// box, so no close button may appear.
class Version : public FormBase {
  public:
    explicit Version(Application& app)
        : FormBase(app, "Version",
                   {.Kind = FormKind::MDIChild,
                    .Caption = "ﾊﾞｰｼﾞｮﾝ情報",
                    .BorderStyle = FormBorder::FixedDialog,
                    .ControlBox = false,
                    .ClientWidth = px(120),
                    .ClientHeight = px(40)}) {}
};

// Nothing is shown in advance: a test shows the main window, loads the children it needs and calls
// render() itself after its last change.
struct MainScreen : ::testing::Test {
    HeadlessHost host;
    Application app{host};
    FormRef<Main> main{app, "Main"};
    FormRef<Child> child{app, "Child"};
    FormRef<Version> version{app, "Version"};
    Surface screen = newSurface(500, 400);

    void render() { desktop::renderScreen(app, screen.get()); }
    Rgb pixel(int x, int y) const { return at(screen.get(), x, y); }
    // The main window's client area on the screen at scale 1.
    desktop::PxRect client() const {
        // Form positions are in twips and the layout wants pixels, hence the division. The result
        // is worked out afresh at each call, so it follows the window if that moves.
        return desktop::frameLayout(*main, 1,
                                    {main->Left / TwipsPerPixel, main->Top / TwipsPerPixel})
            .client;
    }
};

TEST_F(MainScreen, ClientAreaIsWorkspaceGreyWithTheChildInside) {
    main.Show();
    child.Load(); // a child shows itself once loaded
    child->Left = px(20);
    child->Top = px(10);
    render();
    desktop::PxRect c = client();
    EXPECT_EQ(c.w, 300);
    EXPECT_EQ(c.h, 200);
    EXPECT_EQ(hex(pixel(c.x + 5, c.y + 5)), hex(rgb(128, 128, 128)));
    EXPECT_EQ(hex(pixel(c.x + 299, c.y + 199)), hex(rgb(128, 128, 128)));
    // Child positions count from the client area's corner. At (20, 10) with 100 × 80 pixels the
    // child's last pixel is (119, 89), and (120, 90) is the first one diagonally beyond it.
    EXPECT_EQ(hex(pixel(c.x + 20, c.y + 10)), hex(rgb(0, 160, 0)));
    EXPECT_EQ(hex(pixel(c.x + 119, c.y + 89)), hex(rgb(0, 160, 0)));
    EXPECT_EQ(hex(pixel(c.x + 120, c.y + 90)), hex(rgb(128, 128, 128)));
}

TEST_F(MainScreen, ChildIsClippedToTheClientArea) {
    main.Show();
    child.Load();
    // From (250, 150) the child would reach column 349 and row 229, beyond the 300 × 200 client
    // area on both sides. The probe below the area falls within that cut-off part.
    child->Left = px(250);
    child->Top = px(150);
    render();
    desktop::PxRect c = client();
    EXPECT_EQ(hex(pixel(c.x + 299, c.y + 199)), hex(rgb(0, 160, 0)));
    // Below the client area lies the window's frame, not the child.
    EXPECT_NE(hex(pixel(c.x + 260, c.bottom() + 1)), hex(rgb(0, 160, 0)));
}

TEST_F(MainScreen, CaptionsShowWhichWindowIsActive) {
    main.Show();
    version.Load();
    render();
    // Passing {0, 0} relies on the main window lying at the screen's top-left. The child's frame
    // is laid out from the client area's corner, where it is expected to appear.
    desktop::FrameLayout m = desktop::frameLayout(*main, 1, {0, 0});
    desktop::PxRect c = client();
    desktop::FrameLayout v = desktop::frameLayout(*version, 1, {c.x, c.y});
    ASSERT_FALSE(v.bar.empty());
    // The child is active, and so the main window's caption stays lit too.
    EXPECT_EQ(hex(pixel(v.bar.right() - 2, v.bar.y + 2)), hex(rgb(0, 0, 128)));
    // Stays 60 pixels from the right end, clear of anything drawn there. The child's bar has no
    // button, so its probe can go close to the edge.
    EXPECT_EQ(hex(pixel(m.bar.right() - 60, m.bar.y + 2)), hex(rgb(0, 0, 128)));
    // No control box: no close button at the right of the caption.
    EXPECT_TRUE(v.close.empty());
}

TEST_F(MainScreen, MenuBarCarriesTheTitles) {
    main.Show();
    render();
    desktop::FrameLayout m = desktop::frameLayout(*main, 1, {0, 0});
    ASSERT_FALSE(m.menuBar.empty());
    EXPECT_EQ(m.menuBar.h, 19);
    // Near the right end there are no titles, so the bare face colour must show. The black pixels
    // looked for next, in the first 60 columns, are the letters of the titles.
    EXPECT_EQ(hex(pixel(m.menuBar.right() - 3, m.menuBar.y + 5)), hex(rgb(192, 192, 192)));
    EXPECT_TRUE(anyPixel(screen.get(), {m.menuBar.x, m.menuBar.y, 60, 19}, rgb(0, 0, 0)));
}

TEST_F(MainScreen, PopupMenuOpensAtTheMouse) {
    main.Show();
    desktop::PxRect c = client();
    bool checked = false;
    // Queued before the menu opens, because PopupMenu does not return until the menu is closed;
    // the host runs this step in the meantime. It works on the test's local variables by
    // reference, so it must run before the test ends.
    host.push([&] {
        render();
        // The drop-down's face covers the grey client area at the pop-up point.
        EXPECT_EQ(hex(pixel(c.x + 5, c.y + 5)), hex(rgb(192, 192, 192)));
        EXPECT_TRUE(anyPixel(screen.get(), {c.x + 3, c.y + 3, 80, 18}, rgb(0, 0, 0)));
        checked = true;
        // Lets the waiting PopupMenu call below return.
        app.closePopup();
    });
    // No position is passed, so the menu opens at the mouse, which the probes take to be at the
    // client area's top-left corner.
    main->PopupMenu(main->GAME);
    // Without this check the test would also pass if the queued step, with all its expectations,
    // had never run.
    EXPECT_TRUE(checked);
    render();
    EXPECT_EQ(hex(pixel(c.x + 5, c.y + 5)), hex(rgb(128, 128, 128)));
}

// --- Message boxes ----------------------------------------------------------------------------

TEST(DesktopMessageBox, CriticalIconTextLinesAndOkButton) {
    HeadlessHost host;
    Application app{host};
    desktop::Fonts fonts;
    MessageBox box{"一行目\r二行目\r\n三行目", "注意", true, false};
    // Laid out at the origin first, which gives the size and the split into lines. A lone \r and a
    // \r\n pair each count as one break, so the text gives three lines and no empty one.
    desktop::MessageBoxLayout l = desktop::layoutMessageBox(fonts, 1, box, {0, 0});
    EXPECT_EQ(l.lines, (std::vector<std::string>{"一行目", "二行目", "三行目"}));
    EXPECT_FALSE(l.icon.empty());
    EXPECT_GT(l.ok.y, l.icon.bottom());

    bool checked = false;
    // MsgBox waits for its answer just as PopupMenu does, so the look at the screen is queued
    // beforehand. app.messageBox() may be dereferenced here because the box is open while this
    // runs.
    host.push([&] {
        Surface s = newSurface(1024, 768);
        desktop::renderScreen(app, s.get());
        // The first layout supplies the size from which the box's place on the 1024 × 768 screen
        // is found; the second gives the parts at that place. The surface must have the same size,
        // or the probes miss the box.
        desktop::MessageBoxLayout on = desktop::layoutMessageBox(
            fonts, 1, *app.messageBox(), desktop::messageBoxOrigin(l, 1024, 768));
        int cx = on.icon.x + on.icon.w / 2, cy = on.icon.y + on.icon.h / 4;
        EXPECT_EQ(hex(at(s.get(), cx, cy)), hex(rgb(255, 0, 0))) << "red disc";
        EXPECT_EQ(hex(at(s.get(), on.bar.x + 2, on.bar.y + 2)), hex(rgb(0, 0, 128)));
        EXPECT_EQ(hex(at(s.get(), on.ok.x, on.ok.y)), hex(rgb(0, 0, 0))) << "default button";
        // The inset leaves out the black edge of the default button, which would otherwise pass
        // for the lettering.
        EXPECT_TRUE(anyPixel(s.get(), on.ok.inset(3), rgb(0, 0, 0))) << "OK written";
        checked = true;
        // Answers the box, so that the MsgBox call can return.
        app.messageBoxOk();
    });
    app.MsgBox("一行目\r二行目\r\n三行目", vbCritical, "注意");
    EXPECT_TRUE(checked);
}

// --- Only what changed is drawn again -----------------------------------------------------------

TEST_F(BoardScreen, UnchangedFrameNeedsNoDrawing) {
    // Both lists are recorded from the same unchanged application with the same fonts and scale,
    // so comparing them must find nothing to redraw.
    desktop::Fonts fonts;
    desktop::DisplayList a, b;
    desktop::Painter pa(a, fonts, 1), pb(b, fonts, 1);
    desktop::paintScreen(pa, app, 420, 320);
    desktop::paintScreen(pb, app, 420, 320);
    EXPECT_TRUE(desktop::damage(a, b).empty());
}

TEST_F(BoardScreen, ChangedControlDamagesOnlyItsOldAndNewPlace) {
    desktop::Fonts fonts;
    desktop::DisplayList a, b;
    desktop::Painter pa(a, fonts, 1);
    desktop::paintScreen(pa, app, 420, 320);
    // Must come between the two recordings: list a holds the box at row 40, list b at row 250. The
    // damage has to cover both, the old place to uncover what lay beneath and the new one to draw
    // the box.
    board->Over.Top = px(250);
    desktop::Painter pb(b, fonts, 1);
    desktop::paintScreen(pb, app, 420, 320);
    auto rects = desktop::damage(a, b);
    ASSERT_FALSE(rects.empty());
    // Starts empty and grows into the box around all damaged rectangles. As the move is purely
    // vertical, that box has no reason to reach column 395.
    desktop::PxRect all;
    for (auto& r : rects)
        all = desktop::unite(all, r);
    EXPECT_TRUE(all.contains({50, 50}));   // where it was
    EXPECT_TRUE(all.contains({50, 260}));  // where it is
    EXPECT_FALSE(all.contains({395, 10})); // untouched
    // Drawing only the damage gives the same picture as drawing everything.
    Surface whole = newSurface(420, 320), part = newSurface(420, 320);
    // The old frame goes onto part in full and is then patched with the new list inside the
    // damaged rectangles, while whole gets the new list everywhere. A pixel that differs is one
    // the damage missed.
    desktop::rasterize(a, part.get(), {0, 0, 420, 320}, fonts);
    for (auto& r : rects)
        desktop::rasterize(b, part.get(), r, fonts);
    desktop::rasterize(b, whole.get(), {0, 0, 420, 320}, fonts);
    int differ = 0;
    // Differences are counted over all 134,400 pixels and checked once, so a failure gives one
    // number and not a flood of messages.
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 420; ++x)
            differ += at(whole.get(), x, y) != at(part.get(), x, y);
    EXPECT_EQ(differ, 0);
}

// --- Snapshots -----------------------------------------------------------------------------------

TEST_F(BoardScreen, SnapshotWritesTheScreenAsBmp) {
    std::string path = ::testing::TempDir() + "desktop_snapshot.bmp";
    // A failed write or load ends the test here, as the lines below dereference the loaded
    // surface.
    ASSERT_TRUE(desktop::snapshot(app, path));
    Surface back(SDL_LoadBMP(path.c_str()));
    ASSERT_TRUE(back);
    // The snapshot has its own size, independent of the fixture's 420 × 320 surface. The form
    // still lies at the top-left, so (50, 50) is the same blue point as before, and (1000, 700) is
    // bare desktop.
    EXPECT_EQ(back->w, 1024);
    EXPECT_EQ(back->h, 768);
    // A loaded BMP may have another pixel layout, such as 24 bits, which at() would misread.
    Surface conv(SDL_ConvertSurfaceFormat(back.get(), SDL_PIXELFORMAT_RGB888, 0));
    ASSERT_TRUE(conv);
    EXPECT_EQ(hex(at(conv.get(), 50, 50)), hex(rgb(0, 0, 255)));
    EXPECT_EQ(hex(at(conv.get(), 1000, 700)), hex(rgb(0, 128, 128))) << "desktop";
    std::remove(path.c_str());
}

} // namespace

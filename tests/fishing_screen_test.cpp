// The fishing screen as designed: every control where the design puts it,
// in its stacking order, with its properties and pictures; which control a
// click reaches; and the text boxes that never keep the focus.
#include <gtest/gtest.h>

#include <functional>

#include "fishing/kavro.h"
#include "game_play.h"
#include "shell/game.h"

using forms::ControlKind;
using horomoa::Game;
using horomoa::kavro;

namespace {

// Started at a place; the first breakwater moves no view picture.
struct PlacePlay : Play {
    // `place` is a menu path below GAME. The start is queued on construction, so steps added later
    // find the fishing screen open.
    explicit PlacePlay(const std::string& place = "kavro_LOAD TS1")
        : Play(ExperiencedPlayer + "menu GAME " + place + "\n") {}
};

// Says what the layout test asks of a picture: Design must match the stored design picture, and
// None on an image or picture box must be empty. Place and Sky mark pictures that are not compared
// with the design.
enum class Pic { None, Design, Place, Sky };

// The name is both the expected Name of the control and the key under which its design picture is
// looked up.
struct Row {
    const char* name;
    ControlKind kind;
    const char* container; // "" for the form
    // Left, Top, Width, Height; a line's X1, Y1, X2, Y2; a timer's interval.
    int a, b, c, d;
    Pic picture;
};

constexpr ControlKind T = ControlKind::Timer, P = ControlKind::PictureBox, X = ControlKind::TextBox,
                      L = ControlKind::Line, I = ControlKind::Image, B = ControlKind::CommandButton,
                      S = ControlKind::Shape;
// Controls out of use wait at this Top. They are brought into view by giving Top a real value, 120
// for the large views, and not through Visible.
constexpr int Parked = forms::ParkedTop;

// Topmost first.
const Row Layout[] = {
    {"Timer8", T, "", 0, 0, 0, 0, Pic::None},
    {"Picture8", P, "", 120, Parked, 2775, 2775, Pic::Design},
    {"Picture9", P, "Picture8", 0, Parked, 2775, 2775, Pic::Design},
    {"Timer7", T, "", 0, 0, 0, 0, Pic::None},
    {"Text6", X, "", 360, 4200, 4815, 270, Pic::None},
    {"Text5", X, "", 360, 3960, 4815, 270, Pic::None},
    {"Text4", X, "", 360, 3720, 4815, 270, Pic::None},
    {"Text10", X, "", 360, 5160, 4815, 270, Pic::None},
    {"Text9", X, "", 360, 4920, 4815, 270, Pic::None},
    {"Text8", X, "", 360, 4680, 4815, 270, Pic::None},
    {"Text7", X, "", 360, 4440, 4815, 270, Pic::None},
    {"Text3", X, "", 3600, 120, 1455, 270, Pic::None},
    {"Text2", X, "", 4200, 3120, 960, 315, Pic::None},
    {"Text1", X, "", 1680, 3120, 930, 300, Pic::None},
    {"Timer6", T, "", 150, 0, 0, 0, Pic::None},
    {"Picture2", P, "", 4200, Parked, 975, 975, Pic::Design},
    {"Timer5", T, "", 0, 0, 0, 0, Pic::None},
    {"KAVROTYU", P, "", 120, Parked, 2775, 2775, Pic::Sky},
    {"Line2", L, "KAVROTYU", 1320, 1320, 2760, 1500, Pic::None},
    {"Line4", L, "KAVROTYU", 1320, 1320, 1320, 2280, Pic::None},
    {"Line3", L, "KAVROTYU", 1340, 1320, 2760, 1470, Pic::None},
    {"Line1", L, "KAVROTYU", 1320, 1320, 2760, 1440, Pic::None},
    {"Image2", I, "KAVROTYU", 0, 1800, 2775, 975, Pic::None},
    {"Picture17", P, "", 120, Parked, 2775, 2775, Pic::Design},
    {"Command5", B, "", 3120, 1560, 975, 270, Pic::None},
    {"Picture16", P, "", 120, Parked, 2775, 2775, Pic::Design},
    {"Picture4", P, "Picture16", 0, 0, 2775, 2775, Pic::Design},
    {"Picture5", P, "Picture16", 0, 0, 2775, 2775, Pic::Design},
    {"Picture11", P, "", 4200, 720, 975, 975, Pic::Design},
    {"Picture10", P, "", 120, Parked, 2775, 2775, Pic::Place},
    {"Picture7", P, "", 120, Parked, 2775, 2775, Pic::Place},
    {"Picture1", P, "", 4200, 1800, 975, 975, Pic::Design},
    {"Picture3", P, "Picture1", 0, Parked, 975, 975, Pic::Design},
    {"Timer3", T, "", 8000, 0, 0, 0, Pic::None},
    {"Timer2", T, "", 0, 0, 0, 0, Pic::None},
    {"Timer1", T, "", 0, 0, 0, 0, Pic::None},
    {"Picture13", P, "", 120, Parked, 2775, 2775, Pic::Place},
    {"Picture12", P, "", 120, Parked, 2775, 2775, Pic::Place},
    {"Picture6", P, "", 120, 120, 2775, 2775, Pic::Place},
    {"Timer4", T, "Picture6", 10000, 0, 0, 0, Pic::None}, // started by the activation
    {"Image3", I, "", 3120, Parked, 975, 960, Pic::Design},
    {"Shape1", S, "", 960, 1905, 200, 100, Pic::None},
    {"Line5", L, "", 2040, Parked, 1320, Parked, Pic::None},
    {"Image1", I, "", 5160, 5400, 135, 135, Pic::None},
    {"Image10", I, "", 120, Parked, 2775, 2775, Pic::Design},
    {"Image5", I, "", 3120, 1850, 975, 975, Pic::Design},
    {"Image4", I, "", 3120, 550, 975, 975, Pic::Design},
};

// Gives null for kinds that have no picture. The layout test reads the result unchecked for
// Pic::Design, so that mark may stand only on picture boxes and images. The kind is tested before
// each cast because static_cast does not check it.
const forms::Picture* pictureOf(forms::Control& c) {
    if (c.kind() == ControlKind::PictureBox) return &static_cast<forms::PictureBox&>(c).Picture;
    if (c.kind() == ControlKind::Image) return &static_cast<forms::Image&>(c).Picture;
    return nullptr;
}

// The position in the list is the stacking order, so a control that moves in the table moves in
// front of or behind its neighbours. The sizes and intervals are those found after the outing has
// started.
TEST(FishingScreen, HasEveryControlOfTheDesignInItsStackingOrder) {
    PlacePlay p;
    p.go();
    kavro& k = p.k();
    // ASSERT and not EXPECT: with a different count the loop would index past the end of the
    // controls.
    ASSERT_EQ(k.controls().size(), std::size(Layout));
    for (std::size_t i = 0; i < std::size(Layout); ++i) {
        const Row& row = Layout[i];
        forms::Control& c = *k.controls()[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(c.Name, row.name);
        EXPECT_EQ(c.kind(), row.kind);
        // A control placed directly on the form has no container, which is turned into the empty
        // string the table uses.
        EXPECT_EQ(c.container() ? c.container()->Name : std::string(), row.container);
        if (row.kind == T) {
            // Only the first number counts for a timer; the other three are zeros that fill the
            // row.
            EXPECT_EQ(static_cast<forms::Timer&>(c).Interval.ms(), row.a);
        } else if (row.kind == L) {
            auto& l = static_cast<forms::Line&>(c);
            // The arrays compare four numbers at once, so a failure prints them all. The extra
            // parentheses are needed because the preprocessor splits macro arguments at commas
            // inside braces.
            EXPECT_EQ((std::array{l.X1, l.Y1, l.X2, l.Y2}),
                      (std::array{row.a, row.b, row.c, row.d}));
        } else {
            // Positions count from the container: Picture4 stands at 0, 0 inside Picture16,
            // although Picture16 itself is parked.
            EXPECT_EQ((std::array{c.Left, c.Top, c.Width, c.Height}),
                      (std::array{row.a, row.b, row.c, row.d}));
        }
        const forms::Picture* pic = pictureOf(c);
        if (row.picture == Pic::Design) {
            EXPECT_EQ(pic->bitmap(), p.h.app.designPicture("kavro", row.name).bitmap());
        } else if (row.picture == Pic::None && pic) {
            EXPECT_TRUE(pic->empty());
        }
    }
}

TEST(FishingScreen, IsABorderlessChildWithItsDesignPictureAndColours) {
    PlacePlay p;
    p.go();
    kavro& k = p.k();
    EXPECT_EQ(k.kind(), forms::FormKind::MDIChild);
    EXPECT_EQ(k.Caption.text(), "釣りしてます");
    EXPECT_EQ(k.BorderStyle, forms::FormBorder::None);
    EXPECT_FALSE(k.ControlBox);
    EXPECT_FALSE(k.MaxButton);
    EXPECT_EQ((std::array{k.Left, k.Top, k.Width, k.Height}), (std::array{0, 0, 5295, 5595}));
    // Equal to the full width of 5295, since a form without a border loses nothing to its frame.
    EXPECT_EQ(k.ScaleWidth(), 5295);
    EXPECT_EQ(k.BackColor, forms::Color::rgb(255, 255, 0));
    EXPECT_EQ(k.ForeColor, forms::Color::rgb(255, 255, 255));
    // The form's own pictures are looked up by property name, where the controls' pictures go by
    // control name.
    EXPECT_EQ(k.Picture.bitmap(), p.h.app.designPicture("kavro", "Picture").bitmap());
    EXPECT_EQ(k.Icon.bitmap(), p.h.app.designPicture("kavro", "Icon").bitmap());
}

TEST(FishingScreen, ControlsCarryTheirDesignProperties) {
    PlacePlay p;
    p.go();
    kavro& k = p.k();
    // Properties are read by name and compared as text: a colour as its red, green and blue parts,
    // a switch as True or False.
    struct Prop {
        const char* control;
        const char* property;
        const char* value;
    };
    const Prop props[] = {
        {"Text3", "BackColor", "255,0,0"},
        {"Text3", "ForeColor", "255,255,0"},

        {"Text2", "BackColor", "255,255,0"},
        {"Text2", "ForeColor", "0,0,0"},
        {"Text1", "BackColor", "255,255,0"},
        {"Text2", "Text", ""},
        {"Command5", "Caption", "合わせる"},
        {"Command5", "BackColor", "255,255,255"},
        {"KAVROTYU", "BackColor", "0,255,255"},
        {"Picture11", "BackColor", "255,255,255"},
        {"Picture11", "ForeColor", "255,255,255"},
        {"Line1", "BorderColor", "255,0,0"},
        {"Line2", "BorderColor", "128,0,0"},
        {"Line3", "BorderColor", "192,0,0"},
        {"Line4", "BorderColor", "255,255,255"},
        {"Line5", "BorderColor", "255,255,255"},
        {"Line1", "BorderWidth", "2"},
        {"Line2", "BorderWidth", "2"},
        {"Line3", "BorderWidth", "2"},
        {"Line4", "BorderWidth", "1"},
        {"Line5", "BorderWidth", "1"},
        {"Shape1", "Visible", "False"},
        {"Shape1", "BackColor", "0,0,128"},
        {"Shape1", "BorderColor", "0,0,128"},
        {"Image10", "Stretch", "True"},
        {"Image3", "Stretch", "True"},
        {"Image4", "Stretch", "True"},
        {"Image5", "Stretch", "True"},
        {"Image2", "Stretch", "False"},
    };
    // The name of the control and property is added to a failure, as the loop would otherwise
    // report the same line for every entry.
    for (const Prop& pr : props)
        EXPECT_EQ(k.control(pr.control)->property(pr.property), pr.value)
            << pr.control << "." << pr.property;
    EXPECT_EQ(k.Text3.Alignment, forms::Alignment::Center);
    EXPECT_EQ(k.Shape1.BackStyle, forms::BackStyle::Opaque); // the fight tints it
    EXPECT_EQ(k.Command5.Appearance, forms::Appearance::Flat);
    EXPECT_EQ(k.Command5.Font, (forms::Font{.name = "ＭＳ Ｐゴシック", .size = 9, .bold = true}));
    // These five and the eleven below are all the picture boxes of the layout, so one added to the
    // design belongs in one of the two lists.
    for (forms::PictureBox* box :
         {&k.Picture9, &k.Picture2, &k.Picture11, &k.Picture1, &k.Picture3})
        EXPECT_EQ(box->BorderStyle, forms::BorderStyle::None) << box->Name;
    for (forms::PictureBox* box :
         {&k.Picture8, &k.KAVROTYU, &k.Picture17, &k.Picture16, &k.Picture4, &k.Picture5,
          &k.Picture10, &k.Picture7, &k.Picture13, &k.Picture12, &k.Picture6})
        EXPECT_EQ(box->BorderStyle, forms::BorderStyle::FixedSingle) << box->Name;
    // Ten flat text boxes out of the tab order; the rows bordered on black,
    // the three boxes beside the view without a border in the bold 12 point.
    for (forms::TextBox* t : {&k.Text4, &k.Text5, &k.Text6, &k.Text7, &k.Text8, &k.Text9, &k.Text10,
                              &k.Text1, &k.Text2, &k.Text3}) {
        // Out of the tab order, so that the Tab key cannot bring the focus to a box; the focus
        // test at the end relies on it.
        EXPECT_FALSE(t->TabStop) << t->Name;
        EXPECT_EQ(t->Appearance, forms::Appearance::Flat) << t->Name;
    }
    for (forms::TextBox* t :
         {&k.Text4, &k.Text5, &k.Text6, &k.Text7, &k.Text8, &k.Text9, &k.Text10}) {
        EXPECT_EQ(t->BorderStyle, forms::BorderStyle::FixedSingle) << t->Name;
        EXPECT_EQ(t->BackColor, forms::Color::rgb(0, 0, 0)) << t->Name;
    }
    for (forms::TextBox* t : {&k.Text1, &k.Text2, &k.Text3}) {
        EXPECT_EQ(t->BorderStyle, forms::BorderStyle::None) << t->Name;
        EXPECT_EQ(t->Font, horomoa::BoxFont) << t->Name;
    }
}

// Each hit is taken between two changes of position, so the order of the lines matters: every
// result depends on what the lines before it moved. The outing runs at the second breakwater
// because there two place pictures lie on top of each other from the start.
TEST(FishingScreen, EarlierControlsCoverLaterOnesAndImagesLieUnderPictureBoxes) {
    PlacePlay p("kavro_LOAD TS2");
    // Filled in by the step, since the screen does not exist until the queued start has run.
    kavro* k = nullptr;
    // The middle of the large view: 120 for its edge plus half of 2775, rounded down, gives 1507
    // both ways. All the large views share this spot, so only the stacking decides which one is
    // hit.
    const forms::Point view{120 + 1387, 120 + 1387};
    std::vector<std::string> hits;
    auto hit = [&](forms::Point at) {
        forms::Control* c = k->hitTest(at);
        hits.push_back(c ? c->Name : "nothing");
    };
    p.step([&] {
        k = &p.k();
        hit(view);             // the second breakwater over the first
        k->KAVROTYU.Top = 120; // the fishing view over both
        hit(view);
        k->Image10.Top = 120; // the fight view stays under the pictures
        // With the fishing view parked again, Picture12 has to be hit and not Image10, although
        // both now lie at 120: Image10 comes later in the layout.
        k->KAVROTYU.Top = forms::ParkedTop;
        hit(view);
        k->ShowFightView(); // until every one of them makes way
        hit(view);
        // The hit goes to Picture4 and not to Picture16, because a child lies in front of its
        // container, and Picture4 comes before Picture5, which fills the same area.
        k->Picture16.Top = 120; // the strike animation's first frame in front
        hit(view);
        k->Image3.Top = 550; // hold-the-rod over the raise button
        // A point at 3520, 950, inside both Image3 and Image4 now that they share Left 3120 and
        // Top 550. Image3 comes first in the layout and wins.
        hit({3120 + 400, 550 + 400});
        // Image1 has no picture, yet its area of 135 by 135 still takes the hit.
        hit({5160 + 60, 5400 + 60}); // the invisible corner
    });
    p.go();
    EXPECT_EQ(hits, (std::vector<std::string>{"Picture12", "KAVROTYU", "Picture12", "Image10",
                                              "Picture4", "Image3", "Image1"}));
}

// The focus is noted after every click and not just at the end, so a box that kept it would show
// at its own place in the list.
TEST(FishingScreen, TheTextBoxesHandTheFocusToTheStrikeButton) {
    PlacePlay p;
    std::vector<std::string> focus;
    for (const char* box : {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8",
                            "Text9", "Text10"}) {
        p.script(std::string("click kavro.") + box + "\n");
        p.step([&] {
            forms::Control* f = p.h.app.focused();
            focus.push_back(f ? f->Name : "nothing");
        });
    }
    // Typing after a click into the panel reaches no row.
    p.script("type kavro.Text10 abc\n"
             "expect kavro.Text10.Text = 堤防釣り編開始!\n"
             "key Tab\n");
    // The eleventh entry: after the ten clicks, Tab has to leave the focus on the button as well.
    p.step([&] { focus.push_back(p.h.app.focused()->Name); });
    p.go();
    EXPECT_EQ(focus, std::vector<std::string>(11, "Command5"));
}

} // namespace

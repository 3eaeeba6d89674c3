// Text on the desktop: Japanese line breaking, the help file's own lines and
// damaged bytes, a huge help file, a button's focus rectangle and a text box
// that has lost the focus.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "desktop/help.h"
#include "desktop/line_break.h"
#include "desktop/scene.h"
#include "desktop/snapshot.h"
#include "forms/headless/headless_host.h"
#include "forms/run_file.h"

namespace {

using namespace forms;

// --- Line breaking ---------------------------------------------------------------------------

// Every character one unit wide, so a width is a number of characters.
std::vector<std::string> broken(const std::string& text, int width) {
    std::vector<std::string> out;
    for (const std::u32string& l :
         desktop::breakLines(desktop::decodeUtf8(text), width, [](char32_t) { return 1; }))
        out.push_back(desktop::encodeUtf8(l));
    return out;
}

using Lines = std::vector<std::string>;

TEST(LineBreaking, JapaneseRulesAsATable) {
    struct Case {
        const char* what;
        std::string text;
        // In characters, since broken() counts each one as a single unit.
        int width;
        Lines expected;
    };
    // In "ありが、とう" at width 3 the comma would begin line two, so が moves down with it: "あり", "が、と",
    // "う". The rules outrank the width: "いー・ゃ" has no allowed break and stays four wide on a line
    // of two.
    const Case cases[] = {
        {"fits: one line", "あいう", 3, {"あいう"}},
        {"plain kana break anywhere", "あいうえお", 2, {"あい", "うえ", "お"}},
        {"a stop never begins a line: the character before it goes along",
         "あいう。えお",
         3,
         {"あい", "う。え", "お"}},
        {"nor a comma", "ありが、とう", 3, {"あり", "が、と", "う"}},
        {"nor a closing bracket", "「あい」です", 3, {"「あ", "い」で", "す"}},
        {"nor a middle dot, a prolonged mark or a small kana: the run stays whole",
         "あいー・ゃ",
         2,
         {"あ", "いー・ゃ"}},
        {"a small kana goes with the kana before it", "きょうは", 1, {"きょ", "う", "は"}},
        {"a full-width exclamation mark never begins a line", "釣れた！", 3, {"釣れ", "た！"}},
        {"an opening bracket never ends a line", "あい「うえ」", 3, {"あい", "「う", "え」"}},
        {"a Latin word stays whole", "とてもgoodです", 4, {"とても", "good", "です"}},
        {"Latin words break at blanks, which go", "one two three", 7, {"one two", "three"}},
        {"a word longer than the line breaks where the width runs out",
         "abcdefgh",
         3,
         {"abc", "def", "gh"}},
        {"numbers stay whole", "全部で1234匹", 4, {"全部で", "1234", "匹"}},
        {"empty text is one empty line", "", 5, {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(broken(c.text, c.width), c.expected) << c.what;
}

TEST(LineBreaking, NoLineBeginsOrEndsWithAForbiddenCharacter) {
    const std::string text =
        "「ﾌｧｲﾙ」メニューの「登録」で名前を入力して「OK」を押してください。ちょっと待ってね！"
        "（ｴｻは12種類）、さあ・・・釣りに行こう？ショートカットキー。";
    // Changing the width moves the breaks through the text, so the brackets, stops and small kana
    // come up at many different line ends.
    for (int width = 2; width < 20; ++width)
        for (const std::string& line : broken(text, width)) {
            std::u32string l = desktop::decodeUtf8(line);
            // An ASSERT, because front() and back() below need at least one character.
            ASSERT_FALSE(l.empty());
            // A line of one character is both start and end, and may have nowhere else to go, so
            // the rules are not asked of it.
            if (l.size() > 1) {
                EXPECT_FALSE(desktop::noLineStart(l.front())) << line << " at width " << width;
                EXPECT_FALSE(desktop::noLineEnd(l.back())) << line << " at width " << width;
            }
        }
}

TEST(LineBreaking, DamagedBytesShowAsReplacementCharacters) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string shown;
    };
    // Each damaged byte gives one replacement character, so a surrogate's three bytes give three.
    // NUL is replaced as well; its string needs an explicit length, or it would end at the NUL.
    const Case cases[] = {
        {"NUL", std::string("a\0b", 3), "a\uFFFDb"},
        {"a stray continuation byte",
         "a\x80"
         "b",
         "a\uFFFDb"},
        {"a cut-short sequence", "\xE3\x81", "\uFFFD\uFFFD"},
        {"an overlong form", "\xC0\xAF", "\uFFFD\uFFFD"},
        {"a surrogate", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
        {"valid text is kept", "釣り🎣", "釣り🎣"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktop::sanitizeUtf8(c.bytes), c.shown) << c.what;
}

// --- The help file ---------------------------------------------------------------------------

TEST(HelpFile, NumberedStepsBulletsAndIndentedLinesStayLinesOfTheirOwn) {
    using B = desktop::HelpBlock;
    // A line that starts with a number, a bullet or a full-width blank keeps its line break within
    // the paragraph. The plain line after step 2 is joined to that step, and only the blank line
    // starts a new paragraph.
    const std::string text = "# 投げる\n"
                             "手順です。\n1. ボタンを押します。\n2.「ｴｻの選択」で選びます。\n"
                             "続き\n・点の付いた行\n　字下げした行\n"
                             "\nふつうの\n段落\n";
    std::vector<B> expected = {
        {B::Topic, "投げる"},
        {B::Paragraph, "手順です。\n1. ボタンを押します。\n2.「ｴｻの選択」で選びます。続き\n"
                       "・点の付いた行\n　字下げした行"},
        {B::Paragraph, "ふつうの段落"},
    };
    EXPECT_EQ(desktop::parseHelp(text), expected);
    // The length of 6 takes in the NUL and what follows it. The topic must carry on past the NUL
    // and show it as a replacement character.
    EXPECT_EQ(desktop::parseHelp(std::string("# a\0b\n", 6))[0].text, "a\uFFFDb");
}

TEST(HelpFile, ShippedTextNamesNoOtherSystemsProgram) {
    // Reads the help file from the build directory, so it must have been built before this test
    // runs.
    std::ifstream in(std::string(HOROMOA2_BIN_DIR) + "/QEL2.hlp", std::ios::binary);
    ASSERT_TRUE(in) << "the help file is built";
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* name : {"メモ帳", "Windows", "ワードパッド", "Notepad"})
        EXPECT_EQ(text.find(name), std::string::npos) << name;
    // Without this check an empty file would pass, since it contains none of the names above.
    EXPECT_NE(text.find("テキストエディタ"), std::string::npos);
}

// Writes the bytes when built and removes the file when destroyed, so each pass of a loop starts
// afresh and a failed test leaves nothing behind.
struct TempFile {
    std::string path;
    explicit TempFile(const std::string& name, const std::string& bytes)
        : path(::testing::TempDir() + name) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    ~TempFile() { std::remove(path.c_str()); }
};

// The sanitizers make every memory access several times dearer.
#if defined(__SANITIZE_ADDRESS__)
constexpr double secondsAllowed = 4.0;
#else
constexpr double secondsAllowed = 1.0;
#endif

TEST(HelpFile, TwoMegabytesOfZerosOpenWithinASecond) {
    desktop::Fonts fonts;
    if (!fonts.ui(1)) GTEST_SKIP() << "no fonts installed";
    // As large as a help file may be: the contents line, then damage to the end.
    const std::string head = "# 目次\n- 一\n";
    // Fills the file up to exactly the size cap, with the contents lines counted in, so that it is
    // the largest still allowed.
    const auto room = static_cast<std::size_t>(forms::sizeCap(forms::FileKind::Help)) - head.size();
    // NUL and 0xFF bytes each turn into a replacement character, three bytes in UTF-8, so the text
    // grows threefold. The run of w is one huge word without a blank, which has to be broken by
    // width alone.
    for (std::string tail :
         {std::string(room, '\0'), std::string(room, '\xFF'), std::string(room / 2, 'w')}) {
        TempFile f("desktop_text_layout_zeros.hlp", head + tail);
        // Started after the file is written, so just reading, parsing and layout are timed.
        auto t0 = std::chrono::steady_clock::now();
        desktop::HelpViewer v;
        v.open(f.path);
        v.layout(fonts, 1);
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        EXPECT_LT(s, secondsAllowed);
        // The damage is shown, line after line, to its end.
        EXPECT_GT(v.maxScroll(), 1000 * fonts.ui(1)->height);
    }
}

TEST(HelpFile, LinesFitTheViewerAndKeepTheRules) {
    desktop::Fonts fonts;
    const desktop::FontFace* f = fonts.ui(1);
    if (!f) GTEST_SKIP() << "no fonts installed";
    const std::string para = "ログをクリップボードへコピー：記録した内容をクリップボードにコピー"
                             "します。テキストエディタなどに貼り付けて残しておきましょう。";
    // A run that may not be broken can be wider than a very narrow line, as the table above shows
    // at width 2. The fit is therefore asked from 3 characters up.
    for (int chars = 3; chars < 30; ++chars) {
        // Here the width is in pixels, measured with the font in use, unlike the unit widths of
        // broken().
        int width = chars * fonts.advance(f, U'あ');
        for (const std::string& line : desktop::wrapText(fonts, f, para, width)) {
            std::u32string l = desktop::decodeUtf8(line);
            EXPECT_LE(fonts.width(f, line), width) << line;
            EXPECT_FALSE(desktop::noLineStart(l.front())) << line;
        }
    }
}

// --- Drawing ---------------------------------------------------------------------------------

constexpr int px(int n) {
    // Forms and controls are measured in twips, while the drawing tests below count pixels.
    return n * TwipsPerPixel;
}

// Without a border, and as large as the surface it is drawn on, so a control's Left and Top in
// pixels are also its place in the picture.
class Registration : public FormBase {
  public:
    explicit Registration(Application& app)
        : FormBase(app, "Registration",
                   {.Caption = "r",
                    .BorderStyle = FormBorder::None,
                    .ClientWidth = px(200),
                    .ClientHeight = px(80)}) {}
    // As small as the registration box's OK.
    CommandButton Ok{
        *this, "Ok", {.Left = px(10), .Top = px(10), .Width = 975, .Height = 255, .Caption = "OK"}};
    // An underlined access letter needs a taller face.
    CommandButton Other{*this,
                        "Other",
                        {.Left = px(100),
                         .Top = px(10),
                         .Width = 1200,
                         .Height = 375,
                         .TabIndex = 1,
                         .Caption = "ｷｬﾝｾﾙ(&C)"}};
    // Takes the focus away from the buttons for their unfocused picture, and is the box filled by
    // the last test. At 60 pixels it is too narrow for the whole alphabet.
    TextBox Name{*this,
                 "Name",
                 {.Left = px(10), .Top = px(40), .Width = px(60), .Height = px(20), .TabIndex = 2}};
};

// Frees the surface when its owner goes, also when an ASSERT leaves the test early.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// True when red, green and blue are each below 96. A mid grey of 0x808080, 128 in each, is not
// dark.
bool dark(desktop::Rgb c) {
    return ((c >> 16) & 0xFF) < 96 && ((c >> 8) & 0xFF) < 96 && (c & 0xFF) < 96;
}

// The pitch counts bytes and may include padding, so the row is found through a byte pointer
// before pixels are indexed. The mask drops the unused top byte.
desktop::Rgb at(SDL_Surface* s, int x, int y) {
    auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    return row[x] & 0xFFFFFF;
}

struct Drawn : ::testing::Test {
    HeadlessHost host;
    Application app{host};
    FormRef<Registration> form{app, "Registration"};
    desktop::Fonts fonts;
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so the tests may rely on a font.
        if (!fonts.ui(1)) GTEST_SKIP() << "no fonts installed";
        form.Show();
    }
    Surface draw() {
        // The same size as the form's client area, 200 by 80 pixels, with 32 bits a pixel as at()
        // expects.
        Surface s(SDL_CreateRGBSurfaceWithFormat(0, 200, 80, 32, SDL_PIXELFORMAT_RGB888));
        desktop::renderScreen(app, s.get());
        return s;
    }
};

TEST_F(Drawn, FocusRectangleRingsTheCaptionInsideTheFace) {
    for (CommandButton* b : {&form->Ok, &form->Other}) {
        // Unfocused, the dark pixels inside the face are the caption's ink.
        form->Name.SetFocus();
        Surface plain = draw();
        b->SetFocus();
        Surface focused = draw();
        int x0 = b->Left / TwipsPerPixel, y0 = b->Top / TwipsPerPixel;
        int w = b->Width / TwipsPerPixel, h = b->Height / TwipsPerPixel;
        // Starts inside out, so the first dark pixel sets all four sides. If none is found inkL
        // stays above inkR, which the ASSERT below catches. The margin of 3 keeps the button's
        // dark edges out of the search.
        int inkL = w, inkR = -1, inkT = h, inkB = -1;
        for (int y = 3; y < h - 3; ++y)
            for (int x = 3; x < w - 3; ++x)
                if (dark(at(plain.get(), x0 + x, y0 + y))) {
                    inkL = std::min(inkL, x), inkR = std::max(inkR, x);
                    inkT = std::min(inkT, y), inkB = std::max(inkB, y);
                }
        ASSERT_LE(inkL, inkR) << b->Name << ": the caption is drawn";
        int dots = 0;
        for (int y = 1; y < h - 1; ++y)
            for (int x = 1; x < w - 1; ++x) {
                // A dot is pure black with the focus where the unfocused picture was not dark, so
                // the caption's own ink is not counted.
                bool dot = at(focused.get(), x0 + x, y0 + y) == 0 &&
                           !dark(at(plain.get(), x0 + x, y0 + y));
                bool inFace = x >= 3 && x < w - 3 && y >= 3 && y < h - 3;
                // Changes in the outer three pixels belong to the button's edge and do not count
                // towards the ring.
                if (!dot || !inFace) continue;
                ++dots;
                bool onInk = x >= inkL && x <= inkR && y >= inkT && y <= inkB;
                EXPECT_FALSE(onInk) << b->Name << ": a dot over the caption at " << x << "," << y;
            }
        // A ring round the ink is at least twice its width plus height long, and dotting leaves
        // about half of that. For ink spanning 20 by 8 pixels, more than 28 dots are needed.
        EXPECT_GT(dots, inkR - inkL + inkB - inkT)
            << b->Name << ": the ring goes round the caption";
        // The caption itself looks the same with the focus.
        for (int y = inkT; y <= inkB; ++y)
            for (int x = inkL; x <= inkR; ++x)
                EXPECT_EQ(at(focused.get(), x0 + x, y0 + y), at(plain.get(), x0 + x, y0 + y))
                    << b->Name << " at " << x << "," << y;
    }
}

TEST_F(Drawn, TextBoxWithoutTheFocusShowsItsTextFromTheStart) {
    TextBox& t = form->Name;
    const std::string start = "ABCD";
    // Sets the text, puts the caret at its end, gives the focus to the box or to the OK button,
    // and returns the pixels drawn near the box's left edge.
    auto rowsOfStart = [&](const std::string& text, bool focus) {
        t.Text = text;
        t.SelStart = t.length();
        (focus ? static_cast<Control&>(t) : form->Ok).SetFocus();
        Surface s = draw();
        std::vector<desktop::Rgb> out;
        int x0 = t.Left / TwipsPerPixel, y0 = t.Top / TwipsPerPixel;
        // Leaves out the 2-pixel edge and stops at column 24, so the 22 by 16 pixels compared show
        // the first letters, which both names share.
        for (int y = 2; y < 18; ++y)
            for (int x = 2; x < 24; ++x)
                out.push_back(at(s.get(), x0 + x, y0 + y));
        return out;
    };
    const std::string longName = start + "EFGHIJKLMNOPQRSTUVWXYZ";
    // The reference picture: the short name, unfocused and unscrolled.
    auto shortShown = rowsOfStart(start, false);
    EXPECT_EQ(rowsOfStart(longName, false), shortShown) << "back at its first character";
    EXPECT_NE(rowsOfStart(longName, true), shortShown) << "with the focus it follows the caret";
    // Comes after the focused drawing on purpose: a scroll position left over from it would show
    // here as a difference.
    EXPECT_EQ(rowsOfStart(longName, false), shortShown) << "and scrolls back when it loses it";
}

} // namespace

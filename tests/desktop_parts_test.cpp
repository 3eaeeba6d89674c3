// The desktop's smaller parts: access letters in menus, the help file's
// format, fonts, sound fonts, music and effects, text box layout.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "desktop/audio.h"
#include "desktop/help.h"
#include "desktop/menus.h"
#include "desktop/scene.h"
#include "forms/headless/headless_host.h"

namespace {

using namespace forms;

// --- Menus ---------------------------------------------------------------------------------

class MenuForm : public MDIFormBase {
  public:
    explicit MenuForm(Application& app)
        : MDIFormBase(app, "MenuForm", {.Kind = FormKind::MDIParent, .Caption = "m"}) {}
    // A null parent makes TOP the root. The five items below name it as parent, and the order in
    // which they are declared gives the indexes 0 to 4 that the tests use.
    MenuItem TOP{*this, "TOP", nullptr, {.Caption = "ｵﾌﾟｼｮﾝ(&O&o)"}};
    MenuItem SAVE{*this, "SAVE", &TOP, {.Caption = "ログを保存(&L&l)"}};
    MenuItem SEP{*this, "SEP", &TOP, {.Caption = "-"}};
    // Shares the letter L with SAVE, so L alone cannot decide between the two and has to move the
    // highlight instead of choosing.
    MenuItem COPY{*this, "COPY", &TOP, {.Caption = "ログをクリップボードへコピー(&L&l)"}};
    MenuItem CLEAR{*this, "CLEAR", &TOP, {.Caption = "ログの消去(&C&c)"}};
    // The doubled ampersand is a literal one, so B is no access letter: X chooses this item and
    // the letter b finds nothing.
    MenuItem AMP{*this, "AMP", &TOP, {.Caption = "A&&B(&X)"}};
};

// Members are built in the order written, and each needs the one before it: the host, then the
// application on it, then the form. They are destroyed in reverse.
struct Menus : ::testing::Test {
    HeadlessHost host;
    Application app{host};
    FormRef<MenuForm> form{app, "MenuForm"};
    // Points at the form's own items. The list is a copy of what was visible at SetUp and does not
    // follow later changes.
    std::vector<MenuItem*> items;
    void SetUp() override {
        form.Load();
        items = desktop::visibleItems(form->TOP);
    }
};

TEST_F(Menus, AccessLettersPickOrCycle) {
    // One key press: the letter, the highlighted index before it (-1 for none), the index expected
    // after it, and whether the item is chosen at once or just highlighted.
    struct Case {
        char letter;
        int current, index;
        bool choose;
    };
    // Items: 0 SAVE (L), 1 separator, 2 COPY (L), 3 CLEAR (C), 4 AMP (X).
    const Case cases[] = {
        {'l', -1, 0, false}, {'l', 0, 2, false}, {'l', 2, 0, false},  {'l', 3, 0, false},
        {'c', -1, 3, true},  {'x', 0, 4, true},  {'q', 0, -1, false}, {'b', 0, -1, false},
    };
    // With L shared, l goes from nothing to 0, from 0 to 2, and from 2 or 3 round to 0, without
    // choosing. C and X belong to one item each, so they choose it. A letter that no item has
    // gives index -1.
    for (const Case& c : cases) {
        desktop::LetterPick p = desktop::pickByLetter(items, c.letter, c.current);
        EXPECT_EQ(p.index, c.index) << c.letter << " from " << c.current;
        EXPECT_EQ(p.choose, c.choose) << c.letter << " from " << c.current;
    }
}

TEST_F(Menus, ArrowsSkipSeparatorsAndHiddenItems) {
    // From no highlight, down lands on 0. From 0 it passes the separator at 1 and lands on 2. Up
    // from 0 wraps to the last item, 4.
    EXPECT_EQ(desktop::stepHighlight(items, -1, 1), 0);
    EXPECT_EQ(desktop::stepHighlight(items, 0, 1), 2);
    EXPECT_EQ(desktop::stepHighlight(items, 2, -1), 0);
    EXPECT_EQ(desktop::stepHighlight(items, 0, -1), 4);
    // The visible list has to be taken again after hiding CLEAR. Indexes close up: AMP moves from
    // 4 to 3, so a step down from COPY at 2 now reaches it.
    form->CLEAR.Visible = false;
    auto shown = desktop::visibleItems(form->TOP);
    EXPECT_EQ(shown.size(), 4u);
    EXPECT_EQ(desktop::stepHighlight(shown, 2, 1), 3);
    EXPECT_EQ(shown[3], &form->AMP);
}

TEST_F(Menus, SubmenuOpensToTheLeftWhenTheRightHasNoRoom) {
    desktop::Fonts fonts;
    desktop::MenuTrack t;
    t.form = &*form;
    t.popup = true;
    t.popupAt = {10, 10};
    // One open menu gives one box to lay out. Its hot entry of -1 means no item is highlighted, as
    // with stepHighlight.
    t.open = {&form->TOP};
    t.hot = {-1};
    auto one = desktop::layoutMenus(fonts, 1, t, {}, {0, 0, 1000, 1000});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].rect.x, 10);
    // The separator takes a place of its own in the box, so five items are laid out, not four.
    EXPECT_EQ(one[0].items.size(), 5u);
    // Pushed back inside the bounds (the screen) when opened near their edge.
    t.popupAt = {990, 990};
    auto edge = desktop::layoutMenus(fonts, 1, t, {}, {0, 0, 1000, 1000});
    EXPECT_LE(edge[0].rect.right(), 1000);
    EXPECT_LE(edge[0].rect.bottom(), 1000);
}

// --- Help file ---------------------------------------------------------------------------------

TEST(HelpFile, TopicsHeadingsItemsAndParagraphs) {
    using B = desktop::HelpBlock;
    // Begins with a byte order mark and mixes CRLF with LF. Neither may reach the parsed text:
    // with the mark left in, the first line would not start with its # sign.
    const std::string text = "\xEF\xBB\xBF# 目次\r\n- 遊び方\n- Options\n\n# 遊び方\n"
                             "最初の行\n続きの行\n\nsecond\nparagraph\n## 小見出し\n- 項目\n";
    // Source lines of one paragraph are joined. Japanese lines meet without a blank, Latin ones
    // get a single blank between them, as in "second paragraph". A blank line or a heading ends
    // the paragraph.
    std::vector<B> expected = {
        {B::Topic, "目次"},
        {B::Item, "遊び方"},
        {B::Item, "Options"},
        {B::Topic, "遊び方"},
        {B::Paragraph, "最初の行続きの行"},
        {B::Paragraph, "second paragraph"},
        {B::Heading, "小見出し"},
        {B::Item, "項目"},
    };
    EXPECT_EQ(desktop::parseHelp(text), expected);
}

TEST(HelpFile, ContentsLinksLeadToTheirTopics) {
    std::string path = ::testing::TempDir() + "desktop_help_test.hlp";
    {
        // The inner block closes the stream, so the whole text is on disk before the viewer opens
        // the file.
        std::ofstream out(path);
        out << "# 目次\n- 一\n- 二\n- 無い話\n# 一\n";
        // The blank line after each number keeps the 80 lines apart as paragraphs. Joined into one
        // they would wrap into far fewer lines, and the text might not need scrolling.
        for (int i = 0; i < 80; ++i)
            out << "行" << i << "\n\n";
        out << "# 二\n終わり\n";
    }
    desktop::Fonts fonts;
    desktop::HelpViewer v;
    v.open(path);
    v.layout(fonts, 1);
    EXPECT_EQ(v.scroll(), 0) << "opens at the contents";
    EXPECT_GT(v.maxScroll(), 0);
    // Topics count from 0, the contents page. The third link in the contents has no topic of its
    // name, so the file has topics 0 to 2.
    EXPECT_GT(v.topicTop(2), v.topicTop(1));
    v.scrollTo(v.topicTop(2));
    // The last topic has one short paragraph under it, so its top may lie beyond the furthest
    // scroll position. The smaller of the two is where the viewer must stop.
    EXPECT_EQ(v.scroll(), std::min(v.topicTop(2), v.maxScroll()));
    // Far past the end, at 1048576, and then as many lines back: both moves must stop at the
    // limits.
    v.scrollTo(1 << 20);
    EXPECT_EQ(v.scroll(), v.maxScroll());
    v.scrollLines(-1 << 20);
    EXPECT_EQ(v.scroll(), 0);
    std::remove(path.c_str());
}

// --- Fonts ---------------------------------------------------------------------------------------

TEST(DesktopFonts, GameFontsMapToTheGothicFaces) {
    struct Case {
        const char* name;
        const char* family;
    };
    // The proportional Gothic keeps a proportional face and the fixed one a fixed face. A name the
    // table does not know, such as Other, passes through unchanged.
    const Case cases[] = {{"ＭＳ Ｐゴシック", "IPAPGothic"}, {"ＭＳ ゴシック", "IPAGothic"},
                          {"System", "IPAGothic"},           {"", "IPAGothic"},
                          {"ＭＳ 明朝", "IPAMincho"},        {"Other", "Other"}};
    for (const Case& c : cases)
        EXPECT_EQ(desktop::Fonts::familyFor(c.name), c.family) << c.name;
    // Points become pixels at 96 dots an inch: 9 * 96 / 72 = 12 and 12 * 96 / 72 = 16. The second
    // argument is the scale, which doubles 12 to 24.
    EXPECT_EQ(desktop::Fonts::pixelSize(9, 1), 12);
    EXPECT_EQ(desktop::Fonts::pixelSize(12, 1), 16);
    EXPECT_EQ(desktop::Fonts::pixelSize(9, 2), 24);
}

TEST(DesktopFonts, MissingFontFallsBackToAnInstalledOne) {
    desktop::Fonts fonts;
    Font f{"存在しない書体", 9, true, false};
    const desktop::FontFace* face = fonts.face(f, 1);
    // Without installed fonts there may be no face at all, so this test for skipping stands before
    // the one that demands a face.
    if (fonts.candidates("IPAGothic").empty()) GTEST_SKIP() << "no fonts installed";
    ASSERT_NE(face, nullptr);
    EXPECT_GT(fonts.width(face, "日本語"), 0);
    EXPECT_GT(face->height, 0);
}

// --- Text boxes --------------------------------------------------------------------------------

class Boxes : public FormBase {
  public:
    explicit Boxes(Application& app) : FormBase(app, "Boxes", {.Caption = "b"}) {}
    // Sizes are in twips. At 15 twips a pixel the box is 100 by 20 pixels, and the inner rectangle
    // used below leaves 2 pixels on every side.
    TextBox T{*this, "T", {.Left = 0, .Top = 0, .Width = 1500, .Height = 300, .Text = "あいう"}};
};

TEST(DesktopTextBox, CompositionShowsAtTheCaretAndLongTextScrolls) {
    HeadlessHost host;
    Application app{host};
    FormRef<Boxes> f{app, "Boxes"};
    f.Load();
    desktop::Fonts fonts;
    desktop::PxRect inner{0, 0, 96, 16};
    // Counts characters, not bytes: 1 puts the caret after the first kana, which takes three bytes
    // in UTF-8. The composition is shown there without changing the box's Text.
    f->T.SelStart = 1;
    desktop::TextBoxLine plain = desktop::layoutTextBox(fonts, 1, f->T, inner, "");
    EXPECT_EQ(plain.text, "あいう");
    desktop::TextBoxLine comp = desktop::layoutTextBox(fonts, 1, f->T, inner, "かな");
    EXPECT_EQ(comp.text, "あかないう");
    EXPECT_GT(comp.caret, plain.caret);
    // Sixty wide letters cannot fit in 96 pixels. With the caret at the end, the text's origin
    // must move left of the box, to a negative x.
    f->T.Text = std::string(60, 'w');
    f->T.SelStart = 60;
    desktop::TextBoxLine lng = desktop::layoutTextBox(fonts, 1, f->T, inner, "");
    EXPECT_LT(lng.x, 0) << "scrolled to keep the caret in view";
    EXPECT_LT(lng.caret, inner.right());
    // The hit test has to apply the same scroll as the layout: a point just right of the caret
    // means the end of the text, 60.
    EXPECT_EQ(desktop::textBoxCharAt(fonts, 1, f->T, inner, lng.caret + 2), 60);
}

TEST(DesktopText, LinesBreakAtLineEndsAndWrapToTheWidth) {
    // CR LF counts as one line end, and a lone CR or LF as one too. Taking CR LF as two would put
    // an empty line between a and b.
    EXPECT_EQ(desktop::splitLines("a\r\nb\rc\nd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    desktop::Fonts fonts;
    const desktop::FontFace* f = fonts.ui(1);
    if (!f) GTEST_SKIP() << "no fonts installed";
    // The limit is measured from three kana, so the test does not depend on which font is
    // installed. Ten kana then need at least three lines.
    int w = fonts.width(f, "あいう");
    auto lines = desktop::wrapText(fonts, f, "あいうえおかきくけこ", w);
    ASSERT_GE(lines.size(), 3u);
    for (auto& l : lines)
        EXPECT_LE(fonts.width(f, l), w);
    // Exactly as wide as the first two words. The blank where the line breaks is dropped and
    // starts no line.
    auto words = desktop::wrapText(fonts, f, "one two three", fonts.width(f, "one two"));
    EXPECT_EQ(words, (std::vector<std::string>{"one two", "three"}));
}

// --- Sound -----------------------------------------------------------------------------------

struct Env {
    std::string name;
    // Empty when the variable was not set before. That differs from a variable set to an empty
    // value, and the destructor needs the difference to choose between restoring and unsetting.
    std::optional<std::string> saved;
    Env(const char* n, const std::string& value) : name(n) {
        // The old value is copied before setenv, which may overwrite the memory getenv points to.
        if (const char* v = std::getenv(n)) saved = v;
        setenv(n, value.c_str(), 1);
    }
    // Runs on every way out of the scope, a failed ASSERT or a skip included, so later tests see
    // the environment as it was.
    ~Env() {
        if (saved)
            setenv(name.c_str(), saved->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

TEST(DesktopSound, SoundFontIsFoundWhereSoundFontsAreInstalled) {
    namespace fs = std::filesystem;
    fs::path root = fs::path(::testing::TempDir()) / "desktop_sf_test";
    fs::create_directories(root / "a/sounds/sf2");
    fs::create_directories(root / "b/soundfonts");
    for (const char* f :
         {"a/sounds/sf2/Other.sf2", "a/sounds/sf2/default-GM.sf2", "b/soundfonts/TimGM6mb.sf2"})
        std::ofstream(root / f) << "x";
    // Points at a directory that does not exist, so sound fonts in the user's own data directory
    // cannot change the result.
    Env home("XDG_DATA_HOME", (root / "none").string());
    {
        // Directory a comes first, yet the font in b is expected: the preferred file name
        // outweighs the order of the directories.
        Env dirs("XDG_DATA_DIRS", (root / "a").string() + ":" + (root / "b").string());
        EXPECT_EQ(desktop::Audio::findSoundFont(), (root / "b/soundfonts/TimGM6mb.sf2").string());
    }
    {
        // With b out of the search, the default font is still preferred to Other.sf2 beside it.
        Env dirs("XDG_DATA_DIRS", (root / "a").string());
        EXPECT_EQ(desktop::Audio::findSoundFont(), (root / "a/sounds/sf2/default-GM.sf2").string());
    }
    {
        Env dirs("XDG_DATA_DIRS", (root / "none").string());
        EXPECT_EQ(desktop::Audio::findSoundFont(), "");
    }
    fs::remove_all(root);
}

// A short tune of our own: one note, format 0.
void writeMidi(const std::string& path) {
    // The track length of 13 is 4 + 5 + 4 bytes and must change with the events. The delta 0x83
    // 0x00 is 3 * 128 + 0 = 384 ticks, four beats. At MIDI's default tempo of 120 beats a minute
    // the note lasts two seconds.
    const unsigned char bytes[] = {
        'M',  'T',  'h',  'd',  0, 0, 0, 6,  0, 0, 0, 1, 0, 96, // header, 96 ticks a beat
        'M',  'T',  'r',  'k',  0, 0, 0, 13,                    // track
        0x00, 0x90, 60,   100,                                  // note on
        0x83, 0x00, 0x80, 60,   0,                              // 384 ticks later: off
        0x00, 0xFF, 0x2F, 0x00,                                 // end of track
    };
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// Writes one second of mono 16-bit PCM sound at 22050 samples a second.
void writeWav(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t samples = 22050;
    out << "RIFF";
    // Bytes after this field: 4 for WAVE, 24 for the format chunk and 8 for the data chunk's
    // header make 36. With 44100 bytes of samples the field holds 44136.
    u32(36 + samples * 2);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    // Bytes a second: 22050 samples of 2 bytes. The next field, 2, is the size of one sample
    // frame.
    u32(44100);
    u16(2);
    u16(16);
    out << "data";
    u32(samples * 2);
    // A sawtooth that repeats every 50 samples, 441 times a second. Its peak, 49 * 400 = 19600,
    // stays within a signed 16-bit sample.
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>((i % 50) * 400));
}

TEST(DesktopSound, MusicPlaysUntilClosedAndMissingFilesPlayNothing) {
    // Set before the audio object exists, so SDL opens its dummy driver and the test needs no
    // sound device.
    Env driver("SDL_AUDIODRIVER", "dummy");
    desktop::Audio audio;
    std::string mid = ::testing::TempDir() + "desktop_test.mid";
    std::string wav = ::testing::TempDir() + "desktop_test.wav";
    writeMidi(mid);
    writeWav(wav);
    EXPECT_FALSE(audio.openMusic("/nonexistent/QEL2_03.MID"));
    EXPECT_FALSE(audio.musicPlaying());
    audio.playEffect("/nonexistent/S_OK.WAV"); // nothing, and no harm
    audio.playEffect(wav);
    audio.playEffect(wav); // the second cuts the first off
    // Effects need no sound font, so they are tested before this point. The skip leaves the
    // function at once, which is why the files are removed here as well as at the end.
    if (desktop::Audio::findSoundFont().empty() && !std::getenv("SDL_SOUNDFONTS")) {
        std::remove(mid.c_str());
        std::remove(wav.c_str());
        GTEST_SKIP() << "no General MIDI sound font installed";
    }
    ASSERT_TRUE(audio.openMusic(mid)) << SDL_GetError();
    // Opening and starting are separate steps. The note is long enough to be still sounding at the
    // next check.
    audio.playMusic();
    EXPECT_TRUE(audio.musicPlaying());
    audio.closeMusic();
    EXPECT_FALSE(audio.musicPlaying());
    audio.shutdown();
    std::remove(mid.c_str());
    std::remove(wav.c_str());
}

} // namespace

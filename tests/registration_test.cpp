// Registering a player: the name box, OK and cancel, and which characters a
// name may hold.
#include <gtest/gtest.h>

#include <functional>

#include "game_play.h"
#include "records/Form1.h"
#include "shell/game.h"

using horomoa::Game;
using horomoa::GameState;

namespace {

// A seasoned player's record, every field away from a new player's value.
void fillRecord(GameState& s) {
    s.PlayerName = "花子";
    s.TimeSetting = 120;
    s.TimeLimit = 120;
    s.TotalScore = 900;
    s.Experience = 35;
    s.HighScore = 77;
    // Ranks and spots count from 1, species from 0. The sizes fall from 39 to 35, so two ranks
    // changing places would show.
    for (int k = 1; k <= 5; ++k) {
        s.RankName(k) = "ｱｲﾅﾒ";
        s.RankSize(k) = 40 - k;
    }
    for (int k = 0; k <= 24; ++k) {
        s.SpeciesCount(k) = 1;
        s.SpeciesMaxSize(k) = 30;
    }
    for (int k = 1; k <= 6; ++k)
        s.SpotVisits(k) = 2;
    s.RodColorBase1 = 7;
    s.RodColorBase2 = 8;
    s.RodColorBase3 = 9;
    s.RodColorOffset1 = 3;
    s.RodColorOffset2 = 4;
    s.AnglerLevel = 5;
    s.RodName = "名竿";
    s.SpareNumber = 6;
    s.SpareText1 = "a";
    s.SpareText2 = "b";
    for (forms::Var* c : {&s.Hits, &s.EarlyStrikes, &s.MissedStrikes, &s.LostFish, &s.BaitStolen,
                          &s.ByCatch, &s.FishCaught, &s.FishKept, &s.FishReleased})
        *c = 4;
}

// The record as fillRecord left it, or as a new player's; never a mix.
void expectRecord(const GameState& s, bool fresh) {
    // Each call names fillRecord's value first and the new player's second, so the two functions
    // have to be changed together. PlayerName is left to the callers, since a new player's name is
    // the one typed.
    auto num = [&](const forms::Value& v, double seasoned, double newPlayer) {
        EXPECT_EQ(v.num(), fresh ? newPlayer : seasoned);
    };
    auto text = [&](const forms::Value& v, const char* seasoned, const char* newPlayer) {
        EXPECT_EQ(v.text(), fresh ? newPlayer : seasoned);
    };
    num(s.TotalScore, 900, 0);
    num(s.Experience, 35, 0);
    num(s.HighScore, 77, 0);
    for (int k = 1; k <= 5; ++k) {
        text(s.RankName(k), "ｱｲﾅﾒ", "");
        num(s.RankSize(k), 40 - k, 0);
    }
    for (int k = 0; k <= 24; ++k) {
        num(s.SpeciesCount(k), 1, 0);
        num(s.SpeciesMaxSize(k), 30, 0);
    }
    for (int k = 1; k <= 6; ++k)
        num(s.SpotVisits(k), 2, 0);
    // A new player does not start from zeros throughout: the base colours become 255, 128 and 192,
    // and the rod gets a name.
    num(s.RodColorBase1, 7, 255);
    num(s.RodColorBase2, 8, 128);
    num(s.RodColorBase3, 9, 192);
    num(s.RodColorOffset1, 3, 0);
    num(s.RodColorOffset2, 4, 0);
    num(s.AnglerLevel, 5, 0);
    text(s.RodName, "名竿", "普通の釣竿");
    num(s.SpareNumber, 6, 0);
    text(s.SpareText1, "a", "");
    text(s.SpareText2, "b", "");
    for (const forms::Var* c :
         {&s.Hits, &s.EarlyStrikes, &s.MissedStrikes, &s.LostFish, &s.BaitStolen, &s.ByCatch,
          &s.FishCaught, &s.FishKept, &s.FishReleased})
        num(*c, 4, 0);
    // Never part of the reset.
    EXPECT_EQ(s.TimeSetting.num(), 120);
}

// Script lines and steps are queued and run in order by go(), so what a step finds out is kept in
// a local and checked afterwards.
TEST(Registration, TheBoxOpensAtTheTopLeftWithTheFocusInTheNameBox) {
    Play r;
    r.script("menu GAME TOLOKU\n"
             "expect front Form1\n"
             "expect Form1.Left = 0\n"
             "expect Form1.Top = 0\n"
             "expect Form1.Caption = 登録\n"
             "expect Form1.Label1.Caption = 名前を入力して下さい。\n"
             "expect Form1.Text1.Text = \n"
             "expect Form1.Text1.MaxLength = 15\n");
    bool focused = false;
    r.step([&] {
        // Read inside the step, when the form is open and before any key or click could move the
        // focus.
        focused = r.h.app.focused() == &r.g.Form1->Text1;
        r.h.app.textInput("太郎"); // typed at once, without a click
    });
    r.script("expect Form1.Text1.Text = 太郎\n");
    r.go();
    EXPECT_TRUE(focused);
    EXPECT_EQ(r.g.Form1->ScaleWidth(), 2730);
    EXPECT_EQ(r.g.Form1->ScaleHeight(), 1215);
    EXPECT_FALSE(r.g.Form1->ControlBox);
}

// The record is filled before the box opens, found untouched while it is open, and found to be a
// new player's after the click on OK.
TEST(Registration, OkStartsANewPlayerUnderTheNameAsTyped) {
    Play r;
    r.step([&] { fillRecord(r.s); });
    r.script("menu GAME TOLOKU\n");
    // Nothing is reset while the box is open.
    r.step([&] { expectRecord(r.s, false); });
    // One blank separates the control from the text; the other two belong to the name. Neither
    // they nor the trailing one may be trimmed.
    r.script("type Form1.Text1   太郎 \n"
             "click Form1.Command1\n"
             "expect sound S_push.WAV\n"
             "expect unloaded Form1\n");
    r.go();
    EXPECT_EQ(r.s.PlayerName.text(), "  太郎 ");
    expectRecord(r.s, true);
}

// Cancel gives the same sound as OK and unloads the form too, so the state has to tell them apart:
// 太郎 was typed, yet the name stays 花子.
TEST(Registration, CancelLeavesTheNameAndTheRecordAsTheyWere) {
    Play r;
    r.step([&] { fillRecord(r.s); });
    r.script("menu GAME TOLOKU\n"
             "type Form1.Text1 太郎\n"
             "click Form1.Command2\n"
             "expect sound S_push.WAV\n"
             "expect unloaded Form1\n");
    r.go();
    EXPECT_EQ(r.s.PlayerName.text(), "花子");
    expectRecord(r.s, false);
}

// OK with nothing typed still goes through: the name becomes empty and the seasoned record is
// reset. With no name the four place items of the menu are disabled.
TEST(Registration, AnEmptyNameRegistersNobodyAndOpensNoPlace) {
    Play r;
    r.step([&] { fillRecord(r.s); });
    r.script("menu GAME TOLOKU\n"
             "click Form1.Command1\n"
             "expect state.PlayerName = \n"
             "menu GAME\n"
             "expect kavroMDI.kavro_LOAD.Enabled = False\n"
             "expect kavroMDI.ISOZURI.Enabled = False\n"
             "expect kavroMDI.OKIZURI.Enabled = False\n"
             "expect kavroMDI.IRE.Enabled = False\n");
    r.go();
    expectRecord(r.s, true);
}

// The second choice brings the open form to the front instead of making a new one, so the typed
// text survives. Experience is the marker: set to 20 after the box opened, it would already be 0
// if choosing the item ran the reset, and it drops at OK.
TEST(Registration, ChoosingTheItemAgainKeepsTheOpenBoxAndItsText) {
    Play r;
    r.script("menu GAME TOLOKU\n"
             "type Form1.Text1 太郎\n"
             "set state.Experience = 20\n"
             "menu sonota kavrover\n"
             "expect front kavrov\n"
             "menu GAME TOLOKU\n"
             "expect front Form1\n"
             "expect Form1.Text1.Text = 太郎\n"
             "expect state.Experience = 20\n"
             "click Form1.Command1\n"
             "expect state.Experience = 0\n"
             "expect state.PlayerName = 太郎\n");
    r.go();
}

TEST(Registration, TheNameBoxTakesOnlyWhatTheShiftJisNameCanHold) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    // Two limits hold at once, sixteen bytes and fifteen characters; あ with fourteen letters meets
    // both. In あいうえおかきaくb the first eight characters take 15 bytes, so く would make 17 and is
    // refused, while b makes 16. Refused characters such as é take up no room.
    const Case cases[] = {
        {"太郎", "太郎"},
        {"ﾀﾛｳ", "ﾀﾛｳ"},         // half-width katakana
        {"Taro 1~", "Taro 1~"}, // ASCII
        {"é€😀", ""},            // not in the code page
        {"①Ⅻ髙", "①髙"},        // the vendor rows are there, U+216B is not
        // Input methods' look-alikes become the characters the file holds.
        {"〜‖−¢£¬—", "～∥－￠￡￢―"},
        {"～∥－", "～∥－"},
        // Sixteen bytes: eight full-width characters, and no ninth.
        {"あいうえおかきくけ", "あいうえおかきく"},
        {"éééあいうえおかきくけこ", "あいうえおかきく"},
        // A refused character does not end the typing: a half-width one still fits.
        {"あいうえおかきaくb", "あいうえおかきab"},
        {"〜〜〜〜〜〜〜〜〜", "～～～～～～～～"},
        // Fifteen characters, whatever their width.
        {"abcdefghijklmnopq", "abcdefghijklmno"},
        {"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀ", "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿ"},
        {"あabcdefghijklmnop", "あabcdefghijklmn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new game for each case, so the box starts empty and no earlier text counts against the
        // limits.
        Play r;
        r.script(std::string("menu GAME TOLOKU\ntype Form1.Text1 ") + c.typed + "\n" +
                 "expect Form1.Text1.Text = " + c.kept + "\n");
        r.go();
    }
}

// The room left depends on the text in the box at that moment. Eight full-width characters make 16
// bytes, so け is refused; two Backspaces leave 12 and abcd fills them up again; Delete at the
// start frees two, and x goes in at the caret, in front.
TEST(Registration, TheSixteenBytesCountAcrossTypingAndEditing) {
    Play r;
    r.script("menu GAME TOLOKU\n"
             "type Form1.Text1 あいうえお\n"
             "type Form1.Text1 かきくけ\n"
             "expect Form1.Text1.Text = あいうえおかきく\n"
             "key Backspace\nkey Backspace\n"
             "type Form1.Text1 abcd\n"
             "expect Form1.Text1.Text = あいうえおかabcd\n"
             "key Home\nkey Delete\n"
             "type Form1.Text1 x\n"
             "expect Form1.Text1.Text = xいうえおかabcd\n"
             "click Form1.Command1\n"
             "expect state.PlayerName = xいうえおかabcd\n");
    r.go();
}

TEST(Registration, TheNameTakesEveryCharacterTheCodePageGivesBackAsItself) {
    // Encodes one code point as UTF-8, so U+9ED2 becomes E9 BB 92. Surrogates would give
    // ill-formed bytes, which is why the loop below leaves them out.
    auto utf8 = [](char32_t c) {
        std::string s;
        if (c < 0x80) {
            s += static_cast<char>(c);
        } else if (c < 0x800) {
            s += static_cast<char>(0xC0 | (c >> 6));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            s += static_cast<char>(0xE0 | (c >> 12));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (c >> 18));
            s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        }
        return s;
    };
    // As many as ever: printable ASCII, the half-width katakana, JIS X 0208
    // and the vendor rows, less what reads back as another character, DEL
    // and the user-defined area.
    int held = 0;
    for (char32_t c = 0; c <= 0x1FFFF; ++c)
        if (!(c >= 0xD800 && c <= 0xDFFF)) held += horomoa::FitsPlayerFile(utf8(c));
    // The total covers the first two planes, so it notices a character gained or lost far from the
    // samples below.
    EXPECT_EQ(held, 7484);
    // U+301C and U+2212 are refused here although the name box takes them when typed: the box
    // turns them into look-alikes, and it is those that fit.
    for (char32_t c : {U'\t', U'\x7F', U'\uE000', U'\uF8FF', U'\u301C', U'\u2212', U'\uFFFD'})
        EXPECT_FALSE(horomoa::FitsPlayerFile(utf8(c))) << static_cast<unsigned>(c);
    for (char32_t c : {U' ', U'~', U'\uFF5E', U'\u2225', U'\uFF61', U'\u9ED2', U'\u9AD9'})
        EXPECT_TRUE(horomoa::FitsPlayerFile(utf8(c))) << static_cast<unsigned>(c);
}

TEST(Registration, OnlyOneWellFormedCharacterIsJudged) {
    // In order: nothing, two characters, an overlong form, a surrogate, a byte UTF-8 does not use,
    // a sequence cut short and a lone continuation byte. "ab" must fail although both of its
    // letters would fit.
    for (const char* bad : {"", "ab", "\xC0\xAF", "\xED\xA0\x80", "\xFF", "\xE4\xBA", "\x80"})
        EXPECT_FALSE(horomoa::FitsPlayerFile(bad)) << bad;
}

} // namespace

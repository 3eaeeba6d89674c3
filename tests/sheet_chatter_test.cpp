// The companions' chatter: which remark a tick posts for the place, the bait,
// the cooler, the panel's newest row and the two rolls, or that it stays
// silent; two draws at every tick; chatter off.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "fishing/kavro.h"
#include "game_play.h"
#include "shell/game.h"

namespace {

// Gives the menu items that follow GAME on the way to a place. The numbers do not run in menu
// order: 1 and 5 share one submenu, 2 and 6 another. Anything not listed ends at IRE as 3 does, so
// a mistyped place would go there unnoticed.
const char* placeItems(const std::string& spot) {
    if (spot == "1") return "kavro_LOAD TS1";
    if (spot == "5") return "kavro_LOAD TS2";
    if (spot == "2") return "ISOZURI IS1";
    if (spot == "6") return "ISOZURI IS2";
    if (spot == "4") return "OKIZURI";
    return "IRE";
}

using Rows = std::array<std::string, 7>;

// Copies the seven rows from the oldest down, so index 6 is the newest line. Being copies, the
// rows from before a tick can be compared with those after it.
Rows panel(horomoa::kavro& k) {
    forms::TextBox* boxes[] = {&k.Text4, &k.Text5, &k.Text6, &k.Text7,
                               &k.Text8, &k.Text9, &k.Text10};
    Rows out;
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = boxes[i]->Text.str();
    return out;
}

// Written as property() gives a colour back, since the test compares the two as text.
constexpr const char* Cyan = "0,255,255";

// upper and lower tell three outcomes apart: both null for silence, lower alone for one line, both
// set for two. The test looks at lower first, so an upper without a lower would count as silence.
struct Case {
    const char* spot;
    // Rolls 19 to 21, 23 to 25 and 29 answer to this row, and the whole text has to match: at roll
    // 23 "空振り･･･｡" gets a reply, while the same words with a full-width stop get none.
    const char* newest; // posted before the tick; nullptr: the welcome lines stay
    const char* bait;
    // Set apart from bait, so that both can be tried in combination. At roll 4 a 1 brings the
    // advice to change the bait, whether one is named or not; a 0 brings the line naming the bait,
    // or silence without one. Roll 7 needs a named bait and a 0.
    int unsuited;
    // Two rolls depend on it: 6 speaks with none kept and is silent with one, 8 speaks with four
    // and is silent with three.
    int kept; // fish in the cooler
    // The tick's two draws, in order. r picks the remark; from 0 to 2 it is a companion's catch,
    // and k picks the fish together with the place: k 4 is ﾋﾄﾃﾞ at place 1 and ｻﾒ at place 4. From
    // 3 up the cases leave k at 0. The rolls 41, 45 and 49 are tried with a bait, a bite and four
    // fish, so their silence is not for want of a condition.
    int r, k;
    const char* upper; // row 5 of a two-line remark
    const char* lower; // the newest row; nullptr: silence
};

// clang-format off
const Case Cases[] = {
        {"1", nullptr, "", 0, 0, 0, 0, "★そばで釣っていた釣り仲間が、", "　ﾒﾊﾞﾙを釣り上げました!!"},
        {"4", nullptr, "", 0, 0, 1, 0, "★そばで釣っていた釣り仲間が、", "　ﾋﾗﾒを釣り上げました!!"},
        {"1", nullptr, "", 0, 0, 1, 1, "★そばで釣っていた釣り仲間が、", "　ﾒﾊﾞﾙを釣り上げました!!"},
        {"4", nullptr, "", 0, 0, 2, 1, "★そばで釣っていた釣り仲間が、", "　ﾋﾗﾒを釣り上げました!!"},
        {"1", nullptr, "", 0, 0, 2, 2, "★そばで釣っていた釣り仲間が、", "　ｱｲﾅﾒを釣り上げました!!"},
        {"4", nullptr, "", 0, 0, 0, 2, "★そばで釣っていた釣り仲間が、", "　ｱｲﾅﾒを釣り上げました!!"},
        {"1", nullptr, "", 0, 0, 0, 3, "★そばで釣っていた釣り仲間が、", "　ｳﾂﾎﾞを釣り上げました!!"},
        {"4", nullptr, "", 0, 0, 1, 3, "★そばで釣っていた釣り仲間が、", "　ｳﾂﾎﾞを釣り上げました!!"},
        {"1", nullptr, "", 0, 0, 1, 4, "★そばで釣っていた釣り仲間が、", "　ﾋﾄﾃﾞを釣り上げました!!"},
        {"4", nullptr, "", 0, 0, 2, 4, "★そばで釣っていた釣り仲間が、", "　ｻﾒを釣り上げました!!"},
        {"1", nullptr, "", 0, 0, 2, 5, "★そばで釣っていた釣り仲間が、", "　ｸﾛﾀﾞｲを釣り上げました!!"},
        {"4", nullptr, "", 0, 0, 0, 5, "★そばで釣っていた釣り仲間が、", "　ｶｻｺﾞを釣り上げました!!"},
        {"3", nullptr, "", 0, 0, 2, 4, "★そばで釣っていた釣り仲間が、", "　ﾋﾄﾃﾞを釣り上げました!!"}, // the feeding course takes the shore's fish
        {"1", nullptr, "", 0, 0, 3, 0, nullptr, "釣り仲間「さっぱり釣れねェ～。」"},
        {"2", nullptr, "ｱｵｲｿﾒ", 0, 0, 4, 0, nullptr, "釣り仲間「今日は、ｱｵｲｿﾒの日だ。」"},
        {"2", nullptr, "ｱｵｲｿﾒ", 1, 0, 4, 0, nullptr, "釣り仲間「違うエサにしなさい!!」"},
        {"2", nullptr, "", 1, 0, 4, 0, nullptr, "釣り仲間「違うエサにしなさい!!」"}, // no bait on the hook
        {"2", nullptr, "", 0, 0, 4, 0, nullptr, nullptr}, // no bait, not unsuited: silent
        {"1", nullptr, "", 0, 0, 5, 0, nullptr, "釣り仲間「今日はエサ取りが多い日だ。」"},
        {"1", nullptr, "", 0, 0, 6, 0, "釣り仲間「釣れますか？」", "　　　　「まだ一匹も･･･。」"},
        {"1", nullptr, "", 0, 1, 6, 0, nullptr, nullptr}, // a fish kept: silent
        {"4", nullptr, "ｲﾜｼ", 0, 0, 7, 0, "釣り仲間「エサは何を使ってますか？」", "　　　　「なるほど、ｲﾜｼですか。」"},
        {"4", nullptr, "", 0, 0, 7, 0, nullptr, nullptr}, // no bait: silent
        {"4", nullptr, "ｲﾜｼ", 1, 0, 7, 0, nullptr, nullptr}, // unsuited bait: silent
        {"1", nullptr, "", 0, 4, 8, 0, nullptr, "釣り仲間「今日は入れ食いですね。」"},
        {"1", nullptr, "", 0, 3, 8, 0, nullptr, nullptr}, // three kept: silent
        {"1", nullptr, "", 0, 0, 9, 0, nullptr, "釣り仲間「不調だ！」"},
        {"1", nullptr, "", 0, 0, 10, 0, nullptr, "釣り仲間「調子はどうですか？」"},
        {"1", nullptr, "", 0, 0, 11, 0, nullptr, "釣り仲間「外道ばっかり・・・。」"},
        {"1", nullptr, "", 0, 0, 12, 0, nullptr, "釣り仲間「今日はいっぱい釣りました。」"},
        {"1", nullptr, "", 0, 0, 13, 0, nullptr, "釣り仲間「全然ダメ。」"},
        {"1", nullptr, "", 0, 0, 14, 0, nullptr, "釣り仲間「このエサが悪いんだ！」"},
        {"1", nullptr, "", 0, 0, 15, 0, nullptr, "釣り仲間「たまにはこういう日もあるさ。」"},
        {"1", nullptr, "", 0, 0, 16, 0, nullptr, "釣り初心者「釣りゲームで腕を磨いたはずなのに･･･。」"},
        {"1", nullptr, "", 0, 0, 17, 0, nullptr, "釣り仲間「家に帰ってホロモアでもしよっと。」"},
        {"1", nullptr, "", 0, 0, 18, 0, nullptr, "釣り仲間「腕が鳴るぜッ!!」"},
        {"1", "★きてます！", "", 0, 0, 19, 0, nullptr, "釣り仲間「合わせる時は慎重にな!!」"},
        {"1", "空振り･･･｡", "", 0, 0, 19, 0, nullptr, "釣り仲間「なんだ空振りか！」"},
        {"1", "ﾘｰﾙを巻いて下さい。", "", 0, 0, 19, 0, nullptr, "釣り仲間「どんどんリールを巻け。」"},
        {"1", "★きたッ！！", "", 0, 0, 19, 0, nullptr, nullptr}, // the other bite line: silent
        {"1", "★きてます！", "", 0, 0, 20, 0, nullptr, "釣り仲間「合わせる時は焦らずに!!」"},
        {"1", "空振り･･･｡", "", 0, 0, 20, 0, nullptr, nullptr}, // silent
        {"1", "★きてます！", "", 0, 0, 21, 0, nullptr, "釣り仲間「まだだッ!!」"},
        {"1", "ﾘｰﾙを巻いて下さい。", "", 0, 0, 21, 0, nullptr, nullptr}, // silent
        {"1", nullptr, "", 0, 0, 22, 0, nullptr, "釣り仲間「潮の動きを読むんだ!」"},
        {"2", "★きてます！", "", 0, 0, 23, 0, nullptr, "釣り仲間「し、慎重になッ!!」"},
        {"2", "空振り･･･｡", "", 0, 0, 23, 0, nullptr, "釣り仲間「おしいッ！」"},
        {"2", "ﾘｰﾙを巻いて下さい。", "", 0, 0, 23, 0, nullptr, "釣り仲間「おッ、何が釣れるかな!?」"},
        {"2", "★きてます！", "", 0, 0, 24, 0, nullptr, "釣り仲間「焦るなよッ!!」"},
        {"2", "空振り･･･｡", "", 0, 0, 24, 0, nullptr, "釣り仲間「空振りかァ。」"},
        {"2", "ﾘｰﾙを巻いて下さい。", "", 0, 0, 24, 0, nullptr, "釣り仲間「巻けェ。リールを巻け巻け～!!」"},
        {"2", "★きてます！", "", 0, 0, 25, 0, nullptr, "釣り仲間「アタリを楽しむんだ!」"},
        {"2", "空振り･･･｡", "", 0, 0, 25, 0, nullptr, "釣り仲間「よし。今のタイミングだ。」"},
        {"2", "ﾘｰﾙを巻いて下さい。", "", 0, 0, 25, 0, nullptr, "釣り仲間「バレたりして･･･。」"},
        {"2", "空振り･･･。", "", 0, 0, 23, 0, nullptr, nullptr}, // the early strike's full stop: silent
        {"2", "もう少しﾘｰﾙを巻いて下さい。", "", 0, 0, 24, 0, nullptr, nullptr}, // only part of the row: silent
        {"2", nullptr, "", 0, 0, 25, 0, nullptr, nullptr}, // the welcome line: silent
        {"1", nullptr, "", 0, 0, 26, 0, nullptr, "観光客「釣り道具を持ってくればよかった!!」"},
        {"6", nullptr, "", 0, 0, 26, 0, nullptr, "釣り仲間「滑りやすいから気を付けろ。」"},
        {"4", nullptr, "", 0, 0, 26, 0, nullptr, "釣り仲間「ｲﾜｼでデカい奴を狙おうぜ！」"},
        {"3", nullptr, "", 0, 0, 26, 0, nullptr, nullptr}, // silent
        {"1", nullptr, "", 0, 0, 27, 0, nullptr, "観光客「観ていると釣りたくなるなァ。」"},
        {"6", nullptr, "", 0, 0, 27, 0, nullptr, "釣り仲間「俺は堤防の方へ行くよ。」"},
        {"4", nullptr, "", 0, 0, 27, 0, nullptr, "釣り仲間「ｲﾜｼでデカい奴を狙ってやるぜ！」"},
        {"3", nullptr, "", 0, 0, 27, 0, nullptr, nullptr}, // silent
        {"5", nullptr, "", 0, 0, 26, 0, nullptr, "観光客「釣り道具を持ってくればよかった!!」"},
        {"2", nullptr, "", 0, 0, 27, 0, nullptr, "釣り仲間「俺は堤防の方へ行くよ。」"},
        {"1", nullptr, "", 0, 0, 28, 0, "釣り初心者「やった!タコを釣ったぞ～!!」", "釣り師「それはウミウシだ。」"},
        {"1", "★きてます！", "", 0, 0, 29, 0, nullptr, "釣り仲間「グググッと引いたら、合わせろよ!」"},
        {"1", "空振り･･･｡", "", 0, 0, 29, 0, nullptr, "釣り仲間「またアタリが来るぞ！」"},
        {"1", "ﾘｰﾙを巻いて下さい。", "", 0, 0, 29, 0, nullptr, nullptr}, // silent
        {"1", nullptr, "", 0, 0, 30, 0, nullptr, "釣り初心者「おおッ!!アオイソメに牙があるぞ!」"},
        {"5", nullptr, "", 0, 0, 31, 0, nullptr, "チビッ子「ほら見て。ヒトデがカラカラになってるよ!!」"},
        {"2", nullptr, "", 0, 0, 31, 0, nullptr, "釣り仲間「滑りやすいから気を付けろよ。」"},
        {"4", nullptr, "", 0, 0, 31, 0, nullptr, nullptr}, // silent
        {"1", nullptr, "", 0, 0, 32, 0, nullptr, "観光客「釣り道具を持ってくればよかったよ!!」"},
        {"2", nullptr, "", 0, 0, 32, 0, nullptr, nullptr}, // silent
        {"4", nullptr, "", 0, 0, 32, 0, nullptr, nullptr}, // silent
        {"5", nullptr, "", 0, 0, 33, 0, nullptr, "釣り仲間「この釣り場はエサ取りが多いぞ。」"},
        {"6", nullptr, "", 0, 0, 33, 0, nullptr, "釣り仲間「この釣り場はエサ取りが多いぞ。」"},
        {"4", nullptr, "", 0, 0, 33, 0, nullptr, "釣り仲間「船酔いしてしまった･･･。」"},
        {"5", nullptr, "", 0, 0, 34, 0, nullptr, "釣り仲間「この釣り場はエサ取りが多いぞ。」"},
        {"6", nullptr, "", 0, 0, 34, 0, nullptr, "釣り仲間「この釣り場はエサ取りが多いぞ。」"},
        {"4", nullptr, "", 0, 0, 34, 0, nullptr, "釣り仲間「船酔いしてしまった･･･。」"},
        {"5", nullptr, "", 0, 0, 35, 0, nullptr, "釣り仲間「この釣り場はエサ取りが多いぞ。」"},
        {"6", nullptr, "", 0, 0, 35, 0, nullptr, "釣り仲間「この釣り場はエサ取りが多いぞ。」"},
        {"4", nullptr, "", 0, 0, 35, 0, nullptr, "釣り仲間「船酔いしてしまった･･･。」"},
        {"1", nullptr, "", 0, 0, 34, 0, nullptr, nullptr}, // silent
        {"2", nullptr, "", 0, 0, 35, 0, nullptr, nullptr}, // silent
        {"3", nullptr, "", 0, 0, 33, 0, nullptr, nullptr}, // silent
        {"1", nullptr, "", 0, 0, 36, 0, nullptr, "観光客「今度来る時は釣竿を持ってこよう。」"},
        {"6", nullptr, "", 0, 0, 36, 0, nullptr, nullptr}, // silent
        {"3", nullptr, "", 0, 0, 36, 0, nullptr, nullptr}, // silent
        {"5", nullptr, "", 0, 0, 37, 0, nullptr, "釣り仲間「この前、アオイソメで大物のアイナメを釣ったんだ。」"},
        {"6", nullptr, "", 0, 0, 37, 0, nullptr, "釣り師「この前、サザエで石鯛を釣ったぞ。」"},
        {"4", nullptr, "", 0, 0, 37, 0, nullptr, "釣り仲間「俺はイワシを使うぞ。」"},
        {"3", nullptr, "", 0, 0, 37, 0, nullptr, nullptr}, // silent
        {"1", nullptr, "", 0, 0, 38, 0, nullptr, "釣り初心者「一度でいいから、クロダイを釣ってみたいよォ。」"},
        {"2", nullptr, "", 0, 0, 38, 0, nullptr, "釣り師「先週、マガニで石鯛を釣ったぞ。」"},
        {"4", nullptr, "", 0, 0, 38, 0, nullptr, nullptr}, // silent
        {"3", nullptr, "", 0, 0, 38, 0, nullptr, nullptr}, // silent
        {"4", nullptr, "", 0, 0, 39, 0, nullptr, "釣り初心者「この雰囲気はゲームでは味わえないよ。」"},
        {"3", nullptr, "", 0, 0, 40, 0, nullptr, "釣り初心者「釣りがこんなに面白かったなんて・・・。」"},
        {"1", "★きてます！", "ｱｵｲｿﾒ", 0, 4, 41, 0, nullptr, nullptr}, // silent
        {"1", "★きてます！", "ｱｵｲｿﾒ", 0, 4, 45, 0, nullptr, nullptr}, // silent
        {"1", "★きてます！", "ｱｵｲｿﾒ", 0, 4, 49, 0, nullptr, nullptr}, // silent
};
// clang-format on

TEST(Chatter, EachTickPostsTheRemarkOfItsRollOrNothing) {
    // Each case plays a game of its own, so neither the panel nor the cooler carries anything over
    // from the case before.
    for (const Case& c : Cases) {
        // The cases have no names, so the trace spells out their inputs. A null newest becomes
        // "-", because a null pointer must not be appended to a string.
        SCOPED_TRACE(std::string("place ") + c.spot + " r " + std::to_string(c.r) + " k " +
                     std::to_string(c.k) + " newest " + (c.newest ? c.newest : "-") + " bait '" +
                     c.bait + "' unsuited " + std::to_string(c.unsuited) + " kept " +
                     std::to_string(c.kept));
        Play p(ExperiencedPlayer);
        // Declared outside the steps: the steps fill these while go() runs, and the checks after
        // it read them.
        Rows before, after;
        std::string upperColour, lowerColour;
        p.script(std::string("menu GAME ") + placeItems(c.spot) + "\n");
        // Queued after the menu line, so the place is open and its panel there when the case sets
        // bait, cooler and newest row.
        p.step([&] {
            p.s.BaitName = c.bait;
            p.s.BaitUnsuited = c.unsuited;
            // Fills the cooler from slot 0 up, so kept 4 takes slots 0 to 3. The remarks tried
            // here turn on the number of fish, so one name does for all.
            for (int i = 0; i < c.kept; ++i)
                p.s.CatchNames(i) = "ｱｲﾅﾒ";
            // Posted in yellow, so a cyan newest row after the tick cannot be this line.
            if (c.newest) p.k().Panel.Post(c.newest, horomoa::MsgColour::Yellow);
            // Taken after the post; taken earlier, the silent cases would see their own line as a
            // change.
            before = panel(p.k());
        });
        // Both draws are fixed before time moves, r first. k is given even where it decides
        // nothing, because a tick draws twice whatever it posts. The advance may bring one remark
        // at most, or the row checks below would be out of step.
        p.script("draws " + std::to_string(c.r) + " " + std::to_string(c.k) + "\nadvance 10000\n");
        p.step([&] {
            after = panel(p.k());
            upperColour = p.k().Text9.property("ForeColor");
            lowerColour = p.k().Text10.property("ForeColor");
        });
        p.go();
        // Silence means the whole panel is unchanged, so even an empty line pushed onto it would
        // fail here.
        if (!c.lower) {
            EXPECT_EQ(after, before);
        } else if (!c.upper) {
            EXPECT_EQ(after[6], c.lower);
            EXPECT_EQ(lowerColour, Cyan);
            // One line moves the rows up by one: the former newest now stands at 5, and the former
            // second row is at the top.
            EXPECT_EQ(after[5], before[6]);
            EXPECT_EQ(after[0], before[1]);
        } else {
            // The upper half has to be posted first to end above the lower. Two lines move the
            // rows up by two, so the former newest stands at 4 and the former third row is at the
            // top.
            EXPECT_EQ(after[5], c.upper);
            EXPECT_EQ(after[6], c.lower);
            EXPECT_EQ(upperColour, Cyan);
            EXPECT_EQ(lowerColour, Cyan);
            EXPECT_EQ(after[4], before[6]);
            EXPECT_EQ(after[0], before[2]);
        }
    }
}

} // namespace

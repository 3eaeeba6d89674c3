// The companions' remarks: every ten seconds a roll picks at most one, some
// of them only in the right place, with the right bait, or in answer to what
// the panel has just said.
#include <string>

#include "fishing/kavro.h"
#include "shell/game.h"

namespace horomoa {

namespace {

// What a remark waits for.
enum class When {
    Always,
    BaitFits,     // a bait on the hook, and one that suits the place
    BaitUnsuited, // the last bait did not suit the place, on the hook or not
    NoFishKept,
    FourFishKept,
    NewestRow,    // the panel's newest row is `match`, whole
    Title,        // the place title is `match`
    SecondPlaces, // the second breakwater or the second rocks
};

struct Remark {
    int firstRoll, lastRoll;
    When when;
    const char* match;
    const char* line;   // {fish} and {bait} stand for the roll's fish and the bait
    const char* second; // the line below it, or nullptr
};

// clang-format off
const Remark Remarks[] = {
    {0, 2, When::Always, nullptr, "★そばで釣っていた釣り仲間が、", "　{fish}を釣り上げました!!"},
    {3, 3, When::Always, nullptr, "釣り仲間「さっぱり釣れねェ～。」", nullptr},
    {4, 4, When::BaitFits, nullptr, "釣り仲間「今日は、{bait}の日だ。」", nullptr},
    {4, 4, When::BaitUnsuited, nullptr, "釣り仲間「違うエサにしなさい!!」", nullptr},
    {5, 5, When::Always, nullptr, "釣り仲間「今日はエサ取りが多い日だ。」", nullptr},
    {6, 6, When::NoFishKept, nullptr, "釣り仲間「釣れますか？」", "　　　　「まだ一匹も･･･。」"},
    {7, 7, When::BaitFits, nullptr, "釣り仲間「エサは何を使ってますか？」", "　　　　「なるほど、{bait}ですか。」"},
    {8, 8, When::FourFishKept, nullptr, "釣り仲間「今日は入れ食いですね。」", nullptr},
    {9, 9, When::Always, nullptr, "釣り仲間「不調だ！」", nullptr},
    {10, 10, When::Always, nullptr, "釣り仲間「調子はどうですか？」", nullptr},
    {11, 11, When::Always, nullptr, "釣り仲間「外道ばっかり・・・。」", nullptr},
    {12, 12, When::Always, nullptr, "釣り仲間「今日はいっぱい釣りました。」", nullptr},
    {13, 13, When::Always, nullptr, "釣り仲間「全然ダメ。」", nullptr},
    {14, 14, When::Always, nullptr, "釣り仲間「このエサが悪いんだ！」", nullptr},
    {15, 15, When::Always, nullptr, "釣り仲間「たまにはこういう日もあるさ。」", nullptr},
    {16, 16, When::Always, nullptr, "釣り初心者「釣りゲームで腕を磨いたはずなのに･･･。」", nullptr},
    {17, 17, When::Always, nullptr, "釣り仲間「家に帰ってホロモアでもしよっと。」", nullptr},
    {18, 18, When::Always, nullptr, "釣り仲間「腕が鳴るぜッ!!」", nullptr},
    {19, 19, When::NewestRow, BiteMessageComing, "釣り仲間「合わせる時は慎重にな!!」", nullptr},
    {19, 19, When::NewestRow, MissedStrikeLine, "釣り仲間「なんだ空振りか！」", nullptr},
    {19, 19, When::NewestRow, ReelInLine, "釣り仲間「どんどんリールを巻け。」", nullptr},
    {20, 20, When::NewestRow, BiteMessageComing, "釣り仲間「合わせる時は焦らずに!!」", nullptr},
    {21, 21, When::NewestRow, BiteMessageComing, "釣り仲間「まだだッ!!」", nullptr},
    {22, 22, When::Always, nullptr, "釣り仲間「潮の動きを読むんだ!」", nullptr},
    {23, 23, When::NewestRow, BiteMessageComing, "釣り仲間「し、慎重になッ!!」", nullptr},
    {23, 23, When::NewestRow, MissedStrikeLine, "釣り仲間「おしいッ！」", nullptr},
    {23, 23, When::NewestRow, ReelInLine, "釣り仲間「おッ、何が釣れるかな!?」", nullptr},
    {24, 24, When::NewestRow, BiteMessageComing, "釣り仲間「焦るなよッ!!」", nullptr},
    {24, 24, When::NewestRow, MissedStrikeLine, "釣り仲間「空振りかァ。」", nullptr},
    {24, 24, When::NewestRow, ReelInLine, "釣り仲間「巻けェ。リールを巻け巻け～!!」", nullptr},
    {25, 25, When::NewestRow, BiteMessageComing, "釣り仲間「アタリを楽しむんだ!」", nullptr},
    {25, 25, When::NewestRow, MissedStrikeLine, "釣り仲間「よし。今のタイミングだ。」", nullptr},
    {25, 25, When::NewestRow, ReelInLine, "釣り仲間「バレたりして･･･。」", nullptr},
    {26, 26, When::Title, PlaceTitle::Breakwater, "観光客「釣り道具を持ってくればよかった!!」", nullptr},
    {26, 26, When::Title, PlaceTitle::Rocks, "釣り仲間「滑りやすいから気を付けろ。」", nullptr},
    {26, 26, When::Title, PlaceTitle::Offshore, "釣り仲間「ｲﾜｼでデカい奴を狙おうぜ！」", nullptr},
    {27, 27, When::Title, PlaceTitle::Breakwater, "観光客「観ていると釣りたくなるなァ。」", nullptr},
    {27, 27, When::Title, PlaceTitle::Rocks, "釣り仲間「俺は堤防の方へ行くよ。」", nullptr},
    {27, 27, When::Title, PlaceTitle::Offshore, "釣り仲間「ｲﾜｼでデカい奴を狙ってやるぜ！」", nullptr},
    {28, 28, When::Always, nullptr, "釣り初心者「やった!タコを釣ったぞ～!!」", "釣り師「それはウミウシだ。」"},
    {29, 29, When::NewestRow, BiteMessageComing, "釣り仲間「グググッと引いたら、合わせろよ!」", nullptr},
    {29, 29, When::NewestRow, MissedStrikeLine, "釣り仲間「またアタリが来るぞ！」", nullptr},
    {30, 30, When::Always, nullptr, "釣り初心者「おおッ!!アオイソメに牙があるぞ!」", nullptr},
    {31, 31, When::Title, PlaceTitle::Breakwater, "チビッ子「ほら見て。ヒトデがカラカラになってるよ!!」", nullptr},
    {31, 31, When::Title, PlaceTitle::Rocks, "釣り仲間「滑りやすいから気を付けろよ。」", nullptr},
    {32, 32, When::Title, PlaceTitle::Breakwater, "観光客「釣り道具を持ってくればよかったよ!!」", nullptr},
    {33, 35, When::SecondPlaces, nullptr, "釣り仲間「この釣り場はエサ取りが多いぞ。」", nullptr},
    {33, 35, When::Title, PlaceTitle::Offshore, "釣り仲間「船酔いしてしまった･･･。」", nullptr},
    {36, 36, When::Title, PlaceTitle::Breakwater, "観光客「今度来る時は釣竿を持ってこよう。」", nullptr},
    {37, 37, When::Title, PlaceTitle::Breakwater, "釣り仲間「この前、アオイソメで大物のアイナメを釣ったんだ。」", nullptr},
    {37, 37, When::Title, PlaceTitle::Rocks, "釣り師「この前、サザエで石鯛を釣ったぞ。」", nullptr},
    {37, 37, When::Title, PlaceTitle::Offshore, "釣り仲間「俺はイワシを使うぞ。」", nullptr},
    {38, 38, When::Title, PlaceTitle::Breakwater, "釣り初心者「一度でいいから、クロダイを釣ってみたいよォ。」", nullptr},
    {38, 38, When::Title, PlaceTitle::Rocks, "釣り師「先週、マガニで石鯛を釣ったぞ。」", nullptr},
    {39, 39, When::Always, nullptr, "釣り初心者「この雰囲気はゲームでは味わえないよ。」", nullptr},
    {40, 40, When::Always, nullptr, "釣り初心者「釣りがこんなに面白かったなんて・・・。」", nullptr},
};
// clang-format on

// The fish a companion lands, by the second roll: along the shore, and at sea.
const char* const ShoreCatch[6] = {"ﾒﾊﾞﾙ", "ﾒﾊﾞﾙ", "ｱｲﾅﾒ", "ｳﾂﾎﾞ", "ﾋﾄﾃﾞ", "ｸﾛﾀﾞｲ"};
const char* const SeaCatch[6] = {"ﾋﾗﾒ", "ﾋﾗﾒ", "ｱｲﾅﾒ", "ｳﾂﾎﾞ", "ｻﾒ", "ｶｻｺﾞ"};

std::string fill(std::string text, const std::string& fish, const std::string& bait) {
    for (auto [mark, word] : {std::pair{"{fish}", &fish}, std::pair{"{bait}", &bait}})
        if (auto at = text.find(mark); at != std::string::npos)
            text.replace(at, std::string(mark).size(), *word);
    return text;
}

} // namespace

void kavro::Timer4_Timer() {
    // Both rolls at every tick, used or not, so that a replay draws alike.
    Value r = app().draw(50);
    Value k = app().draw(6);
    const auto& catches = s.SpotCode == Spot::Offshore ? SeaCatch : ShoreCatch;
    std::string fish = catches[static_cast<std::size_t>(k.whole())];

    Value newest = Text10.Text;
    Value title = Text3.Text;
    bool baitFits = s.BaitName != "" && s.BaitUnsuited == 0;
    auto applies = [&](const Remark& m) {
        switch (m.when) {
        case When::Always:
            return true;
        case When::BaitFits:
            return baitFits;
        case When::BaitUnsuited:
            return s.BaitUnsuited == 1;
        case When::NoFishKept:
            return s.CatchNames(0) == "";
        case When::FourFishKept:
            return s.CatchNames(3) != "";
        case When::NewestRow:
            return newest == m.match;
        case When::Title:
            return title == m.match;
        case When::SecondPlaces:
            return s.SpotCode == Spot::Breakwater2 || s.SpotCode == Spot::Rocks2;
        }
        return false;
    };

    for (const Remark& m : Remarks) {
        if (r < m.firstRoll || r > m.lastRoll || !applies(m)) continue;
        std::string bait = s.BaitName.text();
        if (m.second) {
            Panel.MsgScroll2();
            Panel.MsgColor(MessagePanel::Newest - 1) = ChatColor;
            Panel.MsgColor(MessagePanel::Newest) = ChatColor;
            Panel.MsgText(MessagePanel::Newest - 1) = fill(m.line, fish, bait);
            Panel.MsgText(MessagePanel::Newest) = fill(m.second, fish, bait);
        } else {
            Panel.MsgScroll1();
            Panel.MsgText(MessagePanel::Newest) = fill(m.line, fish, bait);
            Panel.MsgColor(MessagePanel::Newest) = ChatColor;
        }
        break; // the rows of one roll exclude one another
    }
    // Also on a silent tick: it keeps the log's copy of the panel current.
    Panel.MsgShow();
}

} // namespace horomoa

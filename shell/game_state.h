#pragma once
// The game's one set of variables. Every form reads and writes them directly
// by name; each starts empty, which counts as 0 and as "".
#include <array>
#include <map>
#include <string>

#include "forms/value.h"

namespace horomoa {

using forms::Value;
using forms::Var;
using forms::VarArray;

// Place codes, as texts: the empty text means no outing runs.
namespace Spot {
inline constexpr const char* Breakwater1 = "1";
inline constexpr const char* Breakwater2 = "5";
inline constexpr const char* Rocks1 = "2";
inline constexpr const char* Rocks2 = "6";
inline constexpr const char* Offshore = "4";
inline constexpr const char* Feeding = "3";
} // namespace Spot

// The species in the order that indexes the per-species counters.
inline const std::array<const char*, 19> SpeciesList = {
    "ｱｲﾅﾒ",  "ｼﾛｷﾞｽ", "ｲｼｶﾞﾚｲ", "ｸﾛｿｲ", "ﾒﾊﾞﾙ", "ｳﾐﾀﾅｺﾞ", "ｼﾏﾀﾞｲ", "ｲｼﾀﾞｲ", "ｸﾛﾀﾞｲ", "ｳﾏﾂﾞﾗﾊｷﾞ",
    "ｶﾜﾊｷﾞ", "ﾋﾗﾒ",   "ｻﾒ",     "ｶｻｺﾞ", "ｲｼﾓﾁ", "ﾒｼﾞﾅ",   "ｲｽｽﾞﾐ", "ｼﾏｲｻｷ", "ｷｭｰｾﾝ",
};

// Junk catches: landed and kept like fish, but with no size and no species slot.
inline const std::array<const char*, 5> ByCatchNames = {
    "ﾜﾀﾘｶﾞﾆ(外道)", "ｳﾂﾎﾞ(外道)", "ﾋﾄﾃﾞ(外道)", "ｳﾐｳｼ(外道)", "ﾈﾝﾌﾞﾂﾀﾞｲ(外道)",
};

inline constexpr const char* DefaultRodName = "普通の釣竿";
inline constexpr const char* BiteMessageBoth = "★きたッ！！";
inline constexpr const char* BiteMessageComing = "★きてます！";

struct GameState : forms::VarTable {
    // Place and timing
    Var SpotCode{this, "SpotCode"};
    Var BiteInterval0{this, "BiteInterval0"};
    Var SinkTime{this, "SinkTime"};
    Var TimeSetting{this, "TimeSetting"};
    Var TimeLimit{this, "TimeLimit"};

    // Outing score and clock
    Var Score{this, "Score"};
    Var CatchPoints{this, "CatchPoints"};
    Var ClockTicks{this, "ClockTicks"};
    Var TackleAway{this, "TackleAway"};
    Var FileDialogMode{this, "FileDialogMode"};

    // Catch hand-over: the fish just drawn or landed
    Var FishName{this, "FishName"};
    Var FishSize{this, "FishSize"};
    Var FishSpan{this, "FishSpan"};
    Var CatchDialogState{this, "CatchDialogState"};

    // Cooler lists, slots 0 to 4
    VarArray<5> CatchNames{this, "CatchNames"};
    VarArray<5> CatchSizes{this, "CatchSizes"};
    Var CatchCount{this, "CatchCount"};

    // Options
    Var ChatterOff{this, "ChatterOff"};
    Var BiteMessage{this, "BiteMessage"};
    Var MusicOff{this, "MusicOff"};
    Var SoundOff{this, "SoundOff"};

    // Log of the message panel, in memory only
    Var MessageLog{this, "MessageLog"};
    Var MessageLogFull{this, "MessageLogFull"};
    Var LoggingOn{this, "LoggingOn"};

    // Player record mirror
    Var PlayerName{this, "PlayerName"};
    Var TotalScore{this, "TotalScore"};
    Var Experience{this, "Experience"};
    Var HighScore{this, "HighScore"};
    VarArray<5, 1> RankName{this, "RankName"};
    VarArray<5, 1> RankSize{this, "RankSize"};
    VarArray<25> SpeciesCount{this, "SpeciesCount"};
    VarArray<25> SpeciesMaxSize{this, "SpeciesMaxSize"};
    // Indexed by the place code's number: SpotVisits(1) counts place "1".
    VarArray<6, 1> SpotVisits{this, "SpotVisits"};
    Var RodColorBase1{this, "RodColorBase1"};
    Var RodColorBase2{this, "RodColorBase2"};
    Var RodColorBase3{this, "RodColorBase3"};
    Var RodColorOffset1{this, "RodColorOffset1"};
    Var RodColorOffset2{this, "RodColorOffset2"};
    Var AnglerLevel{this, "AnglerLevel"};
    Var RodName{this, "RodName"};
    Var SpareNumber{this, "SpareNumber"};
    Var SpareText1{this, "SpareText1"};
    Var SpareText2{this, "SpareText2"};
    Var RecordNumber{this, "RecordNumber"};
    // The bytes each text of the player file was loaded from, with the text
    // they gave: a save writes those very bytes back while the variable still
    // holds that text, so a text the game left alone survives byte for byte.
    struct LoadedText {
        std::string bytes, text;
    };
    std::map<const Value*, LoadedText> PlayerFileTexts;

    // Result counters
    Var Hits{this, "Hits"};
    Var EarlyStrikes{this, "EarlyStrikes"};
    Var MissedStrikes{this, "MissedStrikes"};
    Var LostFish{this, "LostFish"};
    Var BaitStolen{this, "BaitStolen"};
    Var ByCatch{this, "ByCatch"};
    Var FishCaught{this, "FishCaught"};
    Var FishKept{this, "FishKept"};
    Var FishReleased{this, "FishReleased"};

    // Cast-cycle state of the fishing screen and the bait chooser
    Var RoundStage{this, "RoundStage"};
    Var ReelCount{this, "ReelCount"};
    Var PullStrength{this, "PullStrength"};
    Var Nibbling{this, "Nibbling"};
    Var BiteShown{this, "BiteShown"};
    Var StrikeMiss{this, "StrikeMiss"};
    Var BaitName{this, "BaitName"};
    Var BaitChosen{this, "BaitChosen"};
    Var BaitFormOpened{this, "BaitFormOpened"};
    Var BaitUnsuited{this, "BaitUnsuited"};
    Var BottomFirstReel{this, "BottomFirstReel"};
    Var ReelQuiet{this, "ReelQuiet"};
    Var ShakePhase{this, "ShakePhase"};
    Var RodTipY{this, "RodTipY"};
    Var AnimFrame{this, "AnimFrame"};
    Var CastStep{this, "CastStep"};
    Var ViewState{this, "ViewState"};
    Var ShoreKind{this, "ShoreKind"};
    Var OffshoreFlag{this, "OffshoreFlag"};
    Var KeepSky{this, "KeepSky"};
    Var NewSession{this, "NewSession"};
    Var FishMax{this, "FishMax"};
    Var FishPoints{this, "FishPoints"};
    Var FishRoll{this, "FishRoll"};
};

} // namespace horomoa

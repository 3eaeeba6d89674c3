#include "records/Form1.h"

#include <optional>
#include <utility>

#include "records/cp932.h"
#include "records/player_record.h"
#include "shell/game.h"
#include "shell/sound.h"

namespace horomoa {

namespace {

// Input methods give these look-alikes where the player file holds the
// character on the right; typed as they come, they would never read back.
constexpr std::pair<const char*, const char*> LookAlikes[] = {
    {"〜", "～"}, {"‖", "∥"}, {"−", "－"}, {"¢", "￠"}, {"£", "￡"}, {"¬", "￢"}, {"—", "―"},
};

std::string PlayerFileCharacter(std::string_view ch) {
    for (auto [typed, held] : LookAlikes)
        if (ch == typed) return held;
    return std::string(ch);
}

// The whole name must fit the file's field, so that the name the player sees
// is the name the file keeps.
bool FitsNameField(std::string_view name) {
    return cp932::encode(name).size() <= PlayerRecord::NameLength;
}

} // namespace

Form1::Form1(Application& app, Game& g)
    : FormBase(app, "Form1",
               {.Kind = FormKind::MDIChild,
                .Caption = "登録",
                .BorderStyle = FormBorder::FixedDialog,
                .ControlBox = false,
                .MinButton = false,
                .MaxButton = false,
                .ClientWidth = 2730,
                .ClientHeight = 1215}),
      g(g) {
    Text1.Substitute = PlayerFileCharacter;
    Text1.Accepts = FitsPlayerFile;
    Text1.AcceptsText = FitsNameField;
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
}

void Form1::Form_Load() {
    Top = 0;
    Left = 0;
}

void Form1::Command1_Click() {
    PlayClickSound();
    // The old record goes only now, when a new player takes its place.
    ResetPlayerRecord(g.state);
    g.state.PlayerName = Text1.Text.str(); // as typed, blanks and all
    g.Form1.Unload();
}

void Form1::Command2_Click() {
    PlayClickSound();
    g.Form1.Unload();
}

void Form1::PlayClickSound() {
    PlaySoundEffect(g, Wav::Push);
}

bool FitsPlayerFile(std::string_view ch) {
    std::optional<std::string> bytes = cp932::encodeChar(ch);
    if (!bytes || cp932::decode(*bytes) != ch) return false;
    unsigned char lead = static_cast<unsigned char>(ch[0]);
    // Neither control characters nor DEL, nor the user-defined area, which
    // has no agreed glyph.
    if (lead < 0x20 || lead == 0x7F) return false;
    return !(ch >= "\uE000" && ch <= "\uF8FF");
}

void ResetPlayerRecord(GameState& s) {
    s.HighScore = 0;
    for (int k = 1; k <= 5; ++k) {
        s.RankName(k) = "";
        s.RankSize(k) = 0;
    }
    s.RodColorBase1 = 255;
    s.RodColorBase2 = 128;
    s.RodColorBase3 = 192;
    s.AnglerLevel = 0;
    s.RodName = DefaultRodName;
    for (const char* spot : {Spot::Breakwater1, Spot::Rocks1, Spot::Offshore, Spot::Feeding})
        s.SpotVisits(Value(spot)) = 0;
    s.RodColorOffset1 = 0;
    s.RodColorOffset2 = 0;
    for (const char* spot : {Spot::Breakwater2, Spot::Rocks2})
        s.SpotVisits(Value(spot)) = 0;
    for (int k = 0; k <= 24; ++k)
        s.SpeciesCount(k) = 0;
    for (int k = 0; k <= 24; ++k)
        s.SpeciesMaxSize(k) = 0;
    for (Var* counter : {&s.Hits, &s.EarlyStrikes, &s.MissedStrikes, &s.LostFish, &s.BaitStolen,
                         &s.ByCatch, &s.FishCaught, &s.FishKept, &s.FishReleased})
        *counter = 0;
    s.SpareNumber = 0;
    s.SpareText1 = "";
    s.SpareText2 = "";
    s.TotalScore = 0;
    s.Experience = 0;
}

} // namespace horomoa

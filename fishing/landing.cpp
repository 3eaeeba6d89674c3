// A landed fish: the catch display, the best five, the cooler.
#include "fishing/kavro.h"

#include "shell/game.h"

namespace horomoa {

namespace {

constexpr int CoolerSlots = 5;

} // namespace

bool kavro::CatchDisplayWaiting() {
    if (s.CatchDialogState != CatchDialog::Shown) return false;
    g.KAVROTSUTTA.Show();
    return true;
}

// Entries k to 4 move down one place, from the bottom up; place 5 drops out.
void kavro::RankInsert(int k) {
    for (int i = 4; i >= k; --i) {
        s.RankSize(i + 1) = s.RankSize(i);
        s.RankName(i + 1) = s.RankName(i);
    }
    s.RankSize(k) = s.FishSize;
    s.RankName(k) = s.FishName;
}

void kavro::LandFish() {
    if (s.CatchDialogState > CatchDialog::Shown) {
        // The answer is in: the catch line, the cooler, and the cycle is over.
        Value line = s.FishName & " を釣りました!";
        if (s.FishSize > 0) line = s.FishSize & "cmの" & line;
        Panel.ReplaceNewest(line, MsgColour::Yellow);
        if (s.CatchDialogState != CatchDialog::Released) {
            // A full cooler takes no sixth fish, and the fish earns no size points.
            if (s.CatchCount < CoolerSlots) {
                s.CatchNames(s.CatchCount) = s.FishName;
                s.CatchSizes(s.CatchCount) = s.FishSize;
                s.Score = s.Score + s.FishPoints * s.FishSize;
            }
            s.CatchCount = s.CatchCount + 1;
            s.FishName = "";
            s.FishSpan = 0;
            s.FishMax = 0;
            s.FishPoints = 0;
        }
        s.CatchDialogState = CatchDialog::None;
        g.KAVROTSUTTA.Unload();
        ShowCooler();
        s.RoundStage = Stage::Idle;
        s.BaitName = "";
        return;
    }

    // Just landed: the hold-the-rod button goes with the fish.
    Image3.Top = ParkedTop;
    s.Score = s.Score + 1;
    // Experience by size: 1 for any catch, 2 above 29 cm, 4 above 39, 7 above 49.
    s.CatchPoints = s.CatchPoints + 1;
    if (s.FishSize > 29) s.CatchPoints = s.CatchPoints + 1;
    if (s.FishSize > 39) s.CatchPoints = s.CatchPoints + 2;
    if (s.FishSize > 49) s.CatchPoints = s.CatchPoints + 3;
    g.KAVROTSUTTA.Show();
    // Before the answer, so a released fish counts among the best five too.
    for (int k = 1; k <= 5; ++k)
        if (s.RankSize(k) < s.FishSize) {
            RankInsert(k);
            break;
        }
}

void kavro::ShowCooler() {
    g.Form2.ShowModal();
    g.Form2.Unload();
}

void kavro::Image1_Click() {
    Value ranking;
    for (int k = 1; k <= 5; ++k)
        ranking = ranking & (k > 1 ? "\r" : "") & s.RankName(k) & s.RankSize(k);
    app().MsgBox(ranking.text(), vbOKOnly, "ﾗﾝｷﾝｸﾞ");

    Value visits = "堤防" & s.SpotVisits(1) & "\r" & "磯" & s.SpotVisits(2) & "\r" & "沖" &
                   s.SpotVisits(4) & "\r" & "入食" & s.SpotVisits(3);
    app().MsgBox(visits.text());

    Value counters = s.Hits & s.EarlyStrikes & s.MissedStrikes & "\r" & s.LostFish & s.BaitStolen &
                     s.ByCatch & "\r" & s.FishCaught & s.FishKept & s.FishReleased;
    app().MsgBox(counters.text());
}

} // namespace horomoa

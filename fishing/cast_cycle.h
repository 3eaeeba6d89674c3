#pragma once
// The cast cycle: one cast from the bait to a landed or lost fish. No single
// procedure runs it; the fishing screen's clicks and timers read and write
// its state one event at a time, and RoundStage decides what each event may
// do. The state lives in GameState (the cast-cycle group) and in the fishing
// screen's own variables (kavro.h).
//
// RoundStage, the stage of the cast cycle:
//
// | Stage      | Meaning                                     | What runs                      |
// |------------|---------------------------------------------|--------------------------------|
// | 0 Idle     | no bait in the water; place background      | clock, chatter, water timer    |
// | 1 Baited   | a bait is on the hook; only inside the cast | -                              |
// |            | click that put it there                     |                                |
// | 2 Sinking  | the rig sinks (Timer1), then lies on the    | Timer8 (baiting), Timer1       |
// |            | bottom with a slack line                    |                                |
// | 3 Waiting  | the line is tight; the bite timer ticks     | Timer2; Timer5 while nibbling  |
// | 4 Bite     | the bite call was posted, the fish drawn    | Timer2 (may lose it), Timer5   |
// | 5 Hooked   | strike animation, then the fight view       | Timer7, then Timer6 (the pull) |
//
// Every move of RoundStage:
//
// | From | To | Made by                     | When                                            |
// |------|----|-----------------------------|-------------------------------------------------|
// | 0    | 1  | ChooseBait (Picture11_Click)| a cast with BaitName set                        |
// | 1    | 2  | Picture11_Click             | the same click: Timer1 starts with SinkTime     |
// | 2    | 3  | Picture1_Click              | the turn that brings ReelCount to 10: "OK!!"   |
// | 3    | 4  | Timer2_Timer                | a bite roll below 4                             |
// | 4    | 3  | Timer2_Timer                | the bite is lost (BiteWait + 1400)              |
// | 4    | 5  | Command5_Click              | a HIT; Timer2 stops                             |
// | 4    | 3  | Command5_Click              | a strike without a HIT (BiteWait + 150)         |
// | 3    | 0  | Picture1_Click              | the sixth turn while waiting: re-baiting        |
// | 5    | 0  | Picture1_Click              | the fish gets away, or is landed (> 30 turns)   |
// | 5    | 0  | Timer6_Timer                | the pull passes 90: the line breaks             |
// | 0    | 0  | LandFish, second half       | after keep or release; BaitName emptied         |
// | any  | 0  | kavroMDI::kavroend_Click    | the tackle is put away; the screen unloads      |
//
// Every return to stage 0 by the reel or the line break first calls
// ResetView, then sets ReelCount 1 and KeepSky 1 and runs kavro::Form_Load
// again, which puts the screen back to rest without the welcome lines.
// ReelCount 0 and NewSession 1 are how the screen tells a new outing apart.

namespace horomoa {

namespace Stage {
inline constexpr int Idle = 0;
inline constexpr int Baited = 1;
inline constexpr int Sinking = 2;
inline constexpr int Waiting = 3;
inline constexpr int Bite = 4;
inline constexpr int Hooked = 5;
} // namespace Stage

// ViewState: what the view area shows.
namespace View {
inline constexpr int Background = 0;
inline constexpr int Fishing = 1; // KAVROTYU: sky, rod, line and water
inline constexpr int Fight = 2;   // Image10 with the line and the shadow over it
} // namespace View

// ShoreKind: which scenery and fish table a place uses; 0 before the first
// set-up of an outing and throughout an offshore one (OffshoreFlag marks that).
namespace Shore {
inline constexpr int None = 0;
inline constexpr int Rocks = 1;
inline constexpr int Breakwater = 2;
} // namespace Shore

// CatchDialogState: where the catch display stands.
namespace CatchDialog {
inline constexpr int None = 0;
inline constexpr int Shown = 1;
inline constexpr int Kept = 2;
inline constexpr int Released = 3;
} // namespace CatchDialog

// Where a view picture stands when it is in sight.
inline constexpr int ViewTop = 120;

} // namespace horomoa

#pragma once
// The fishing screen: the view area on the left, where the scenes of a cast
// cycle are stacked and shown one at a time by moving them; the place title
// and the cast, rod, strike, hold and reel buttons on the right; the
// remaining time, the bait and the message panel below. The labels and
// frames are drawn in the form's own picture.
#include "fishing/cast_cycle.h"
#include "fishing/message_panel.h"
#include "forms/application.h"

namespace horomoa {

class Game;
using namespace forms;

inline const forms::Font BoxFont{.name = "ＭＳ Ｐゴシック", .size = 12, .bold = true};
inline const forms::Font StrikeFont{.name = "ＭＳ Ｐゴシック", .size = 9, .bold = true};

// The place titles over the buttons; the companions go by them too.
namespace PlaceTitle {
inline constexpr const char* Breakwater = "堤防釣り編";
inline constexpr const char* Rocks = "磯釣り編";
inline constexpr const char* Offshore = "沖釣り編";
inline constexpr const char* Feeding = "入食編";
} // namespace PlaceTitle

class kavro : public FormBase {
  public:
    kavro(Application& app, Game& g);

    // One of the seven rows of the message panel, 240 twips apart.
    static TextBoxDesign MessageRow(int top, const char* name) {
        return {.Left = 360,
                .Top = top,
                .Width = 4815,
                .Height = 270,
                .TabStop = false,
                .Text = name,
                .BackColor = Color::rgb(0, 0, 0),
                .ForeColor = Color::rgb(255, 255, 255),
                .Appearance = Appearance::Flat};
    }

    // The bait and remaining-time boxes on the yellow ground.
    static TextBoxDesign YellowBox(int left, int top, int width, int height) {
        return {.Left = left,
                .Top = top,
                .Width = width,
                .Height = height,
                .TabStop = false,
                .BackColor = Color::rgb(255, 255, 0),
                .ForeColor = Color::sys(SystemColor::WindowText),
                .Font = BoxFont,
                .BorderStyle = BorderStyle::None,
                .Appearance = Appearance::Flat};
    }

    // The controls, topmost first.
    Timer Timer8{*this, "Timer8", {.Interval = 0}}; // baiting animation steps
    // The baiting animation: hands putting the bait on the hook, two frames.
    PictureBox Picture8{
        *this,
        "Picture8",
        {.Left = 120, .Top = ParkedTop, .Width = 2775, .Height = 2775, .Picture = true}};
    PictureBox Picture9{*this,
                        "Picture9",
                        {.Container = &Picture8,
                         .Left = 0,
                         .Top = ParkedTop,
                         .Width = 2775,
                         .Height = 2775,
                         .Picture = true,
                         .BorderStyle = BorderStyle::None}};
    Timer Timer7{*this, "Timer7", {.Interval = 0}};              // strike animation steps
    TextBox Text6{*this, "Text6", MessageRow(4200, "Text6")};    // row 2
    TextBox Text5{*this, "Text5", MessageRow(3960, "Text5")};    // row 1
    TextBox Text4{*this, "Text4", MessageRow(3720, "Text4")};    // row 0, the oldest
    TextBox Text10{*this, "Text10", MessageRow(5160, "Text10")}; // row 6, the newest
    TextBox Text9{*this, "Text9", MessageRow(4920, "Text9")};    // row 5
    TextBox Text8{*this, "Text8", MessageRow(4680, "Text8")};    // row 4
    TextBox Text7{*this, "Text7", MessageRow(4440, "Text7")};    // row 3
    // The place title.
    TextBox Text3{*this,
                  "Text3",
                  {.Left = 3600,
                   .Top = 120,
                   .Width = 1455,
                   .Height = 270,
                   .TabStop = false,
                   .Alignment = Alignment::Center,
                   .BackColor = Color::rgb(255, 0, 0),
                   .ForeColor = Color::rgb(255, 255, 0),
                   .Font = BoxFont,
                   .BorderStyle = BorderStyle::None,
                   .Appearance = Appearance::Flat}};
    // The bait on the hook.
    TextBox Text2{*this, "Text2", YellowBox(4200, 3120, 960, 315)};
    // The remaining time of the outing, in clock ticks.
    TextBox Text1{*this, "Text1", YellowBox(1680, 3120, 930, 300)};
    Timer Timer6{*this, "Timer6", {.Interval = 150}}; // the water, and the fish's pull
    // The cast button drawn pressed, shown over Picture11 while a cast is handled.
    PictureBox Picture2{*this,
                        "Picture2",
                        {.Left = 4200,
                         .Top = ParkedTop,
                         .Width = 975,
                         .Height = 975,
                         .Picture = true,
                         .BorderStyle = BorderStyle::None}};
    Timer Timer5{*this, "Timer5", {.Interval = 0}}; // the rod shakes
    // The fishing view: sky, rod, line and water. The sky is loaded at run time.
    PictureBox KAVROTYU{*this,
                        "KAVROTYU",
                        {.Left = 120,
                         .Top = ParkedTop,
                         .Width = 2775,
                         .Height = 2775,
                         .BackColor = Color::rgb(0, 255, 255)}};
    // The rod: three strokes whose first ends form the tip.
    Line Line2{*this,
               "Line2",
               {.Container = &KAVROTYU,
                .X1 = 1320,
                .Y1 = 1320,
                .X2 = 2760,
                .Y2 = 1500,
                .BorderColor = Color::rgb(128, 0, 0),
                .BorderWidth = 2}};
    // The fishing line, from the rod tip into the water.
    Line Line4{*this,
               "Line4",
               {.Container = &KAVROTYU,
                .X1 = 1320,
                .Y1 = 1320,
                .X2 = 1320,
                .Y2 = 2280,
                .BorderColor = Color::rgb(255, 255, 255)}};
    Line Line3{*this,
               "Line3",
               {.Container = &KAVROTYU,
                .X1 = 1340,
                .Y1 = 1320,
                .X2 = 2760,
                .Y2 = 1470,
                .BorderColor = Color::rgb(192, 0, 0),
                .BorderWidth = 2}};
    Line Line1{*this,
               "Line1",
               {.Container = &KAVROTYU,
                .X1 = 1320,
                .Y1 = 1320,
                .X2 = 2760,
                .Y2 = 1440,
                .BorderColor = Color::rgb(255, 0, 0),
                .BorderWidth = 2}};
    // The water surface; its frames are loaded at run time.
    Image Image2{*this,
                 "Image2",
                 {.Container = &KAVROTYU, .Left = 0, .Top = 1800, .Width = 2775, .Height = 975}};
    // The rig in the water: the angler holding the rod out.
    PictureBox Picture17{
        *this,
        "Picture17",
        {.Left = 120, .Top = ParkedTop, .Width = 2775, .Height = 2775, .Picture = true}};
    // Strike.
    CommandButton Command5{*this,
                           "Command5",
                           {.Left = 3120,
                            .Top = 1560,
                            .Width = 975,
                            .Height = 270,
                            .Caption = "合わせる",
                            .Appearance = Appearance::Flat,
                            .BackColor = Color::sys(SystemColor::Window),
                            .Font = StrikeFont}};
    // The strike animation: its last frame, holding the first two.
    PictureBox Picture16{
        *this,
        "Picture16",
        {.Left = 120, .Top = ParkedTop, .Width = 2775, .Height = 2775, .Picture = true}};
    PictureBox Picture4{*this,
                        "Picture4",
                        {.Container = &Picture16,
                         .Left = 0,
                         .Top = 0,
                         .Width = 2775,
                         .Height = 2775,
                         .Picture = true}};
    PictureBox Picture5{*this,
                        "Picture5",
                        {.Container = &Picture16,
                         .Left = 0,
                         .Top = 0,
                         .Width = 2775,
                         .Height = 2775,
                         .Picture = true}};
    // Cast.
    PictureBox Picture11{*this,
                         "Picture11",
                         {.Left = 4200,
                          .Top = 720,
                          .Width = 975,
                          .Height = 975,
                          .Picture = true,
                          .BorderStyle = BorderStyle::None,
                          .BackColor = Color::rgb(255, 255, 255),
                          .ForeColor = Color::rgb(255, 255, 255)}};
    // Offshore.
    PictureBox Picture10{
        *this,
        "Picture10",
        {.Left = 120, .Top = ParkedTop, .Width = 2775, .Height = 2775, .Picture = true}};
    // Rocks 1, and the feeding course.
    PictureBox Picture7{
        *this,
        "Picture7",
        {.Left = 120, .Top = ParkedTop, .Width = 2775, .Height = 2775, .Picture = true}};
    // Reel.
    PictureBox Picture1{*this,
                        "Picture1",
                        {.Left = 4200,
                         .Top = 1800,
                         .Width = 975,
                         .Height = 975,
                         .Picture = true,
                         .BorderStyle = BorderStyle::None}};
    // The reel drawn pressed, shown inside Picture1 while a turn is handled.
    PictureBox Picture3{*this,
                        "Picture3",
                        {.Container = &Picture1,
                         .Left = 0,
                         .Top = ParkedTop,
                         .Width = 975,
                         .Height = 975,
                         .Picture = true,
                         .BorderStyle = BorderStyle::None}};
    Timer Timer3{*this, "Timer3", {.Interval = 8000}}; // the outing clock
    Timer Timer2{*this, "Timer2", {.Interval = 0}};    // bites
    Timer Timer1{*this, "Timer1", {.Interval = 0}};    // once: the rig reaches the bottom
    // Rocks 2.
    PictureBox Picture13{
        *this,
        "Picture13",
        {.Left = 120, .Top = ParkedTop, .Width = 2775, .Height = 2775, .Picture = true}};
    // Breakwater 2.
    PictureBox Picture12{
        *this,
        "Picture12",
        {.Left = 120, .Top = ParkedTop, .Width = 2775, .Height = 2775, .Picture = true}};
    // Breakwater 1: the only view picture in sight at design.
    PictureBox Picture6{*this,
                        "Picture6",
                        {.Left = 120, .Top = 120, .Width = 2775, .Height = 2775, .Picture = true}};
    // The companions' chatter. Designed inside Picture6, which means nothing to a timer.
    Timer Timer4{*this, "Timer4", {.Container = &Picture6, .Interval = 0}};
    // Hold the rod with both hands: shown over Image4 while a fish pulls.
    Image Image3{*this,
                 "Image3",
                 {.Left = 3120,
                  .Top = ParkedTop,
                  .Width = 975,
                  .Height = 960,
                  .Picture = true,
                  .Stretch = true}};
    // The fish's shadow in the fight; drawn opaque, since the fight tints it.
    Shape Shape1{*this,
                 "Shape1",
                 {.Left = 960,
                  .Top = 1905,
                  .Width = 200,
                  .Height = 100,
                  .Visible = false,
                  .Shape = ShapeKind::Oval,
                  .BackStyle = BackStyle::Opaque,
                  .BackColor = Color::rgb(0, 0, 128),
                  .BorderColor = Color::rgb(0, 0, 128)}};
    // The line in the fight, over the fight view.
    Line Line5{*this,
               "Line5",
               {.X1 = 2040,
                .Y1 = ParkedTop,
                .X2 = 1320,
                .Y2 = ParkedTop,
                .BorderColor = Color::rgb(255, 255, 255)}};
    // An invisible click area in the bottom-right corner: the ranking and counters.
    Image Image1{*this, "Image1", {.Left = 5160, .Top = 5400, .Width = 135, .Height = 135}};
    // The fight view; its picture is replaced by animation frames.
    Image Image10{*this,
                  "Image10",
                  {.Left = 120,
                   .Top = ParkedTop,
                   .Width = 2775,
                   .Height = 2775,
                   .Picture = true,
                   .Stretch = true}};
    // The rod buttons below and above the strike button: lower and raise the tip.
    Image Image5{
        *this,
        "Image5",
        {.Left = 3120, .Top = 1850, .Width = 975, .Height = 975, .Picture = true, .Stretch = true}};
    Image Image4{
        *this,
        "Image4",
        {.Left = 3120, .Top = 550, .Width = 975, .Height = 975, .Picture = true, .Stretch = true}};

    // Variables of the screen; they start empty at every load.
    Var BiteWait{this, "BiteWait"};   // ms: the bite timer's interval and the range of its roll
    Var BiteRoll{this, "BiteRoll"};   // below 4 a bite, 4 to 11 a nibble
    Var RandRoll{this, "RandRoll"};   // a scratch roll, set before it is read
    Var SweepDir{this, "SweepDir"};   // the last rod move: 1 up, 2 down
    Var ChatColor{this, "ChatColor"}; // the companions' colour, as a stored value
    // The seven rows under the view, MsgText and MsgColor among the variables.
    MessagePanel Panel;

    // The screen set-up; also run as a plain procedure to put the screen back to rest.
    void Form_Load() override;
    void Form_Activate() override;

    // What the view area shows.
    void ResetView();
    void ShowTeibouBack();
    void ShowIsoBack();
    void ShowOkiBack();
    void ShowFightView();
    void ShowCooler();

    // The player's controls.
    void Picture11_Click();
    // Asks for a bait through the chooser, or casts with the one chosen.
    void ChooseBait();
    void Picture1_Click();
    void Command5_Click();
    void Image4_Click();
    void Image5_Click();
    void Image3_Click();
    void Image1_Click();
    // The text boxes never keep the focus: the keyboard stays on the strike button.
    void Text1_GotFocus() { Command5.SetFocus(); }
    void Text2_GotFocus() { Command5.SetFocus(); }
    void Text3_GotFocus() { Command5.SetFocus(); }
    void Text4_GotFocus() { Command5.SetFocus(); }
    void Text5_GotFocus() { Command5.SetFocus(); }
    void Text6_GotFocus() { Command5.SetFocus(); }
    void Text7_GotFocus() { Command5.SetFocus(); }
    void Text8_GotFocus() { Command5.SetFocus(); }
    void Text9_GotFocus() { Command5.SetFocus(); }
    void Text10_GotFocus() { Command5.SetFocus(); }

    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();
    void Timer4_Timer();
    void Timer5_Timer();
    void Timer6_Timer();
    void Timer7_Timer();
    void Timer8_Timer();

    // The rod and the line, laid out for the stage.
    void DrawRod();
    // Draws the fish that bites from the place's table and the bait; false
    // when the fish lets go at once because the bait does not suit it.
    bool SelectFish();
    // The fish let go: back to waiting, with a longer wait.
    void BiteLost();
    // Books a landed fish, in two halves around the answer on the catch display.
    void LandFish();
    // While the catch display waits for its answer it comes back to the front,
    // and the cast and the reel do nothing else: true then.
    bool CatchDisplayWaiting();
    // The fight music.
    void MIDIST();
    // The fish is off the hook: the cycle ends with the line wound in.
    void LoseFish();

  private:
    // The background of the place being fished, or nullptr without a place.
    PictureBox* PlaceBackground();
    // A picture file that is missing or damaged is passed over without a word:
    // the control keeps the picture it had.
    static void LoadOrKeep(forms::Picture& picture, const std::string& path);
    // The next water frame into a view.
    void NextFrame(Image& view);
    // Puts the landed fish at place k of the best five.
    void RankInsert(int k);
    Game& g;
    GameState& s;
};

} // namespace horomoa

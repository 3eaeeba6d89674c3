#include "fishing/kavro.h"

#include "shell/game.h"
#include "shell/sound.h"

namespace horomoa {

namespace {

// A rod colour from the player's record, which comes from a player file
// unchecked: the sum is kept within the colours there are.
Color RodColour(const Value& base, const Value& offset) {
    double v = base.num() + 10.0 * offset.num();
    if (!(v >= 0)) v = 0; // also a sum that is not a number at all
    if (v > 16777215) v = 16777215;
    return Color::fromStored(Value(v).whole());
}

} // namespace

void kavro::LoadOrKeep(forms::Picture& picture, const std::string& path) {
    try {
        picture = LoadPicture(path);
    } catch (const forms::FileError&) {
    }
}

kavro::kavro(Application& app, Game& g)
    : FormBase(app, "kavro",
               {.Kind = FormKind::MDIChild,
                .Caption = "釣りしてます",
                .BorderStyle = FormBorder::None,
                .ControlBox = false,
                .MaxButton = false,
                .Left = 5055,
                .Top = 1770,
                .ClientWidth = 5295,
                .ClientHeight = 5595,
                .BackColor = Color::rgb(255, 255, 0),
                .ForeColor = Color::rgb(255, 255, 255),
                .Picture = true,
                .Icon = true}),
      Panel(*this, g.state, {&Text4, &Text5, &Text6, &Text7, &Text8, &Text9, &Text10}), g(g),
      s(g.state) {
    Picture11.Click = [this] { Picture11_Click(); };
    Picture1.Click = [this] { Picture1_Click(); };
    Command5.Click = [this] { Command5_Click(); };
    Image4.Click = [this] { Image4_Click(); };
    Image5.Click = [this] { Image5_Click(); };
    Image3.Click = [this] { Image3_Click(); };
    Image1.Click = [this] { Image1_Click(); };
    Text1.GotFocus = [this] { Text1_GotFocus(); };
    Text2.GotFocus = [this] { Text2_GotFocus(); };
    Text3.GotFocus = [this] { Text3_GotFocus(); };
    Text4.GotFocus = [this] { Text4_GotFocus(); };
    Text5.GotFocus = [this] { Text5_GotFocus(); };
    Text6.GotFocus = [this] { Text6_GotFocus(); };
    Text7.GotFocus = [this] { Text7_GotFocus(); };
    Text8.GotFocus = [this] { Text8_GotFocus(); };
    Text9.GotFocus = [this] { Text9_GotFocus(); };
    Text10.GotFocus = [this] { Text10_GotFocus(); };
    Timer1.OnTimer = [this] { Timer1_Timer(); };
    Timer2.OnTimer = [this] { Timer2_Timer(); };
    Timer3.OnTimer = [this] { Timer3_Timer(); };
    Timer4.OnTimer = [this] { Timer4_Timer(); };
    Timer5.OnTimer = [this] { Timer5_Timer(); };
    Timer6.OnTimer = [this] { Timer6_Timer(); };
    Timer7.OnTimer = [this] { Timer7_Timer(); };
    Timer8.OnTimer = [this] { Timer8_Timer(); };
}

// --- Set-up and activation ----------------------------------------------------------

void kavro::Form_Load() {
    // What is left of the outing: the same as the time option when it begins.
    Text1.Text = s.TimeLimit - s.ClockTicks;
    ChatColor = MsgColour::Cyan.stored();

    if (s.KeepSky != 1) {
        RandRoll = app().draw(5);
        const char* sky = RandRoll <= 1   ? "A_SY_1.BMP"
                          : RandRoll == 2 ? "A_SY_2.BMP"
                                          : "A_SY_3.BMP";
        LoadOrKeep(KAVROTYU.Picture, app().file(sky));
    }
    s.KeepSky = 0;

    // Read again at every run, so that pictures changed on disk show at once.
    LoadOrKeep(Picture6.Picture, app().file("PIC1.BMP"));
    LoadOrKeep(Picture7.Picture, app().file("PIC2.BMP"));
    LoadOrKeep(Picture10.Picture, app().file("PIC3.BMP"));
    LoadOrKeep(Picture12.Picture, app().file("PIC6.BMP"));
    LoadOrKeep(Picture13.Picture, app().file("PIC7.BMP"));

    Left = 0;
    Top = 0;

    Line1.BorderColor = RodColour(s.RodColorBase1, s.RodColorOffset1);
    Line2.BorderColor = RodColour(s.RodColorBase2, s.RodColorOffset2);
    Line3.BorderColor = RodColour(s.RodColorBase3, s.RodColorOffset1);

    // Once an outing has its scenery the title and background stay; offshore
    // never marks ShoreKind, so it is dressed again at every run.
    if (s.ShoreKind == Shore::None) {
        if (s.SpotCode == Spot::Breakwater1 || s.SpotCode == Spot::Breakwater2) {
            s.ShoreKind = Shore::Breakwater;
            Text3.Text = PlaceTitle::Breakwater;
            ShowTeibouBack();
        } else if (s.SpotCode == Spot::Rocks1 || s.SpotCode == Spot::Rocks2) {
            Text3.Text = PlaceTitle::Rocks;
            ShowIsoBack();
        } else if (s.SpotCode == Spot::Feeding) {
            Text3.Text = PlaceTitle::Feeding;
            ShowIsoBack();
        } else if (s.SpotCode == Spot::Offshore) {
            Text3.Text = PlaceTitle::Offshore;
            ShowOkiBack();
        }
    }

    BiteWait = s.BiteInterval0;

    // No reel turn yet: the outing begins, and the panel says hello.
    if (s.ReelCount == 0) {
        Panel.MsgColor(0) = MsgColour::White.stored();
        Panel.MsgColor(1) = MsgColour::Yellow.stored();
        Panel.MsgColor(2) = MsgColour::White.stored();
        Panel.MsgColor(3) = MsgColour::White.stored();
        Panel.MsgColor(4) = MsgColour::White.stored();
        Panel.MsgColor(5) = ChatColor;
        Panel.MsgColor(6) = MsgColour::Red.stored();
        Panel.MsgText(0) = "海釣りｼﾐｭﾚｰｼｮﾝｹﾞｰﾑ";
        Panel.MsgText(1) = "ホロモア２";
        Panel.MsgText(2) = "   Version 1.1";
        Panel.MsgText(3) = "   Linux 版";
        Panel.MsgText(4) = "釣針のボタンで仕掛けを投入します。";
        Panel.MsgText(5) = "-----------------------------------";
        Panel.MsgText(6) = Text3.Text & "開始!";
    }
    Panel.MsgShow();
}

void kavro::Form_Activate() {
    // Music first, so that it plays on while a cooler opened below waits.
    if (s.MusicOff != 1 && !MusicPlaying(g)) StartMusic(g, Midi::Fishing);

    Timer4.Interval = Value(10000) * (Value(1) - s.ChatterOff);

    // A catch display still waiting for its answer comes back to the front.
    if (s.CatchDialogState == CatchDialog::Shown) g.KAVROTSUTTA.Show();

    if (s.CatchDialogState > CatchDialog::Shown) LandFish();

    // Back from the bait chooser: cast again, with the bait or asking for one.
    if (s.BaitFormOpened == 1) {
        s.BaitFormOpened = 0;
        Picture11_Click();
    }
    // The chooser goes only once the cast it set off has run.
    if (s.BaitChosen == 1) {
        s.BaitChosen = 0;
        g.KAVROESA.Unload();
    }

    if (KAVROTYU.Top == ViewTop) DrawRod();

    // The tackle was put away before this outing: start the clock and the
    // screen afresh. Last, so that its set-up is what the screen shows.
    if (s.NewSession == 1) {
        s.NewSession = 0;
        Timer3.Interval = 8000;
        s.KeepSky = 1;
        Form_Load();
    }
}

// --- The view area ---------------------------------------------------------------------

PictureBox* kavro::PlaceBackground() {
    if (s.SpotCode == Spot::Breakwater1) return &Picture6;
    if (s.SpotCode == Spot::Rocks1 || s.SpotCode == Spot::Feeding) return &Picture7;
    if (s.SpotCode == Spot::Offshore) return &Picture10;
    if (s.SpotCode == Spot::Breakwater2) return &Picture12;
    if (s.SpotCode == Spot::Rocks2) return &Picture13;
    return nullptr;
}

void kavro::ResetView() {
    Picture16.Top = ParkedTop;
    Line5.Y1 = ParkedTop;
    Line5.Y2 = ParkedTop;
    s.ViewState = View::Background;
    KAVROTYU.Top = ParkedTop;
    Image10.Top = ParkedTop;
    if (PictureBox* back = PlaceBackground()) back->Top = ViewTop;
}

void kavro::ShowTeibouBack() {
    if (s.SpotCode == Spot::Breakwater1) Picture6.Top = ViewTop;
    if (s.SpotCode == Spot::Breakwater2) Picture12.Top = ViewTop;
    s.ShoreKind = Shore::Breakwater;
}

void kavro::ShowIsoBack() {
    if (s.SpotCode == Spot::Rocks1 || s.SpotCode == Spot::Feeding) Picture7.Top = ViewTop;
    if (s.SpotCode == Spot::Rocks2) Picture13.Top = ViewTop;
    s.ShoreKind = Shore::Rocks;
}

void kavro::ShowOkiBack() {
    Picture10.Left = 120;
    Picture10.Top = ViewTop;
    s.OffshoreFlag = 1;
}

// The fight view is an image and lies below every picture box: everything
// in the view area has to make way for it.
void kavro::ShowFightView() {
    s.ViewState = View::Fight;
    Image10.Top = ViewTop;
    for (PictureBox* p : {&KAVROTYU, &Picture6, &Picture7, &Picture10, &Picture12, &Picture13})
        p->Top = ParkedTop;
}

} // namespace horomoa

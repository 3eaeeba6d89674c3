/*
 * Declares the menu tree as members and the handlers behind it. Items refer to their parents by
 * address and carry their own starting ticks and enabled states, which must agree with the
 * defaults in the game state. Opening the File or Options menu runs a handler that refreshes its
 * items from that state before a choice is made. A place start locks part of the options and
 * enables the cooler item, and putting the tackle away reverses both.
 */
#pragma once
// The main window: the whole menu bar of the game, and the children inside it.
#include "forms/application.h"

namespace horomoa {

// A declaration is enough for the reference held below; the sources that use its members include
// game.h.
class Game;
using namespace forms;

class kavroMDI : public MDIFormBase {
  public:
    // Keeps a reference to the Game, which must therefore outlive the window.
    kavroMDI(Application& app, Game& g);

    // The menu tree, in screen order.
    MenuItem GAME{*this, "GAME", nullptr, {.Caption = "ﾌｧｲﾙ(&F&f)"}};
    // The third argument is the parent item, and a null one puts the item on the menu bar. Parents
    // are declared before their children, so they are already built when a child receives their
    // address.
    MenuItem TOLOKU{*this, "TOLOKU", &GAME, {.Caption = "登録(&N&n)"}};
    MenuItem KAVOP{*this, "KAVOP", &GAME, {.Caption = "ファイルを開く(&O&o)"}};
    // A caption of a single dash makes a separator line, so such items need no handler.
    MenuItem Ha{*this, "Ha", &GAME, {.Caption = "-"}};
    // Opens only once a player name is set. The two breakwater starts do not test the name
    // themselves, so this item is their gate.
    MenuItem kavro_LOAD{*this, "kavro_LOAD", &GAME, {.Caption = "堤防釣り編(&B&b)"}};
    MenuItem TS1{*this, "TS1", &kavro_LOAD, {.Caption = "その１(&A&a)"}};
    MenuItem TS2{*this, "TS2", &kavro_LOAD, {.Caption = "その２(&B&b)"}};
    // Needs 10 points of experience, and its second place 40: with 25 the submenu opens but IS2
    // stays grey.
    MenuItem ISOZURI{*this, "ISOZURI", &GAME, {.Caption = "磯釣り編(&S&s)"}};
    MenuItem IS1{*this, "IS1", &ISOZURI, {.Caption = "その１(&A&a)"}};
    MenuItem IS2{*this, "IS2", &ISOZURI, {.Caption = "その２(&B&b)"}};
    // This item and the next need 30 and 50 points, and their handlers test name and experience
    // again.
    MenuItem OKIZURI{*this, "OKIZURI", &GAME, {.Caption = "沖釣り編(&P&p)"}};
    MenuItem IRE{*this, "IRE", &GAME, {.Caption = "入　食編(&V&v)"}};
    MenuItem hg{*this, "hg", &GAME, {.Caption = "-"}};
    // Enabled by GAME_Click only while an outing runs.
    MenuItem kavroend{*this, "kavroend", &GAME, {.Caption = "釣り道具をしまう(&T&t)"}};
    MenuItem HF3{*this, "HF3", &GAME, {.Caption = "-"}};
    MenuItem kave{*this, "kave", &GAME, {.Caption = "ホロモア２の終了(&X&x)"}};

    MenuItem Vew{*this, "Vew", nullptr, {.Caption = "表示(&V&v)"}};
    // Its enabled state doubles as the sign of a running outing that GAME_Click reads, so it must
    // not be switched for other reasons.
    MenuItem hghgj{*this, "hghgj", &Vew, {.Caption = "ｸｰﾗｰ(&C&c)", .Enabled = false}};
    MenuItem kjjjh{*this, "kjjjh", &Vew, {.Caption = "-"}};
    MenuItem kavroka{*this, "kavroka", &Vew, {.Caption = "釣果(&D&d)"}};

    MenuItem KAVROOPTION{*this, "KAVROOPTION", nullptr, {.Caption = "ｵﾌﾟｼｮﾝ(&O&o)"}};
    MenuItem KAVKAIWA{*this, "KAVKAIWA", &KAVROOPTION, {.Caption = "周囲とのｺﾐｭﾆｹｰｼｮﾝ(&M&m)"}};
    // The starting tick fits an empty ChatterOff, which counts as 0.
    MenuItem KAIYES{*this, "KAIYES", &KAVKAIWA, {.Caption = "有(&Y&y)", .Checked = true}};
    MenuItem KAINO{*this, "KAINO", &KAVKAIWA, {.Caption = "無(&N&n)"}};
    MenuItem sen1{*this, "sen1", &KAVROOPTION, {.Caption = "-"}};
    MenuItem TOPTION{*this, "TOPTION", &KAVROOPTION, {.Caption = "時間(&T&t)"}};
    // Ticked to match the 60 that MDIForm_Load stores.
    MenuItem TOP2{*this, "TOP2", &TOPTION, {.Caption = "残り時間60(&A&a)", .Checked = true}};
    MenuItem TOP3{*this, "TOP3", &TOPTION, {.Caption = "残り時間120(&B&b)"}};
    MenuItem TOP1{*this, "TOP1", &TOPTION, {.Caption = "残り時間180(&C&c)"}};
    MenuItem TOP4{*this, "TOP4", &TOPTION, {.Caption = "残り時間240(&D&d)"}};
    MenuItem sen2{*this, "sen2", &KAVROOPTION, {.Caption = "-"}};
    MenuItem HIKIMSG{*this, "HIKIMSG", &KAVROOPTION, {.Caption = "引いている時のﾒｯｾｰｼﾞ(&K&k)"}};
    // Ticked to match the BiteMessageBoth that MDIForm_Load stores.
    MenuItem kI1{*this,
                 "kI1",
                 &HIKIMSG,
                 {.Caption = "「きてます！」/「きたッ！！」(&A&a)", .Checked = true}};
    MenuItem KI2{*this, "KI2", &HIKIMSG, {.Caption = "「きてます！」のみ(&B&b)"}};
    MenuItem JSDF{*this, "JSDF", &KAVROOPTION, {.Caption = "-"}};
    MenuItem mhv{*this, "mhv", &KAVROOPTION, {.Caption = "BGM(&B&b)"}};
    // Ticked because MusicOff starts empty, which counts as music on; WAVON follows SoundOff in
    // the same way.
    MenuItem BGMON{*this, "BGMON", &mhv, {.Caption = "ON(&N&n)", .Checked = true}};
    MenuItem BGMOFF{*this, "BGMOFF", &mhv, {.Caption = "OFF(&F&f)"}};
    MenuItem nhvj{*this, "nhvj", &KAVROOPTION, {.Caption = "効果音(&V&v)"}};
    MenuItem WAVON{*this, "WAVON", &nhvj, {.Caption = "ON(&N&n)", .Checked = true}};
    MenuItem WAVOFF{*this, "WAVOFF", &nhvj, {.Caption = "OFF(&F&f)"}};
    MenuItem SWddef{*this, "SWddef", &KAVROOPTION, {.Caption = "-"}};
    // Starts without a tick, so the first click begins logging.
    MenuItem LOGOUT{*this, "LOGOUT", &KAVROOPTION, {.Caption = "ログを保存(&L&l)"}};
    MenuItem LOGHYO{
        *this, "LOGHYO", &KAVROOPTION, {.Caption = "ログをクリップボードへコピー(&L&l)"}};
    MenuItem LOGCLS{*this, "LOGCLS", &KAVROOPTION, {.Caption = "ログの消去(&C&c)"}};

    MenuItem sonota{*this, "sonota", nullptr, {.Caption = "ﾍﾙﾌﾟ(&H&h)"}};
    MenuItem MOKUJI{*this, "MOKUJI", &sonota, {.Caption = "目次(&I&i)"}};
    MenuItem HAAA{*this, "HAAA", &sonota, {.Caption = "-"}};
    MenuItem kavrover{*this, "kavrover", &sonota, {.Caption = "ﾊﾞｰｼﾞｮﾝ情報(&A&a)"}};

    // Start-up, pop-up, exit, help and the version box.
    void MDIForm_Load() override;
    // Not an override like its neighbours: the constructor hooks it to the MouseUp event.
    void MDIForm_MouseUp(int button, int shift, int x, int y);
    void MDIForm_Unload(int& cancel) override;
    void kave_Click();
    void MOKUJI_Click();
    void kavrover_Click();

    // The File and View menus: places, put-away, registration, player files.
    void GAME_Click();
    // GAME_Click calls this first and then enables what the name and experience allow, so nothing
    // stays open from an earlier look.
    void DisableSpotMenus();
    // Called after a place start has passed its checks; kavroend_Click must undo each item it
    // changes.
    void LockOptionMenus();
    void MsgOnlyBeforeGame();
    void TS1_Click();
    void TS2_Click();
    void IS1_Click();
    void IS2_Click();
    void OKIZURI_Click();
    void IRE_Click();
    // Resets the outing's variables before it unloads the forms, and saves nothing.
    void kavroend_Click();
    void TOLOKU_Click();
    // Closes an open registration first, even when the running outing then refuses the dialog.
    void KAVOP_Click();
    void hghgj_Click();
    void kavroka_Click();

    // The Options menu.
    void KAVROOPTION_Click();
    void KAIYES_Click();
    void KAINO_Click();
    void UncheckTimeMenus();
    void TOP1_Click();
    void TOP2_Click();
    void TOP3_Click();
    void TOP4_Click();
    void kI1_Click();
    void KI2_Click();
    void BGMON_Click();
    void BGMOFF_Click();
    void WAVON_Click();
    void WAVOFF_Click();
    void LOGOUT_Click();
    void LOGHYO_Click();
    void LOGCLS_Click();

  private:
    // Sets the tick even when an outing refuses the new time, and leaves it to KAVROOPTION_Click
    // to put it right.
    void TimeItem(MenuItem& item, int ticks);
    Game& g;
};

} // namespace horomoa

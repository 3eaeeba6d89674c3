#pragma once
// The application: forms and their windows, the active window, modal loops,
// timers, message boxes, menus, input delivery, and the services the game
// uses (program folder, random numbers, clock, sound, music, clipboard, help).
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/form.h"
#include "forms/host.h"

namespace forms {

enum MsgBoxStyle { vbOKOnly = 0, vbCritical = 16 };

struct MessageBox {
    std::string text;
    std::string title;
    bool critical = false;
    bool answered = false;
    std::uint64_t order = 0; // when it opened, among the modal boxes and forms
};

enum class Key {
    Enter,
    Space,
    Tab,
    BackTab,
    Escape,
    Backspace,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    Delete
};

// Thrown by End to unwind every handler and loop; never caught by game code.
struct EndProgram {};

// Something a player could not have done (a click on a covered control, a
// disabled menu item, input to a form behind a modal one).
struct InputRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Application {
  public:
    explicit Application(Host& host);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    Host& host() const { return host_; }

    // Runs the program from its start-up form until every form is unloaded or End.
    void run(FormSlot& startup);
    bool ended() const { return ended_; }
    // Lets the outermost loop return (the end of a test script); nested loops go on.
    void stop() { stopped_ = true; }
    // Ends at once: no Unload handlers, every nested loop unwinds.
    [[noreturn]] void End();

    // --- Services -----------------------------------------------------------
    std::string Title = "ホロモア２";
    std::string HelpFile;
    void setProgramFolder(std::string folder) { programFolder_ = std::move(folder); }
    const std::string& ProgramFolder() const { return programFolder_; }
    // folder + "/" + name, with no doubled "/" in the root folder.
    std::string file(const std::string& name) const;
    int ScreenWidth() const { return host_.screenWidth(); }
    int ScreenHeight() const { return host_.screenHeight(); }
    DateTime Now() const { return host_.currentDateTime(); }

    // One shared random stream: Rnd in [0, 1); draw(n) = floor(Rnd * n), which
    // for n of 0 or less gives a whole number between n and 0.
    void Randomize();
    void Randomize(std::uint64_t seed);
    double Rnd();
    long long draw(long long n);
    // Test hooks: the next draws or uniform numbers are these.
    void forceDraws(const std::vector<long long>& k) {
        forcedDraws_.insert(forcedDraws_.end(), k.begin(), k.end());
    }
    void forceRnd(const std::vector<double>& u) {
        forcedRnd_.insert(forcedRnd_.end(), u.begin(), u.end());
    }

    void MsgBox(const std::string& text, int style = vbOKOnly, const std::string& title = "");
    // Sends the music device one of its command strings. With a reply buffer,
    // the reply is written into it as a C string would be (at most its size
    // less one characters, then a NUL); the rest of the buffer stays as it was.
    void mciSendString(const std::string& command, std::string* replyBuffer = nullptr);
    void sndPlaySound(const std::string& path) { host_.playSound(path); }
    void ClipboardSetText(const std::string& text) { host_.setClipboardText(text); }
    void WinHelp(const std::string& path) { host_.showHelp(path); }
    // A form's design picture from the program's design folder; empty when missing.
    Picture designPicture(const std::string& form, const std::string& control);

    // --- Places (the drives of the lists) ---------------------------------------
    std::vector<Place> Places() const { return host_.places(); }
    // The place with this text ("LABEL (FOLDER)"), if there is one.
    std::optional<Place> placeNamed(const std::string& text) const;
    std::string CurrentFolder(const Place& p) const { return currentFolders_.of(p); }
    // Moves the current folder of the place with this text; another text changes nothing.
    void SetCurrentFolder(const std::string& place, const std::string& folder);

    // --- Forms and windows --------------------------------------------------
    FormSlot* slot(const std::string& name) const;
    const std::vector<FormSlot*>& slots() const { return slots_; }
    // Visible forms from the bottom to the top (MDI children among them).
    const std::vector<FormBase*>& zOrder() const { return zorder_; }
    FormBase* mdiParent() const;
    FormBase* activeForm() const { return active_; }
    // The innermost modal form, or nullptr.
    FormBase* modalForm() const { return modal_.empty() ? nullptr : modal_.back()->form; }
    // The message box in front, or nullptr: none is open, or a modal form
    // opened after it (from a timer) is in front of it.
    const MessageBox* messageBox() const;
    // The pop-up menu that is open, or nullptr.
    MenuItem* popupMenu() const { return popup_; }
    Point popupAt() const { return popupAt_; }
    Control* focused() const { return focus_; }
    // True when input to this form (or the menus, for nullptr) is blocked by a modal form or box.
    bool blocked(const FormBase* form) const;
    int loopDepth() const { return loopDepth_; }
    // Why a player could not click control c at p (form inner coordinates): it
    // is hidden, parked, covered, or behind a modal window; empty when it can.
    std::string whyUnreachable(const Control& c, Point p) const;
    // The timers that are running, over every loaded form.
    std::size_t runningTimers() const { return timers_.size(); }

    // --- Input from the host --------------------------------------------------
    void mouseDown(FormBase& form, Point p, int button, int shift = 0);
    void mouseUp(FormBase& form, Point p, int button, int shift = 0);
    void doubleClick(FormBase& form, Point p);
    void mouseWheel(FormBase& form, Point p, int notches); // notches down are positive
    // The mouse moved with no button down; true when what it is over changed its look.
    bool mouseMove(FormBase& form, Point p);
    void keyDown(Key k);
    void textInput(const std::string& utf8);
    // Opening a menu runs its Click (a top-level menu or a submenu); choosing runs an item's Click.
    void openMenu(MenuItem& m);
    void chooseMenu(MenuItem& m);
    void closePopup();
    void messageBoxOk();
    // The window's close box.
    void closeRequest(FormBase& form);
    // Brings a form to the front and makes it active (a click on its frame).
    void activate(FormBase& form);

    // --- Used by forms, controls and timers ------------------------------------
    template <class Fn> void raise(Fn&& handler);
    void timerSet(Timer& t);
    void timerRemoved(Timer& t);
    void setFocus(Control* c);
    void invalidate() { host_.invalidate(); }
    // Fires the timers due by now, in order. Loops call it after each pump.
    void fireDueTimers();
    std::optional<std::int64_t> nextTimerDue() const;
    void registerSlot(FormSlot* s) { slots_.push_back(s); }
    void unregisterSlot(FormSlot* s);
    void formLoaded(FormSlot& s);
    void showForm(FormBase& f, bool modal);
    void hideForm(FormBase& f);
    void unloadForm(FormSlot& s, bool runHandler);
    void popup(MenuItem& m);

  private:
    // One modal Show on the stack. A form hidden while it shows modally may
    // be shown modally again: each Show has its own entry and its own loop.
    struct ModalShow {
        FormBase* form;
        std::uint64_t order = 0; // when it opened, among the modal boxes and forms
        bool unloaded = false;   // set by the unload, so the loop never reads a dead form
    };

    void runLoop(const std::function<bool()>& done);
    void bringToFront(FormBase& f);
    void becomeActive(FormBase& f, bool raiseActivate);
    void reactivateAfter(FormBase& gone);
    void pressButton(CommandButton& b);
    void focusNext(bool back);
    void flushGraveyard();
    FormSlot* slotOf(const FormBase* f) const;
    // The control a mouse at p reaches: a dropped-down list over it, or what lies there.
    Control* under(FormBase& form, Point p) const;
    void releaseAll();

    Host& host_;
    std::string programFolder_ = ".";
    bool ended_ = false;
    bool stopped_ = false;
    std::map<const FormBase*, Control*> lastFocus_;
    int handlerDepth_ = 0;
    int loopDepth_ = 0;

    std::vector<FormSlot*> slots_;
    std::vector<FormBase*> zorder_;
    std::vector<FormBase*> activeHistory_; // most recent last
    FormBase* active_ = nullptr;
    std::vector<ModalShow*> modal_;  // innermost last
    std::vector<MessageBox*> boxes_; // open and not yet answered, newest last
    std::uint64_t modalOrder_ = 0;
    MenuItem* popup_ = nullptr;
    Point popupAt_{};
    Control* focus_ = nullptr;
    Control* pressedControl_ = nullptr; // where the left button went down
    std::vector<std::unique_ptr<FormBase>> graveyard_;

    std::vector<Timer*> timers_;
    // The timers whose handlers are on the stack, innermost last; nullptr
    // once such a timer has been destroyed.
    std::vector<Timer*> firing_;
    std::uint64_t timerOrder_ = 0;

    std::mt19937_64 rng_{20261221};
    std::deque<long long> forcedDraws_;
    std::deque<double> forcedRnd_;

    bool musicOpen_ = false;
    std::map<std::string, Picture> designCache_;
    CurrentFolders currentFolders_;
};

template <class Fn> void Application::raise(Fn&& handler) {
    ++handlerDepth_;
    try {
        handler();
    } catch (...) {
        --handlerDepth_;
        throw;
    }
    --handlerDepth_;
    if (handlerDepth_ == 0) flushGraveyard();
    host_.invalidate();
}

} // namespace forms

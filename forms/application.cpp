/*
 * Drives the event loop, windows, timers and input of a form-based program on top of a Host. The
 * program itself, modal forms, message boxes and popups all wait in nested calls of runLoop, each
 * with its own end condition, so a handler can block while input and timers go on. Mouse input is
 * first checked against the newest modal window, then routed to a control whose handlers run
 * through raise. A handler may unload its own form, so several methods look the form up again
 * after raise, and unloaded forms wait in graveyard_ until no handler is running.
 */
#include "forms/application.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace forms {

Application::Application(Host& host) : host_(host) {}

Application::~Application() {
    // Forms go before the slots that point at them.
    for (FormSlot* s : slots_)
        s->form_.reset();
    graveyard_.clear();
}

// --- Running -------------------------------------------------------------------------

void Application::run(FormSlot& startup) {
    try {
        startup.Show();
        runLoop([&] {
            return stopped_ || std::none_of(slots_.begin(), slots_.end(),
                                            [](FormSlot* s) { return s->loaded(); });
        });
        // Running out of loaded forms counts as the end of the program; leaving the loop because
        // of stopped_ does not.
        if (!stopped_) ended_ = true;
    } catch (const EndProgram&) {
        ended_ = true;
        releaseAll();
    }
}

void Application::End() {
    ended_ = true;
    // Leaves by exception so that the nested loops unwind down to run, which then releases the
    // forms. Statements after a call to End do not execute.
    throw EndProgram{};
}

// Drops all forms without running Form_Unload. The lists hold raw pointers into the forms, so they
// are emptied before the forms are moved out of their slots.
void Application::releaseAll() {
    zorder_.clear();
    modal_.clear();
    boxes_.clear();
    activeHistory_.clear();
    active_ = nullptr;
    popup_ = nullptr;
    focus_ = nullptr;
    pressedControl_ = nullptr;
    timers_.clear();
    lastFocus_.clear();
    for (FormSlot* s : slots_)
        if (s->form_) graveyard_.push_back(std::move(s->form_));
    if (handlerDepth_ == 0) flushGraveyard();
}

// Tests done before each pump, so a condition that already holds returns without waiting. A nested
// loop has to finish before the one beneath it can test its own condition again.
void Application::runLoop(const std::function<bool()>& done) {
    ++loopDepth_;
    try {
        while (!done()) {
            host_.pump(*this, nextTimerDue());
            try {
                fireDueTimers();
            } catch (const std::exception& e) {
                // When the host returns true, the loop survives the failed timer handler, and
                // timers still due get their turn on the next pass. Failures thrown by pump itself
                // are not offered to the host here.
                if (!host_.handlerFailed(e)) throw;
            }
        }
    } catch (...) {
        --loopDepth_;
        throw;
    }
    --loopDepth_;
}

void Application::flushGraveyard() {
    graveyard_.clear();
}

// --- Services -------------------------------------------------------------------------

std::string Application::file(const std::string& name) const {
    // The folders "run" and "run/" both give "run/a.bmp" for the name "a.bmp".
    if (!programFolder_.empty() && programFolder_.back() == '/') return programFolder_ + name;
    return programFolder_ + "/" + name;
}

void Application::Randomize() {
    DateTime d = host_.currentDateTime();
    // Mixes the host's clock with the seconds since midnight; at 01:02:03 the second term is 3723.
    Randomize(static_cast<std::uint64_t>(host_.now()) * 1000003u +
              static_cast<std::uint64_t>(d.hour * 3600 + d.minute * 60 + d.second));
}

void Application::Randomize(std::uint64_t seed) {
    rng_.seed(seed);
}

double Application::Rnd() {
    // Queued values are used up first, in order, and leave the generator untouched.
    if (!forcedRnd_.empty()) {
        double u = forcedRnd_.front();
        forcedRnd_.pop_front();
        return u;
    }
    // Dropping 11 bits of a 64-bit number leaves 53, as many as a double holds exactly, so the
    // result runs from 0 up to but not including 1.
    return static_cast<double>(rng_() >> 11) * 0x1.0p-53;
}

// Gives a whole number from 0 to n - 1: with n = 10 and Rnd at 0.57, floor(5.7) is 5. A queued
// draw is returned as it stands, without a range check, and uses up no Rnd value.
long long Application::draw(long long n) {
    if (!forcedDraws_.empty()) {
        long long k = forcedDraws_.front();
        forcedDraws_.pop_front();
        return k;
    }
    return static_cast<long long>(std::floor(Rnd() * static_cast<double>(n)));
}

// Blocks the caller until the box is answered. The box lives in this stack frame while boxes_
// holds its address, so it must be taken off the list on the exception path too. Its order number
// comes from the same counter as modal forms, which lets messageBox tell which is newer.
void Application::MsgBox(const std::string& text, int style, const std::string& title) {
    MessageBox box{text, title.empty() ? Title : title, (style & vbCritical) != 0, false,
                   ++modalOrder_};
    boxes_.push_back(&box);
    host_.messageBoxShown(box);
    host_.invalidate();
    try {
        runLoop([&] { return box.answered; });
    } catch (...) {
        std::erase(boxes_, &box);
        throw;
    }
    std::erase(boxes_, &box);
    host_.invalidate();
}

void Application::mciSendString(const std::string& command, std::string* replyBuffer) {
    host_.musicCommandSent(command);
    static const std::string openWord = "open ", aliasWord = " alias MyID";
    std::string reply;
    // The length test demands a path of at least one byte and keeps the subtraction below from
    // wrapping when the two words would overlap.
    if (command.size() > openWord.size() + aliasWord.size() && command.rfind(openWord, 0) == 0 &&
        command.compare(command.size() - aliasWord.size(), aliasWord.size(), aliasWord) == 0) {
        // The path is data: everything between "open " and the final " alias MyID".
        std::string path =
            command.substr(openWord.size(), command.size() - openWord.size() - aliasWord.size());
        // An open while music is already open is ignored; the earlier file stays until "close
        // MyID".
        if (!musicOpen_) musicOpen_ = host_.musicOpen(path);
    } else if (command == "play MyID") {
        if (musicOpen_) host_.musicPlay();
    } else if (command == "status MyID mode") {
        if (musicOpen_) reply = host_.musicPlaying() ? "playing" : "stopped";
    } else if (command == "close MyID") {
        if (musicOpen_) host_.musicClose();
        musicOpen_ = false;
    }
    // The buffer's size is the room the caller offers, with one byte kept for the terminator. In 5
    // bytes "playing" becomes "play" and a zero. Commands without a reply store just the zero at
    // the front.
    if (!replyBuffer || replyBuffer->empty()) return;
    std::size_t n = std::min(reply.size(), replyBuffer->size() - 1);
    replyBuffer->replace(0, n, reply, 0, n);
    (*replyBuffer)[n] = '\0';
}

Picture Application::designPicture(const std::string& form, const std::string& control) {
    std::string key = form + "." + control;
    auto it = designCache_.find(key);
    if (it != designCache_.end()) return it->second;
    Picture p;
    try {
        const auto bytes = readRunFile(file("design/" + key + ".bmp"), FileKind::Picture);
        p = Picture(std::make_shared<const Bitmap>(decodeBmp(bytes)), "(design)");
    } catch (const FileError&) {
        // A missing or damaged design picture leaves the control without one.
    }
    // A failed load is cached as an empty picture too, so a missing file is tried once and not at
    // every request.
    designCache_[key] = p;
    return p;
}

// --- Places ---------------------------------------------------------------------------

std::optional<Place> Application::placeNamed(const std::string& text) const {
    for (const Place& p : Places())
        if (p.text() == text) return p;
    return std::nullopt;
}

void Application::SetCurrentFolder(const std::string& place, const std::string& folder) {
    // A text that names no place changes nothing.
    if (auto p = placeNamed(place)) currentFolders_.set(*p, canonicalOrSame(folder));
}

// --- Forms and windows -----------------------------------------------------------------

FormSlot* Application::slot(const std::string& name) const {
    for (FormSlot* s : slots_)
        if (s->name() == name) return s;
    return nullptr;
}

// Compares addresses without looking into f, so it can be asked about a form that may already be
// gone; null means no slot holds it.
FormSlot* Application::slotOf(const FormBase* f) const {
    for (FormSlot* s : slots_)
        if (s->instance() == f) return s;
    return nullptr;
}

void Application::unregisterSlot(FormSlot* s) {
    std::erase(slots_, s);
}

FormBase* Application::mdiParent() const {
    for (FormSlot* s : slots_)
        if (s->instance() && s->instance()->kind() == FormKind::MDIParent) return s->instance();
    return nullptr;
}

// Returns the reason why a click at p, in the form's coordinates, would not reach c, or an empty
// string when it would. The first test that fails supplies the text, so the order decides which
// reason is reported.
std::string Application::whyUnreachable(const Control& c, Point p) const {
    const FormBase& f = c.form();
    std::string name = f.Name + "." + c.Name;
    if (!f.Visible) return name + ": its form is hidden";
    for (const Control* x = &c; x; x = x->container())
        if (!x->Visible) return name + " is hidden";
    if (!c.takesMouse()) return name + " does not take the mouse";
    Control* hit = f.hitTest(p);
    if (hit != &c) {
        if (!f.clipOf(c.container()).contains(p) || p.y >= ParkedTop)
            return name + " is out of view (parked)";
        return name + " is covered by " + (hit ? hit->Name : std::string("nothing"));
    }
    if (blocked(&f)) return name + ": form " + f.Name + " is behind a modal window";
    // A child window in front of this one covers it too.
    if (f.kind() == FormKind::MDIChild) {
        // Moves p from the child's client area into the coordinates its window is placed in: Left
        // 100, a border of 30 and p.x 50 give 180.
        Point q{f.Left + f.borderTwips() + p.x, f.Top + f.borderTwips() + f.captionTwips() + p.y};
        auto self = std::find(zorder_.begin(), zorder_.end(), &f);
        // zorder_ runs from back to front, so just the entries after this form can cover it.
        for (auto it = self == zorder_.end() ? zorder_.end() : self + 1; it != zorder_.end();
             ++it) {
            const FormBase* g = *it;
            if (g->kind() == FormKind::MDIChild && g->Visible &&
                Rect{g->Left, g->Top, g->Width, g->Height}.contains(q))
                return name + " is covered by the window " + g->Name;
        }
    }
    return {};
}

const MessageBox* Application::messageBox() const {
    if (boxes_.empty()) return nullptr;
    // A modal form opened after the newest box takes the input: with the box at order 3 and the
    // form at 4, no box is reported.
    if (!modal_.empty() && modal_.back()->order > boxes_.back()->order) return nullptr;
    return boxes_.back();
}

// The newest modal window, a box or a form, takes all input.
bool Application::blocked(const FormBase* form) const {
    if (messageBox()) return true;
    if (modal_.empty()) return false;
    // A null form equals no modal form, so the menu methods pass null to ask whether any modal
    // window is open.
    return form != modal_.back()->form;
}

void Application::formLoaded(FormSlot& s) {
    // Remembered for the comparison after Form_Load: if that handler unloaded its own form, the
    // slot no longer holds f and nothing is shown.
    FormBase* f = s.instance();
    raise([&] { f->Form_Load(); });
    // A child of the main window shows itself once loaded.
    if (s.instance() == f && f->kind() == FormKind::MDIChild) showForm(*f, false);
}

void Application::bringToFront(FormBase& f) {
    std::erase(zorder_, &f);
    zorder_.push_back(&f);
}

// The form is recorded as active before Form_Activate runs, because that handler may show or
// unload forms. If it did so and this form is no longer the active one, the focus is left alone.
void Application::becomeActive(FormBase& f, bool raiseActivate) {
    active_ = &f;
    std::erase(activeHistory_, &f);
    activeHistory_.push_back(&f);
    FormSlot* s = slotOf(&f);
    if (raiseActivate) raise([&] { f.Form_Activate(); });
    if (!s || s->instance() != &f || active_ != &f) return;
    // Focus goes back where it was in this form, or to the first stop in the tab order.
    if (focus_ && &focus_->form() == &f) return;
    Control* target = nullptr;
    auto it = lastFocus_.find(&f);
    if (it != lastFocus_.end() && it->second->canFocus()) target = it->second;
    if (!target) {
        // The lowest TabIndex wins; between equal ones, the control listed first.
        for (Control* c : f.controls())
            if (c->canFocus() && c->TabStop && (!target || c->TabIndex < target->TabIndex))
                target = c;
    }
    if (target) setFocus(target);
}

void Application::reactivateAfter(FormBase& gone) {
    std::erase(activeHistory_, &gone);
    // A window that closes in the background leaves the active window and the focus as they are.
    if (active_ != &gone) return;
    active_ = nullptr;
    if (focus_ && &focus_->form() == &gone) focus_ = nullptr;
    // The window that was active before takes over, without an Activate.
    for (auto it = activeHistory_.rbegin(); it != activeHistory_.rend(); ++it) {
        if ((*it)->Visible) {
            active_ = *it;
            auto lf = lastFocus_.find(active_);
            // Sets focus_ directly instead of calling setFocus, so GotFocus does not run either.
            if (lf != lastFocus_.end() && lf->second->canFocus()) focus_ = lf->second;
            break;
        }
    }
}

void Application::showForm(FormBase& f, bool modal) {
    // A visible form cannot show modally twice; a hidden one can, from inside
    // the loop of its earlier Show, which then ends when it next looks.
    if (modal && f.Visible &&
        std::any_of(modal_.begin(), modal_.end(), [&](ModalShow* m) { return m->form == &f; }))
        throw std::logic_error("form " + f.Name + " is already showing modally");
    f.Visible = true;
    bringToFront(f);
    // modal_ holds the address of this local entry, so leave must run on both ways out of the
    // function.
    ModalShow entry{&f, ++modalOrder_};
    if (modal) modal_.push_back(&entry);
    auto leave = [&] { std::erase(modal_, &entry); };
    try {
        if (active_ != &f) becomeActive(f, true);
        host_.invalidate();
        // unloaded is tested first because f may already be destroyed when it is set. Hiding the
        // form ends the wait as well; a modeless Show returns without one.
        if (modal) runLoop([&] { return entry.unloaded || !f.Visible; });
    } catch (...) {
        leave();
        throw;
    }
    leave();
}

void Application::hideForm(FormBase& f) {
    for (Control* c : f.controls())
        c->dismiss();
    // The form stays loaded and its timers keep firing. A modal Show of it ends when its loop next
    // tests Visible.
    f.Visible = false;
    std::erase(zorder_, &f);
    reactivateAfter(f);
    host_.invalidate();
}

// Closes a form in a fixed order: children, the form's own handler, then every list that points at
// it, and last the object itself. An empty slot is ignored.
void Application::unloadForm(FormSlot& s, bool runHandler) {
    FormBase* f = s.instance();
    if (!f) return;
    if (f->kind() == FormKind::MDIParent) {
        // The children close with the main window, before its own Unload.
        for (FormSlot* c : std::vector<FormSlot*>(slots_))
            if (c->instance() && c->instance()->kind() == FormKind::MDIChild) unloadForm(*c, true);
    }
    if (runHandler) {
        int cancel = 0;
        raise([&] { f->Form_Unload(cancel); });
        // A nonzero cancel leaves the form loaded. The second test catches a handler that unloaded
        // the form itself; the work is then done and f must not be used.
        if (cancel != 0 || s.instance() != f) return;
    }
    // The object may live on in graveyard_ for a while, so its timers leave the queue now and not
    // at its destruction.
    for (Control* c : f->controls())
        if (c->kind() == ControlKind::Timer) std::erase(timers_, static_cast<Timer*>(c));
    f->Visible = false;
    std::erase(zorder_, f);
    // Every modal Show of it ends: its loops must not look at it again.
    std::erase_if(modal_, [&](ModalShow* m) {
        if (m->form != f) return false;
        m->unloaded = true;
        return true;
    });
    reactivateAfter(*f);
    lastFocus_.erase(f);
    if (focus_ && &focus_->form() == f) focus_ = nullptr;
    if (pressedControl_ && &pressedControl_->form() == f) pressedControl_ = nullptr;
    if (popup_ && &popup_->form() == f) popup_ = nullptr;
    // It disappears now but is destroyed only once no handler of it is running.
    graveyard_.push_back(std::move(s.form_));
    if (handlerDepth_ == 0) flushGraveyard();
    host_.invalidate();
}

// --- Timers ------------------------------------------------------------------------------

void Application::timerSet(Timer& t) {
    if (t.interval_ == 0) {
        std::erase(timers_, &t);
        return;
    }
    // Setting a nonzero interval restarts the count even for a queued timer: 220 set at time 1000
    // is due at 1220. The new startOrder tells fireDueTimers that the timer was set again.
    t.due = host_.now() + t.interval_;
    t.startOrder = ++timerOrder_;
    if (std::find(timers_.begin(), timers_.end(), &t) == timers_.end()) timers_.push_back(&t);
}

void Application::timerRemoved(Timer& t) {
    std::erase(timers_, &t);
    // The entry is nulled, not erased, because each running handler in fireDueTimers pops exactly
    // one entry and reads null as a timer that is gone.
    for (Timer*& f : firing_)
        if (f == &t) f = nullptr;
}

std::optional<std::int64_t> Application::nextTimerDue() const {
    std::optional<std::int64_t> next;
    // A running timer is left out since fireDueTimers skips it as well; counting it would report a
    // due time at which nothing can fire.
    for (const Timer* t : timers_)
        if (t->Enabled && !t->running && (!next || t->due < *next)) next = t->due;
    return next;
}

void Application::fireDueTimers() {
    // Searches afresh after each handler, because handlers can start, stop or destroy timers. The
    // earliest due goes first, and equal times fire in the order they were started.
    for (;;) {
        std::int64_t now = host_.now();
        Timer* next = nullptr;
        for (Timer* t : timers_) {
            if (!t->Enabled || t->running || t->due > now) continue;
            if (!next || t->due < next->due ||
                (t->due == next->due && t->startOrder < next->startOrder))
                next = t;
        }
        if (!next) return;
        Timer* t = next;
        std::uint64_t order = t->startOrder;
        // Keeps a nested loop, such as that of a message box opened by the handler, from firing
        // the same timer again.
        t->running = true;
        // Until the handler returns, the next tick counts from now: no backlog.
        t->due = now + t->interval_;
        // Whether the timer outlived its handler (its form may have gone).
        firing_.push_back(t);
        // Nested loops push and pop in pairs, so the last entry belongs to this timer again here.
        // The entry is read before t is touched, since t may be destroyed.
        auto survived = [&] {
            bool live = firing_.back() != nullptr;
            firing_.pop_back();
            if (live) t->running = false;
            return live;
        };
        try {
            if (t->OnTimer) raise([&] { t->OnTimer(); });
        } catch (...) {
            survived();
            throw;
        }
        // A timer that stopped itself is off the queue, but can be started again.
        if (!survived() || std::find(timers_.begin(), timers_.end(), t) == timers_.end()) continue;
        // Counts the next interval from the handler's end: 220 with a handler that returns at 1050
        // gives 1270. If the handler set the timer again, startOrder differs and the due time from
        // timerSet stands.
        if (t->startOrder == order) t->due = host_.now() + t->interval_;
    }
}

// --- Input ---------------------------------------------------------------------------------

void Application::activate(FormBase& form) {
    if (blocked(&form)) throw InputRefused("form " + form.Name + " is behind a modal window");
    bringToFront(form);
    // The main window comes to the front but does not become active_, so the focus stays where it
    // was.
    if (active_ != &form && form.kind() != FormKind::MDIParent) becomeActive(form, true);
    host_.invalidate();
}

void Application::mouseDown(FormBase& form, Point p, int button, int shift) {
    if (blocked(&form)) throw InputRefused("form " + form.Name + " is behind a modal window");
    // A press closes an open popup and then goes on to whatever lies under the pointer.
    if (popup_) closePopup();
    FormSlot* s = slotOf(&form);
    if (form.kind() != FormKind::MDIParent && active_ != &form) {
        bringToFront(form);
        becomeActive(form, true);
        if (!s || s->instance() != &form) return;
    }
    Control* c = under(form, p);
    for (Control* other : form.controls())
        if (other != c) other->dismiss();
    pressedControl_ = c;
    if (!c) {
        if (form.MouseDown) raise([&] { form.MouseDown(button, shift, p.x, p.y); });
        return;
    }
    if (!c->Enabled) return;
    if (button == 1 && c->canFocus()) setFocus(c);
    // GotFocus may have unloaded the form or, through a nested loop, changed the pressed control;
    // the press then goes no further.
    if (!s || s->instance() != &form || pressedControl_ != c) return;
    if (button == 1 && c->kind() == ControlKind::CommandButton)
        static_cast<CommandButton*>(c)->pressed = true;
    // Handlers receive positions relative to the control: 500 on a control that starts at 420
    // arrives as 80.
    Point o = form.absoluteOrigin(*c);
    if (button == 1) c->press({p.x - o.x, p.y - o.y});
    if (c->MouseDown) raise([&] { c->MouseDown(button, shift, p.x - o.x, p.y - o.y); });
    host_.invalidate();
}

void Application::mouseUp(FormBase& form, Point p, int button, int shift) {
    if (blocked(&form)) throw InputRefused("form " + form.Name + " is behind a modal window");
    Control* c = pressedControl_;
    // Cleared before any handler runs, so input taken in a nested loop starts without a press
    // pending.
    pressedControl_ = nullptr;
    popupAt_ = p;
    if (!c || &c->form() != &form) {
        if (form.MouseUp) raise([&] { form.MouseUp(button, shift, p.x, p.y); });
        return;
    }
    if (c->kind() == ControlKind::CommandButton) static_cast<CommandButton*>(c)->pressed = false;
    if (!c->Enabled) return;
    FormSlot* s = slotOf(&form);
    Point o = form.absoluteOrigin(*c);
    if (c->MouseUp) raise([&] { c->MouseUp(button, shift, p.x - o.x, p.y - o.y); });
    if (!s || s->instance() != &form) return;
    // A click needs the release over the control that took the press. The control is looked up
    // after MouseUp, so a handler that moves it away from the pointer prevents the click.
    if (button == 1 && under(form, p) == c) raise([&] { c->click({p.x - o.x, p.y - o.y}); });
    host_.invalidate();
}

void Application::doubleClick(FormBase& form, Point p) {
    if (blocked(&form)) throw InputRefused("form " + form.Name + " is behind a modal window");
    Control* c = under(form, p);
    if (!c || !c->Enabled) return;
    Point o = form.absoluteOrigin(*c);
    raise([&] { c->doubleClick({p.x - o.x, p.y - o.y}); });
}

void Application::mouseWheel(FormBase& form, Point p, int notches) {
    if (blocked(&form)) throw InputRefused("form " + form.Name + " is behind a modal window");
    Control* c = under(form, p);
    if (!c || !c->Enabled) return;
    c->wheel(notches);
    host_.invalidate();
}

bool Application::mouseMove(FormBase& form, Point p) {
    // Movement over a blocked window is answered with false, where a button press would be refused
    // with an exception.
    if (blocked(&form)) return false;
    Control* c = under(form, p);
    if (!c) return false;
    Point o = form.absoluteOrigin(*c);
    return c->hover({p.x - o.x, p.y - o.y});
}

Control* Application::under(FormBase& form, Point p) const {
    for (Control* c : form.controls()) {
        if (!c->Visible) continue;
        Point o = form.absoluteOrigin(*c);
        // A control that claims the point through holds wins over the ordinary hit test, even if
        // another control lies in front of it.
        if (c->holds({p.x - o.x, p.y - o.y})) return c;
    }
    return form.hitTest(p);
}

void Application::setFocus(Control* c) {
    if (c == focus_) return;
    // A control that cannot take the focus leaves it where it was, and the old control is not
    // dismissed.
    if (c && !c->canFocus()) return;
    if (focus_) focus_->dismiss();
    focus_ = c;
    if (!c) return;
    lastFocus_[&c->form()] = c;
    if (c->GotFocus) raise([&] { c->GotFocus(); });
    host_.invalidate();
}

void Application::pressButton(CommandButton& b) {
    if (b.Enabled && b.Visible && b.Click) raise([&] { b.Click(); });
}

void Application::focusNext(bool back) {
    if (!active_) return;
    std::vector<Control*> order;
    for (Control* c : active_->controls())
        if (c->canFocus() && c->TabStop) order.push_back(c);
    if (order.empty()) return;
    std::stable_sort(order.begin(), order.end(),
                     [](Control* a, Control* b) { return a->TabIndex < b->TabIndex; });
    auto it = std::find(order.begin(), order.end(), focus_);
    std::size_t i = it == order.end() ? 0 : static_cast<std::size_t>(it - order.begin());
    std::size_t n = order.size();
    // With three stops, forward from index 2 gives 3 % 3 = 0 and back from 0 gives (0 + 3 - 1) % 3
    // = 2; adding n first keeps the unsigned value from wrapping. When the focus is on none of
    // them, forward starts at the first and back at the last.
    std::size_t next =
        it == order.end() ? (back ? n - 1 : 0) : (back ? (i + n - 1) % n : (i + 1) % n);
    setFocus(order[next]);
}

// Offers the key from the top layer down: message box, popup, tab order, the focused control, and
// last the default button. A box or popup swallows the keys it has no use for.
void Application::keyDown(Key k) {
    if (messageBox()) {
        if (k == Key::Enter || k == Key::Space || k == Key::Escape) messageBoxOk();
        return;
    }
    if (popup_) {
        if (k == Key::Escape) closePopup();
        return;
    }
    if (k == Key::Tab || k == Key::BackTab) {
        focusNext(k == Key::BackTab);
        return;
    }
    if (focus_ && blocked(&focus_->form())) return;
    if (focus_ && focus_->key(k)) {
        host_.invalidate();
        return;
    }
    if (focus_ && focus_->kind() == ControlKind::CommandButton) {
        if (k == Key::Enter || k == Key::Space) pressButton(*static_cast<CommandButton*>(focus_));
        // A focused button also swallows other keys, so Enter presses this button and not the
        // default one.
        return;
    }
    if (focus_ && focus_->kind() == ControlKind::TextBox) {
        auto* t = static_cast<TextBox*>(focus_);
        switch (k) {
        case Key::Backspace:
            t->backspace();
            return;
        case Key::Delete:
            t->deleteForward();
            return;
        case Key::Left:
            // With a selection the caret goes to its edge and not one step on: start 3 and length
            // 4 put Left at 3 and Right at 7.
            t->moveCaret(t->SelStart - (t->SelLength ? 0 : 1));
            return;
        case Key::Right:
            t->moveCaret(t->SelStart + (t->SelLength ? t->SelLength : 1));
            return;
        case Key::Home:
            t->moveCaret(0);
            return;
        case Key::End:
            t->moveCaret(t->length());
            return;
        // Enter is not handled by the text box and goes on to the default button below.
        default:
            break;
        }
    }
    if (k == Key::Enter && active_) {
        // Enter presses the form's default button.
        for (Control* c : active_->controls())
            if (c->kind() == ControlKind::CommandButton &&
                static_cast<CommandButton*>(c)->Default) {
                pressButton(*static_cast<CommandButton*>(c));
                return;
            }
    }
}

void Application::textInput(const std::string& utf8) {
    if (messageBox() || popup_) return;
    if (focus_ && focus_->kind() == ControlKind::TextBox && !blocked(&focus_->form()))
        static_cast<TextBox*>(focus_)->typeText(utf8);
}

// A disabled or hidden ancestor makes the item unreachable, whatever its own flags say.
static bool reachable(const MenuItem& m) {
    for (const MenuItem* p = &m; p; p = p->parent())
        if (!p->Enabled || !p->Visible) return false;
    return true;
}

void Application::openMenu(MenuItem& m) {
    if (!popup_ && blocked(nullptr)) throw InputRefused("menus are blocked by a modal window");
    if (!reachable(m)) throw InputRefused("menu " + m.Name + " is disabled");
    if (m.Click) raise([&] { m.Click(); });
}

void Application::chooseMenu(MenuItem& m) {
    if (!popup_ && blocked(nullptr)) throw InputRefused("menus are blocked by a modal window");
    if (m.isSeparator()) throw InputRefused("menu " + m.Name + " is a separator");
    if (!reachable(m)) throw InputRefused("menu " + m.Name + " is disabled");
    // Cleared before Click runs, so the popup's loop can end even if the handler opens loops of
    // its own.
    if (popup_) popup_ = nullptr;
    if (m.Click) raise([&] { m.Click(); });
}

void Application::popup(MenuItem& m) {
    popup_ = &m;
    if (m.Click) raise([&] { m.Click(); });
    host_.invalidate();
    // Waits until popup_ changes: by a choice, closePopup, the unloading of its form, or another
    // popup taking its place.
    runLoop([&] { return popup_ != &m; });
    host_.invalidate();
}

void Application::closePopup() {
    popup_ = nullptr;
    host_.invalidate();
}

void Application::messageBoxOk() {
    MessageBox* box = boxes_.empty() ? nullptr : boxes_.back();
    if (!box) throw InputRefused("no message box is open");
    if (messageBox() != box) throw InputRefused("the message box is behind a modal window");
    // Ends the wait in MsgBox, whose own erase then finds the box already off the list.
    box->answered = true;
    // It closes now, although its caller goes on only once the loops opened
    // above it have returned.
    boxes_.pop_back();
    host_.invalidate();
}

void Application::closeRequest(FormBase& form) {
    if (blocked(&form)) throw InputRefused("form " + form.Name + " is behind a modal window");
    if (!form.ControlBox || form.BorderStyle == FormBorder::None)
        throw InputRefused("form " + form.Name + " has no close box");
    // The form's Form_Unload runs and can still cancel the closing.
    if (FormSlot* s = slotOf(&form)) unloadForm(*s, true);
}

} // namespace forms

// The desktop host's mouse and keyboard: SDL's events turned into the
// runtime's input, with the menus, the message boxes and text editing.
#include "desktop/sdl_host.h"

#include <algorithm>
#include <climits>

#include "desktop/host_input.h"

namespace desktop {

using forms::Application;
using forms::ControlKind;
using forms::FormBase;
using forms::FormKind;

namespace {

// Keys SDL reports within this many milliseconds of a window taking the
// keyboard are the keys held down at that moment, replayed.
constexpr Uint32 replayMs = 10;

// The mouse buttons as the forms number them: left 1, right 2, middle 4.
int buttonOf(Uint8 b) {
    // Other buttons, such as the side ones, give 0, and mouseDown drops a press with button 0.
    switch (b) {
    case SDL_BUTTON_LEFT:
        return 1;
    case SDL_BUTTON_RIGHT:
        return 2;
    case SDL_BUTTON_MIDDLE:
        return 4;
    default:
        return 0;
    }
}

// The bits add up, so Ctrl and Shift together give 3, and left or right keys count alike.
int shiftOf(SDL_Keymod m) {
    return ((m & KMOD_SHIFT) ? 1 : 0) | ((m & KMOD_CTRL) ? 2 : 0) | ((m & KMOD_ALT) ? 4 : 0);
}

// Keys outside this table, letters and digits among them, give nullopt, and keyDown then sends
// nothing for them. Shift matters only for Tab.
std::optional<forms::Key> keyOf(SDL_Keycode k, bool shift) {
    using forms::Key;
    switch (k) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Enter;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_TAB:
        return shift ? Key::BackTab : Key::Tab;
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_HOME:
        return Key::Home;
    case SDLK_END:
        return Key::End;
    case SDLK_DELETE:
        return Key::Delete;
    default:
        return std::nullopt;
    }
}

// Positions count whole UTF-8 characters, as SelStart and SelLength do, not bytes. A range running
// past either end is cut short: from 2, n 3 on a text of four characters gives the last two.
std::string textOfChars(const std::string& text, int from, int n) {
    auto chars = forms::splitUtf8(text);
    std::string out;
    for (int i = from; i < from + n && i < static_cast<int>(chars.size()); ++i)
        if (i >= 0) out += chars[static_cast<std::size_t>(i)];
    return out;
}

} // namespace

// --- Mouse -----------------------------------------------------------------------------------

bool SdlHost::mouseDown(Application& app, const SDL_MouseButtonEvent& e) {
    Window* w = byId(e.windowID);
    int button = buttonOf(e.button);
    PxPoint p{e.x, e.y};
    // Open menus take the press first, before w is tested, because their windows are kept apart in
    // menuWindows_ and w may be null for them.
    if (button && menus_.active()) return menuMouseDown(app, e.windowID, p);
    if (!w || !button) return false;
    caretOn_ = true;
    // The caret stays lit for a full blinkMs after a press instead of going dark in the middle of
    // a click.
    nextBlink_ = now() + blinkMs;
    capture_ = {};
    if (w->shows == Window::Shows::MessageBox) {
        MessageBoxLayout l = layoutMessageBox(fonts_, scale_, *w->box, {0, 0});
        if (button == 1 && l.ok.contains(p))
            capture_ = Capture{.kind = Capture::MessageOk, .window = w};
        else if (button == 1 && l.close.contains(p))
            capture_ = Capture{.kind = Capture::MessageClose, .window = w};
        // The rectangle is kept for mouseUp, which answers the box only when the release falls
        // inside it too. Nothing is sent to the application on the press.
        capture_.button = capture_.kind == Capture::MessageOk ? l.ok : l.close;
        capture_.inside = true;
        dirty_ = true;
        return false;
    }
    if (w->shows == Window::Shows::Help) {
        if (button == 1 && help_.frame().close.contains(p)) {
            capture_ = Capture{.kind = Capture::HelpClose, .window = w};
            capture_.button = help_.frame().close;
            capture_.inside = true;
        } else if (button == 1 && help_.click(p)) {
        }
        dirty_ = true;
        return false;
    }
    WindowHit h = hitWindow(app, *w->form, scale_, p);
    FormBase* f = h.form;
    switch (h.part) {
    case WindowHit::Nothing:
        return false;
    case WindowHit::CloseBox:
    case WindowHit::MinimizeBox:
    case WindowHit::MaximizeBox: {
        if (app.blocked(f)) {
            flashModal(app);
            return false;
        }
        // Laid out from h.origin, the button's rectangle is in the window's pixels, so later mouse
        // points can be tested against it directly, also for a child form inside the main window.
        FrameLayout l = frameLayout(*f, scale_, h.origin);
        capture_ = Capture{.kind = Capture::CaptionButton, .window = w, .form = f};
        capture_.glyph = h.part == WindowHit::CloseBox      ? Glyph::Close
                         : h.part == WindowHit::MinimizeBox ? Glyph::Minimize
                                                            : Glyph::Maximize;
        capture_.button = h.part == WindowHit::CloseBox      ? l.close
                          : h.part == WindowHit::MinimizeBox ? l.minimize
                                                             : l.maximize;
        capture_.inside = true;
        // Capturing the mouse keeps motion and the release coming when the pointer leaves the
        // window; without it a button let go outside could stay held. mouseUp ends the capture.
        SDL_CaptureMouse(SDL_TRUE);
        dirty_ = true;
        return false;
    }
    case WindowHit::Caption:
    case WindowHit::Frame:
        if (app.blocked(f)) {
            flashModal(app);
            return false;
        }
        if (h.part == WindowHit::Caption && f->kind() == FormKind::MDIChild && button == 1) {
            // The starting point and the form's starting place are both kept, so each motion is
            // worked out from the start and rounding errors don't add up.
            capture_ = Capture{.kind = Capture::DragChild, .window = w, .form = f};
            capture_.start = p;
            capture_.startPos = {f->Left, f->Top};
            SDL_CaptureMouse(SDL_TRUE);
        }
        if (!captionActive(app, *f)) offer([&] { app.activate(*f); });
        return true;
    case WindowHit::MenuBar:
        if (app.blocked(nullptr)) {
            flashModal(app);
            return false;
        }
        // barLayout takes no form as an argument, so the form goes into menus_ before it is
        // called. When no title is hit, menus_ is cleared again below.
        menus_.form = f;
        for (const MenuEntry& t : barLayout().titles)
            if (t.rect.contains(onScreen(e.windowID, p).value_or(p)) && button == 1) {
                openTitle(app, t.item, false);
                // With this kind set, the release goes to menuMouseUp even if the menu is no
                // longer active by then.
                capture_.kind = Capture::Menu;
                return true;
            }
        menus_ = {};
        return false;
    case WindowHit::Client:
        break;
    }
    if (app.blocked(f)) {
        flashModal(app);
        return false;
    }
    FrameLayout fl = frameLayout(*f, scale_, h.origin);
    // The client area's corner is stored with the hold, because mouseUp and mouseMotion get window
    // pixels and must turn them into places on this form.
    capture_ = Capture{.kind = Capture::Client, .window = w, .form = f};
    capture_.origin = {fl.client.x, fl.client.y};
    capture_.mouseButton = button;
    SDL_CaptureMouse(SDL_TRUE);
    int shift = shiftOf(SDL_GetModState());
    // Where a click lands in a text box is read from the text as it was drawn.
    bool hadFocus = app.focused() && app.focused() == f->hitTest(h.at);
    if (!offer([&] { app.mouseDown(*f, h.at, button, shift); })) {
        flashModal(app);
        return true;
    }
    // A double click follows the ordinary press of the same event. The form is checked again
    // because the handler for the press may have unloaded it.
    if (e.clicks >= 2 && button == 1 && loaded(app, f)) offer([&] { app.doubleClick(*f, h.at); });
    // A click in a text box puts the caret where it was.
    forms::TextBox* t = focusedTextBox(app);
    // The handlers have run by now and may have moved the focus or unloaded the form, so the caret
    // is placed only if the focused box is still the one under the click.
    if (button == 1 && t && loaded(app, f) && &t->form() == f && f->hitTest(h.at) == t) {
        forms::Point o = f->absoluteOrigin(*t);
        PxRect r = toPx(forms::Rect{o.x, o.y, t->Width, t->Height}, scale_, capture_.origin);
        int at = textBoxCharAt(fonts_, scale_, *t, textBoxInner(*t, r, scale_), p.x, hadFocus);
        t->moveCaret(at);
        // From here on mouseMotion selects between this anchor and the pointer for as long as the
        // left button is down.
        capture_.selecting = t;
        capture_.anchor = at;
        dirty_ = true;
    }
    return true;
}

bool SdlHost::mouseUp(Application& app, const SDL_MouseButtonEvent& e) {
    int button = buttonOf(e.button);
    PxPoint p{e.x, e.y};
    if (capture_.kind == Capture::Menu || menus_.active()) {
        capture_ = {};
        return menuMouseUp(app, e.windowID, p);
    }
    Capture c = capture_;
    // Releasing another button leaves a client hold alone: with the left (1) down, letting go of
    // the right (2) changes nothing. The other kinds leave mouseButton at 0, so a release of any
    // button ends them.
    if (c.mouseButton != 0 && c.mouseButton != button) return false;
    // The hold is cleared before any handler runs, and the rest of the method works from the copy
    // c.
    capture_ = {};
    SDL_CaptureMouse(SDL_FALSE);
    switch (c.kind) {
    case Capture::None:
    case Capture::Menu:
    case Capture::DragChild:
        return false;
    case Capture::Client: {
        if (!loaded(app, c.form)) return false;
        // The point is measured from the client corner saved at the press. As the mouse was
        // captured, it may lie outside the form, with negative coordinates to the left or above.
        forms::Point at{toTwips(p.x - c.origin.x, scale_), toTwips(p.y - c.origin.y, scale_)};
        int shift = shiftOf(SDL_GetModState());
        if (!offer([&] { app.mouseUp(*c.form, at, button, shift); })) flashModal(app);
        return true;
    }
    case Capture::CaptionButton:
        dirty_ = true;
        // Sliding off the button before letting go cancels the click, and so does the form being
        // unloaded meanwhile.
        if (!c.button.contains(p) || !loaded(app, c.form)) return false;
        if (c.glyph == Glyph::Close) {
            if (c.form->ControlBox && c.form->BorderStyle != forms::FormBorder::None &&
                !offer([&] { app.closeRequest(*c.form); }))
                flashModal(app);
        } else if (c.glyph == Glyph::Minimize && c.form->kind() != FormKind::MDIChild) {
            // A child form is drawn inside the main window, so c.window would be the main window;
            // that is why children are kept out of this branch.
            SDL_MinimizeWindow(c.window->sdl);
        }
        return true;
    case Capture::MessageOk:
    case Capture::MessageClose:
        dirty_ = true;
        // OK and the close box give the same answer, and only while the application still shows
        // the box that was pressed.
        if (c.button.contains(p) && app.messageBox() == c.window->box)
            offer([&] { app.messageBoxOk(); });
        return true;
    case Capture::HelpClose:
        dirty_ = true;
        if (c.button.contains(p)) helpOpen_ = false;
        return false;
    }
    return false;
}

void SdlHost::mouseMotion(Application& app, const SDL_MouseMotionEvent& e) {
    Window* w = byId(e.windowID);
    PxPoint p{e.x, e.y};
    if (menus_.active()) {
        menuMotion(app, e.windowID, p);
        return;
    }
    switch (capture_.kind) {
    case Capture::Client: {
        forms::TextBox* t = capture_.selecting;
        if (!t || !(e.state & SDL_BUTTON_LMASK) || !loaded(app, capture_.form) ||
            focusedTextBox(app) != t)
            return;
        // Dragging over a text box selects from where the button went down.
        forms::Point o = capture_.form->absoluteOrigin(*t);
        PxRect r = toPx(forms::Rect{o.x, o.y, t->Width, t->Height}, scale_, capture_.origin);
        int at = textBoxCharAt(fonts_, scale_, *t, textBoxInner(*t, r, scale_), p.x);
        int a = capture_.anchor;
        // The selection runs from the lower to the higher position, whichever way the mouse goes:
        // anchor 5 and pointer at 2 give SelStart 2, SelLength 3. Nothing is redrawn while the
        // pointer stays on the same character.
        if (t->SelStart != std::min(a, at) || t->SelLength != std::abs(at - a)) {
            t->SelStart = std::min(a, at);
            t->SelLength = std::abs(at - a);
            dirty_ = true;
        }
        return;
    }
    case Capture::CaptionButton:
    case Capture::MessageOk:
    case Capture::MessageClose:
    case Capture::HelpClose:
        // A redraw is needed only when the pointer crosses the button's edge, not for every
        // motion.
        if (capture_.button.contains(p) != capture_.inside) {
            capture_.inside = !capture_.inside;
            dirty_ = true;
        }
        return;
    case Capture::DragChild:
        if (!loaded(app, capture_.form)) return;
        // Multiplying before dividing keeps moves smaller than one classic pixel: at scale 2, one
        // screen pixel is half of TwipsPerPixel rather than 0, and ten are five times
        // TwipsPerPixel.
        capture_.form->Left =
            capture_.startPos.x + (p.x - capture_.start.x) * forms::TwipsPerPixel / scale_;
        capture_.form->Top =
            capture_.startPos.y + (p.y - capture_.start.y) * forms::TwipsPerPixel / scale_;
        dirty_ = true;
        return;
    case Capture::None:
        // An open drive list marks the row under the mouse.
        if (w && w->shows == Window::Shows::Form && w->form && !app.blocked(w->form)) {
            WindowHit h = hitWindow(app, *w->form, scale_, p);
            if (h.part == WindowHit::Client && app.mouseMove(*h.form, h.at)) dirty_ = true;
        }
        return;
    default:
        return;
    }
}

// --- Keyboard --------------------------------------------------------------------------------

bool SdlHost::keyDown(Application& app, const SDL_KeyboardEvent& e) {
    SDL_Keycode k = e.keysym.sym;
    Uint16 mod = e.keysym.mod;
    caretOn_ = true;
    nextBlink_ = now() + blinkMs;
    Window* w = byId(e.windowID);
    // The help viewer handles its keys itself, so they never reach the application, whatever form
    // has the focus.
    if (w && w->shows == Window::Shows::Help) {
        switch (k) {
        case SDLK_UP:
            help_.scrollLines(-1);
            break;
        case SDLK_DOWN:
            help_.scrollLines(1);
            break;
        case SDLK_PAGEUP:
            help_.scrollPages(-1);
            break;
        case SDLK_PAGEDOWN:
        case SDLK_SPACE:
            help_.scrollPages(1);
            break;
        case SDLK_HOME:
            help_.scrollTo(0);
            break;
        case SDLK_END:
            help_.scrollTo(help_.maxScroll());
            break;
        case SDLK_ESCAPE:
            helpOpen_ = false;
            break;
        default:
            return false;
        }
        dirty_ = true;
        return false;
    }
    if (k == SDLK_LALT || k == SDLK_RALT) {
        // SDL replays a held Alt to each window that takes the keyboard (a
        // menu's, then its owner's again) as it does: that is no new press.
        if (!e.repeat && e.timestamp - focusGainedAt_ > replayMs) altAlone_ = true;
        return false;
    }
    // Any other key makes this an Alt combination, so Alt no longer counts as pressed alone.
    altAlone_ = false;
    if (menus_.active()) return menuKey(app, k);
    // Every path in this branch returns, so a key pressed with Alt goes no further, whether or not
    // it matches a menu.
    if (mod & KMOD_ALT) {
        if (k == SDLK_F4 && w && w->shows == Window::Shows::Form && w->form) {
            FormBase* f = w->form;
            if (f->ControlBox && f->BorderStyle != forms::FormBorder::None &&
                !offer([&] { app.closeRequest(*f); }))
                flashModal(app);
            return true;
        }
        char letter = letterOf(k);
        FormBase* mdi = app.mdiParent();
        if (!letter || !mdi || !mdi->Visible || app.blocked(nullptr)) return false;
        for (forms::MenuItem* m : visibleMenus(*mdi)) {
            auto letters = forms::accessLetters(m->Caption.text());
            if (std::find(letters.begin(), letters.end(), letter) == letters.end()) continue;
            openTitle(app, m, true);
            return true;
        }
        return false;
    }
    if (k == SDLK_F10) {
        FormBase* mdi = app.mdiParent();
        // A bar without visible menus is not armed, since barHot = 0 needs a first title to stand
        // for.
        if (mdi && mdi->Visible && !app.blocked(nullptr) && !visibleMenus(*mdi).empty()) {
            menus_ = {};
            menus_.form = mdi;
            menus_.barArmed = true;
            menus_.barHot = 0;
            dirty_ = true;
        }
        return false;
    }
    forms::TextBox* t = focusedTextBox(app);
    // A box keeps the focus while something modal is in front; the editing keys below must not
    // change it then.
    bool typing = t && !app.blocked(&t->form()) && !app.messageBox() && !app.popupMenu();
    // Each case returns, so with Ctrl held no other key, such as an arrow, gets to the runtime
    // from a text box.
    if ((mod & KMOD_CTRL) && typing) {
        // The clipboard keys of a text box.
        std::string sel = textOfChars(t->Text.text(), t->SelStart, t->SelLength);
        switch (k) {
        case SDLK_c:
            if (!sel.empty()) SDL_SetClipboardText(sel.c_str());
            return false;
        case SDLK_x:
            if (!sel.empty() && !t->Locked) {
                SDL_SetClipboardText(sel.c_str());
                // The text is copied first, and the removal goes through the runtime as a Delete
                // key rather than by changing the text here.
                offer([&] { app.keyDown(forms::Key::Delete); });
            }
            return true;
        case SDLK_v:
            if (char* clip = SDL_GetClipboardText()) {
                std::string s;
                // Line breaks are dropped, not replaced: "a", a line break and "b" paste as "ab".
                // SDL's copy of the text belongs to the caller and must be freed with SDL_free.
                for (const char* q = clip; *q; ++q)
                    if (*q != '\r' && *q != '\n') s += *q;
                SDL_free(clip);
                offer([&] { app.textInput(s); });
            }
            return true;
        case SDLK_a:
            t->SelStart = 0;
            t->SelLength = t->length();
            dirty_ = true;
            return false;
        default:
            return false;
        }
    }
    if ((mod & KMOD_SHIFT) && typing &&
        (k == SDLK_LEFT || k == SDLK_RIGHT || k == SDLK_HOME || k == SDLK_END)) {
        // Shift with a caret key extends the selection from where it began.
        if (selBox_ != t || t->SelLength == 0) {
            selBox_ = t;
            selAnchor_ = t->SelStart;
        }
        // The caret is the end of the selection opposite the anchor. With anchor 5, SelStart 3 and
        // SelLength 2 it is at 3; Shift+Left moves it to 2, giving SelStart 2 and SelLength 3.
        int caret = selAnchor_ == t->SelStart ? t->SelStart + t->SelLength : t->SelStart;
        int to = k == SDLK_LEFT    ? caret - 1
                 : k == SDLK_RIGHT ? caret + 1
                 : k == SDLK_HOME  ? 0
                                   : t->length();
        // At either end of the text the caret stays put, so the selection keeps its length.
        to = std::clamp(to, 0, t->length());
        t->SelStart = std::min(selAnchor_, to);
        t->SelLength = std::abs(to - selAnchor_);
        dirty_ = true;
        return false;
    }
    std::optional<forms::Key> key = keyOf(k, (mod & KMOD_SHIFT) != 0);
    if (!key) return false;
    if (*key == forms::Key::Space) {
        forms::Control* c = app.focused();
        if (c && c->kind() == ControlKind::CommandButton && !app.blocked(&c->form()) &&
            !app.messageBox() && !app.popupMenu()) {
            // The space bar holds the button down; it is pressed when released.
            if (!e.repeat) {
                spaceButton_ = static_cast<forms::CommandButton*>(c);
                spaceButton_->pressed = true;
                dirty_ = true;
            }
            return false;
        }
        // Elsewhere a held space bar counts once; other keys, such as the arrows, do repeat.
        if (e.repeat) return false;
    }
    if (!offer([&] { app.keyDown(*key); })) flashModal(app);
    return true;
}

} // namespace desktop

/*
 * Runs a forms application in borderless SDL windows drawn on the CPU. Each pump first calls
 * refresh, where sync matches the SDL windows to the application's forms, message box, menus and
 * help viewer, and draw then records a display list per window, of which the changed parts are
 * rasterized. It then waits for an event or a deadline, and handle turns SDL events into calls on
 * the application. The parts meet in shared state: windows_ owns the windows, dirty_ asks for a
 * redraw, and capture_, menus_ and composition_ carry input over into painting. Handlers mostly
 * change state and set dirty_, leaving windows to be made, destroyed and painted in the next
 * refresh.
 */
#include "desktop/sdl_host.h"

#include "desktop/host_input.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "desktop/icon.h"

namespace desktop {

using forms::Application;
using forms::ControlKind;
using forms::FormBase;
using forms::FormKind;

// --- Set-up --------------------------------------------------------------------------------

int SdlHost::scaleFor(int screenW, int screenH) {
    // The largest whole factor at which a 640 by 480 area still fits: 1920 by 1080 gives min(3, 2)
    // = 2, and 800 by 600 gives 1. A smaller screen would give 0, which the outer max lifts to 1.
    return std::max(1, std::min(screenW / 640, screenH / 480));
}

SdlHost::SdlHost() : SdlHost(Options{}) {}

SdlHost::SdlHost(Options options) {
    // Windows come and go as forms are shown and hidden. Without this, closing the last one would
    // make SDL post SDL_QUIT, which handle takes as the end of the program.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Keeps SDL from asking an X11 window manager to switch off compositing for these windows.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The click that brings a window to the front also arrives as a mouse event, so a button in an
    // inactive window reacts to the first click.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    // We draw on the CPU; handing the frames to the window directly beats a
    // detour through OpenGL textures (and its threads) for windows this small.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
        throw std::runtime_error(std::string("cannot open the display: ") + SDL_GetError());
    // Without usable bounds a 1024 by 768 screen at the origin is assumed, for which scaleFor
    // gives 1.
    if (SDL_GetDisplayBounds(0, &screen_) != 0 || screen_.w <= 0 || screen_.h <= 0)
        screen_ = {0, 0, 1024, 768};
    // A positive scale in the options wins over the computed one; zero or less means automatic.
    scale_ = options.scale > 0 ? options.scale : scaleFor(screen_.w, screen_.h);
    playerFolder_ = options.playerFolder;
    // SDL may start with text input switched on. It is turned off here so that updateTextInput
    // alone decides, by whether a text box has the focus.
    SDL_StopTextInput();
}

SdlHost::~SdlHost() {
    // All windows must go before SDL_Quit. Each SDL window is also destroyed before its Window
    // record is freed, because its hit test holds a raw pointer to that record.
    menuWindows_.destroy();
    for (auto& w : windows_)
        SDL_DestroyWindow(w->sdl);
    windows_.clear();
    audio_.shutdown();
    SDL_Quit();
}

std::int64_t SdlHost::now() {
    // Milliseconds since SDL started, not a time of day. The deadlines given to pump and
    // nextBlink_ are compared with this clock.
    return static_cast<std::int64_t>(SDL_GetTicks64());
}

forms::DateTime SdlHost::currentDateTime() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // The C library counts years from 1900 and months from 0, hence the two additions.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

int SdlHost::screenWidth() {
    // The division comes first and drops the remainder: 1925 pixels at scale 2 count as 962 form
    // pixels, which are then turned into twips.
    return screen_.w / scale_ * forms::TwipsPerPixel;
}
int SdlHost::screenHeight() {
    return screen_.h / scale_ * forms::TwipsPerPixel;
}

void SdlHost::setClipboardText(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
}

void SdlHost::showHelp(const std::string& path) {
    help_.open(path);
    help_.layout(fonts_, scale_);
    // A viewer already on screen gets a full repaint and comes forward. Otherwise helpOpen_ makes
    // the next sync create its window.
    if (Window* w = helpWindow()) {
        w->full = true;
        raise(w);
    }
    helpOpen_ = true;
    dirty_ = true;
}

// --- Windows ---------------------------------------------------------------------------------

SDL_HitTestResult SdlHost::hitTest(SDL_Window*, const SDL_Point* area, void* data) {
    // SDL calls this for a press in a window. The rectangles it reads were stored by the last
    // draw, in window pixels. A draggable answer gives the press to the window manager, so
    // mouseDown does not see it; the caption buttons are cut out so that their presses still
    // arrive as mouse events.
    const Window* w = static_cast<const Window*>(data);
    PxPoint p{area->x, area->y};
    if (!w->drag.contains(p)) return SDL_HITTEST_NORMAL;
    for (const PxRect& r : w->noDrag)
        if (r.contains(p)) return SDL_HITTEST_NORMAL;
    return SDL_HITTEST_DRAGGABLE;
}

SdlHost::Window* SdlHost::byId(Uint32 id) {
    for (auto& w : windows_)
        if (w->id == id) return w.get();
    // Null also for the menus' windows, which are not in windows_; windowEvent relies on this to
    // pass their events on.
    return nullptr;
}

SdlHost::Window* SdlHost::windowOf(const FormBase* f) {
    // Accepting null lets callers pass a missing front form, modal form or MDI parent unchecked.
    if (!f) return nullptr;
    for (auto& w : windows_)
        if (w->shows == Window::Shows::Form && w->form == f) return w.get();
    return nullptr;
}

SDL_Window* SdlHost::windowFor(const FormBase& f) {
    const FormBase* top = &f;
    // An MDI child has no SDL window of its own and is drawn inside its parent's. Before the first
    // refresh app_ is unset, and the result for a child is null.
    if (f.kind() == FormKind::MDIChild) top = app_ ? app_->mdiParent() : nullptr;
    Window* w = windowOf(top);
    return w ? w->sdl : nullptr;
}

SDL_Window* SdlHost::messageBoxWindow() {
    for (auto& w : windows_)
        if (w->shows == Window::Shows::MessageBox) return w->sdl;
    return nullptr;
}

SDL_Window* SdlHost::helpViewerWindow() {
    Window* w = helpWindow();
    return w ? w->sdl : nullptr;
}

SdlHost::Window* SdlHost::helpWindow() {
    for (auto& w : windows_)
        if (w->shows == Window::Shows::Help) return w.get();
    return nullptr;
}

SdlHost::Window* SdlHost::create(Window::Shows shows, const std::string& title, PxPoint at,
                                 PxPoint size) {
    // The window starts hidden, and refresh shows it only after its first frame is drawn, so no
    // blank window flashes up.
    Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
    if (shows == Window::Shows::MessageBox) flags |= SDL_WINDOW_SKIP_TASKBAR;
    SDL_Window* sdl = SDL_CreateWindow(title.c_str(), at.x, at.y, std::max(1, size.x),
                                       std::max(1, size.y), flags);
    if (!sdl) {
        std::fprintf(stderr, "cannot open a window: %s\n", SDL_GetError());
        return nullptr;
    }
    auto w = std::make_unique<Window>();
    w->shows = shows;
    w->sdl = sdl;
    w->id = SDL_GetWindowID(sdl);
    // Keeps the requested size, even where SDL was given at least 1 by 1.
    w->size = size;
    w->title = title;
    // The record lives on the heap behind a unique_ptr, so this pointer stays valid when windows_
    // grows or moves its elements.
    SDL_SetWindowHitTest(sdl, &SdlHost::hitTest, w.get());
    windows_.push_back(std::move(w));
    return windows_.back().get();
}

void SdlHost::raise(Window* w) {
    // A window not yet shown is skipped; refresh raises it when it first appears.
    if (!w || !w->visible) return;
    SDL_RaiseWindow(w->sdl);
    // Without a window manager nobody hands the keyboard over; take it while
    // it is ours anyway, never from another program.
    if (focusOurs_) SDL_SetWindowInputFocus(w->sdl);
}

void SdlHost::destroy(Window* w) {
    // Must be asked before the window is destroyed. If it held the keyboard, the focus still
    // counts as ours, so the next raise may hand it to another of our windows.
    if (SDL_GetKeyboardFocus() == w->sdl) focusOurs_ = true;
    // Drops a mouse press that began in this window, which would otherwise keep a pointer to a
    // freed record.
    if (capture_.window == w) capture_ = {};
    // The window that stays in front takes the keyboard back.
    refocus_ = true;
    SDL_DestroyWindow(w->sdl);
    // This frees the record, so w and other pointers to it are dead from here on.
    std::erase_if(windows_, [&](const std::unique_ptr<Window>& x) { return x.get() == w; });
}

bool SdlHost::loaded(Application& app, const FormBase* f) const {
    if (!f) return false;
    // Only compares addresses and does not look inside f, so it can be asked about a form that may
    // already be gone.
    for (forms::FormSlot* s : app.slots())
        if (s->instance() == f) return true;
    return false;
}

void SdlHost::sync(Application& app) {
    // Open menus go with their form.
    if (menus_.form && !loaded(app, menus_.form)) {
        menus_ = {};
        dirty_ = true;
    }
    if (forms::MenuItem* pm = app.popupMenu()) {
        // The track is rebuilt only when a different popup is wanted. Resetting it on every pass
        // would close submenus the player has opened.
        if (!menus_.popup || menus_.open.empty() || menus_.open[0] != pm) {
            FormBase* owner = &pm->form();
            FormBase* top = owner->kind() == FormKind::MDIChild ? app.mdiParent() : owner;
            if (top) {
                FrameLayout l = frameLayout(*top, scale_, windowOrigin(*top));
                menus_ = {};
                menus_.form = top;
                menus_.popup = true;
                menus_.popupAt = {l.client.x + toPx(app.popupAt().x, scale_),
                                  l.client.y + toPx(app.popupAt().y, scale_)};
                menus_.open = {pm};
                menus_.hot = {-1};
                dirty_ = true;
            }
        }
    } else if (menus_.popup) {
        // The application has withdrawn its popup. A menu opened from the menu bar has popup false
        // and is not touched here.
        menus_ = {};
        dirty_ = true;
    }

    // A window for the main window and each top-level form on screen.
    std::vector<FormBase*> tops;
    for (FormBase* f : app.zOrder())
        if (f->Visible && f->kind() != FormKind::MDIChild) tops.push_back(f);
    // Runs backwards because destroy erases from windows_, which shifts only entries already
    // checked. The form pointer is just compared, since the form may no longer exist.
    for (std::size_t i = windows_.size(); i-- > 0;) {
        Window* w = windows_[i].get();
        if (w->shows == Window::Shows::Form &&
            std::find(tops.begin(), tops.end(), w->form) == tops.end()) {
            destroy(w);
            dirty_ = true;
        }
    }
    for (FormBase* f : tops) {
        PxPoint size{toPx(f->Width, scale_), toPx(f->Height, scale_)};
        PxPoint at{screen_.x + toPx(f->Left, scale_), screen_.y + toPx(f->Top, scale_)};
        Window* w = windowOf(f);
        if (!w) {
            w = create(Window::Shows::Form, f->Caption.text(), at, size);
            // On failure no record exists, so the next sync tries again.
            if (!w) continue;
            w->form = f;
            w->placedTwips = {f->Left, f->Top};
            dirty_ = true;
        }
        // placedTwips is the position last agreed between form and window. Only a move made by the
        // program differs from it; a drag by the player updates both in windowEvent and causes no
        // second move here.
        if (w->placedTwips != PxPoint{f->Left, f->Top}) {
            SDL_SetWindowPosition(w->sdl, at.x, at.y);
            w->placedTwips = {f->Left, f->Top};
        }
        if (w->size != size) {
            SDL_SetWindowSize(w->sdl, std::max(1, size.x), std::max(1, size.y));
            w->size = size;
            // The window surface is replaced on a resize, so the difference from the last frame no
            // longer says what must be painted.
            w->full = true;
            dirty_ = true;
        }
        if (w->title != f->Caption.text()) {
            w->title = f->Caption.text();
            SDL_SetWindowTitle(w->sdl, w->title.c_str());
        }
        if (f->Icon.bitmap() != w->icon) {
            w->icon = f->Icon.bitmap();
            // A form that loses its icon leaves the window's previous one in place. SDL copies the
            // pixels, so the surface can be freed at once.
            if (w->icon) {
                if (SDL_Surface* s = iconSurface(*w->icon)) {
                    SDL_SetWindowIcon(w->sdl, s);
                    SDL_FreeSurface(s);
                }
            }
        }
    }

    // The message box in front.
    const forms::MessageBox* box = app.messageBox();
    Window* mbw = nullptr;
    for (auto& w : windows_)
        if (w->shows == Window::Shows::MessageBox) mbw = w.get();
    // Also true when box is null, so this both closes a finished message box and replaces one that
    // gave way to another.
    if (mbw && mbw->box != box) {
        destroy(mbw);
        mbw = nullptr;
        dirty_ = true;
    }
    if (box && !mbw) {
        // Laid out at the origin just to learn its size; the centred position is then shifted by
        // the display's own origin.
        MessageBoxLayout l = layoutMessageBox(fonts_, scale_, *box, {0, 0});
        PxPoint o = messageBoxOrigin(l, screen_.w, screen_.h);
        mbw = create(Window::Shows::MessageBox, box->title, {screen_.x + o.x, screen_.y + o.y},
                     {l.outer.w, l.outer.h});
        if (mbw) mbw->box = box;
        dirty_ = true;
    }

    // The help viewer.
    Window* hw = helpWindow();
    if (helpOpen_ && !hw) {
        help_.title = (app_ ? app_->Title : app.Title) + " ヘルプ";
        help_.layout(fonts_, scale_);
        PxRect size = HelpViewer::windowSize(scale_);
        create(Window::Shows::Help, help_.title,
               {screen_.x + (screen_.w - size.w) / 2, screen_.y + (screen_.h - size.h) / 2},
               {size.w, size.h});
        dirty_ = true;
    } else if (!helpOpen_ && hw) {
        destroy(hw);
    }

    // The front form's window comes to the front when the front changes.
    FormBase* front = tops.empty() ? nullptr : tops.back();
    // Raising only on a change, or after a window was destroyed, keeps sync from pulling a window
    // forward on every pass. While a message box is open it is raised instead of the front form.
    if (front != front_ || refocus_) {
        front_ = front;
        refocus_ = false;
        raise(box ? mbw : windowOf(front));
    }
    updateTextInput(app);
}

void SdlHost::updateTextInput(Application& app) {
    forms::TextBox* t = focusedTextBox(app);
    if (!t) {
        if (SDL_IsTextInputActive()) SDL_StopTextInput();
        // Half-composed text belongs to the box that lost the focus and must not show up in the
        // next one.
        if (!composition_.empty()) {
            composition_.clear();
            dirty_ = true;
        }
        return;
    }
    if (!SDL_IsTextInputActive()) SDL_StartTextInput();
    // The input method's window opens beside the text box.
    FormBase& f = t->form();
    PxPoint inner;
    if (f.kind() == FormKind::MDIChild) {
        FormBase* parent = app.mdiParent();
        if (!parent) return;
        // A child's Left and Top count from the parent's client area, so the child's frame is laid
        // out from there to get pixels of the parent's window, the coordinates SDL expects for the
        // input rectangle.
        FrameLayout pl = frameLayout(*parent, scale_, {0, 0});
        FrameLayout fl = frameLayout(
            f, scale_, {pl.client.x + toPx(f.Left, scale_), pl.client.y + toPx(f.Top, scale_)});
        inner = {fl.client.x, fl.client.y};
    } else {
        FrameLayout fl = frameLayout(f, scale_, {0, 0});
        inner = {fl.client.x, fl.client.y};
    }
    forms::Point o = f.absoluteOrigin(*t);
    SDL_Rect r{inner.x + toPx(o.x, scale_), inner.y + toPx(o.y, scale_), toPx(t->Width, scale_),
               toPx(t->Height, scale_)};
    SDL_SetTextInputRect(&r);
}

void SdlHost::draw(Application& app, Window& w, DisplayList& out) {
    // Painting only records into out; refresh decides which pixels to rasterize.
    Painter p(out, fonts_, scale_);
    p.setClip({0, 0, w.size.x, w.size.y});
    ViewState view;
    view.caretOn = caretOn_;
    view.composition = composition_;
    view.menus = &menus_;
    view.menusInWindows = true;
    // A button looks pressed only while the pointer is still inside it, so dragging off shows it
    // released although the capture goes on.
    bool held = capture_.kind != Capture::None && capture_.inside;
    if (held && capture_.kind == Capture::CaptionButton) {
        view.pressedForm = capture_.form;
        view.pressedGlyph = capture_.glyph;
    }
    switch (w.shows) {
    case Window::Shows::Form: {
        paintWindow(p, app, *w.form, {0, 0}, view);
        FrameLayout l = frameLayout(*w.form, scale_, {0, 0});
        // Stored for hitTest, which SDL calls outside painting. Refreshing them with each draw
        // keeps the draggable area in step with what is shown.
        w.drag = l.bar;
        w.noDrag = {l.close, l.minimize, l.maximize};
        break;
    }
    case Window::Shows::MessageBox: {
        MessageBoxLayout l = layoutMessageBox(fonts_, scale_, *w.box, {0, 0});
        paintMessageBox(p, *w.box, l, held && capture_.kind == Capture::MessageOk);
        w.drag = l.bar;
        w.noDrag = {l.close};
        break;
    }
    case Window::Shows::Help:
        help_.paint(p, held && capture_.kind == Capture::HelpClose);
        w.drag = help_.frame().bar;
        w.noDrag = {help_.frame().close};
        break;
    }
}

void SdlHost::refresh(Application& app) {
    if (!app_) app_ = &app;
    sync(app);
    if (!dirty_) return;
    // Cleared before painting, so a request made while drawing survives until the next pass.
    dirty_ = false;
    for (auto& wp : windows_) {
        Window& w = *wp;
        auto t0 = std::chrono::steady_clock::now();
        DisplayList next;
        draw(app, w, next);
        // Fetched anew for each frame, because a resize invalidates the earlier surface. If there
        // is none, shown and full stay as they were and the pending changes are not forgotten.
        SDL_Surface* surface = SDL_GetWindowSurface(w.sdl);
        if (!surface) continue;
        std::vector<PxRect> rects;
        // The whole surface is painted on request or when its size is not the expected one.
        // Otherwise only the areas where the new display list differs from the last one shown are
        // painted.
        if (w.full || surface->w != w.size.x || surface->h != w.size.y)
            rects = {PxRect{0, 0, surface->w, surface->h}};
        else
            rects = damage(w.shown, next);
        std::vector<SDL_Rect> update;
        for (const PxRect& r : rects) {
            PxRect c = intersect(r, {0, 0, surface->w, surface->h});
            if (c.empty()) continue;
            rasterize(next, surface, c, fonts_);
            update.push_back({c.x, c.y, c.w, c.h});
            // Widened before multiplying, so the product is not computed in int.
            stats_.pixels += static_cast<long long>(c.w) * c.h;
        }
        auto t1 = std::chrono::steady_clock::now();
        if (!update.empty()) {
            SDL_UpdateWindowSurfaceRects(w.sdl, update.data(), static_cast<int>(update.size()));
            ++stats_.frames;
        }
        if (!w.visible) {
            SDL_ShowWindow(w.sdl);
            w.visible = true;
            // A form that opens behind the front one is shown without being raised; message boxes
            // and the help viewer come forward.
            if (w.shows != Window::Shows::Form || w.form == front_) raise(&w);
        }
        auto t2 = std::chrono::steady_clock::now();
        stats_.drawMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        stats_.presentMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
        // This list is now what the window shows, and the next damage is measured against it.
        w.shown = std::move(next);
        w.full = false;
    }
    showMenuWindows();
}

// --- The event loop --------------------------------------------------------------------------

void SdlHost::pump(Application& app, std::optional<std::int64_t> until) {
    refresh(app);
    // INT64_MAX stands for no deadline. With no focused text box either, the wait below ends only
    // with an event.
    std::int64_t wake = until ? *until : INT64_MAX;
    bool blinking = focusedTextBox(app) != nullptr;
    if (blinking) wake = std::min(wake, nextBlink_);
    SDL_Event e;
    int got;
    if (wake == INT64_MAX) {
        got = SDL_WaitEvent(&e);
    } else {
        // A deadline already past gives 0, which just polls, and one far ahead is capped at what
        // SDL's int argument holds. With wake at 1500 and the clock at 1200 it waits 300 ms.
        std::int64_t ms = std::clamp<std::int64_t>(wake - now(), 0, INT_MAX);
        got = SDL_WaitEventTimeout(&e, static_cast<int>(ms));
    }
    // Checked even when an event arrived, since a steady stream of events would otherwise keep the
    // wait from timing out and stop the caret blinking.
    if (blinking && now() >= nextBlink_) {
        caretOn_ = !caretOn_;
        nextBlink_ = now() + blinkMs;
        dirty_ = true;
    }
    if (!got) return;
    do {
        // A true result stops the draining. The remaining events stay in SDL's queue for the next
        // pump, whose refresh first brings the windows up to date.
        if (handle(app, e)) break;
    } while (SDL_PollEvent(&e));
}

void SdlHost::flashModal(Application& app) {
    // Brings forward whatever blocks the input: the message box if there is one, else the modal
    // form, or the main window when that form is an MDI child. With neither, raise gets null and
    // does nothing.
    for (auto& w : windows_)
        if (w->shows == Window::Shows::MessageBox) {
            raise(w.get());
            return;
        }
    FormBase* m = app.modalForm();
    if (m && m->kind() == FormKind::MDIChild) m = app.mdiParent();
    raise(windowOf(m));
}

bool SdlHost::handle(Application& app, const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        // The session is ending: the program ends at once, as by End.
        app.End();
    case SDL_WINDOWEVENT:
        windowEvent(app, e.window);
        // Only a close request ends the draining; moves, exposures and focus changes are worked
        // through together.
        return e.window.event == SDL_WINDOWEVENT_CLOSE;
    case SDL_MOUSEBUTTONDOWN:
        return mouseDown(app, e.button);
    case SDL_MOUSEBUTTONUP:
        return mouseUp(app, e.button);
    case SDL_MOUSEMOTION:
        mouseMotion(app, e.motion);
        return false;
    case SDL_MOUSEWHEEL:
        if (Window* w = byId(e.wheel.windowID); w && w->shows == Window::Shows::Help) {
            // SDL counts turns away from the user as positive, so one notch up (y = 1) scrolls by
            // -3 lines.
            help_.scrollLines(-3 * e.wheel.y);
            dirty_ = true;
        } else if (w && w->shows == Window::Shows::Form && w->form && e.wheel.y != 0) {
            // The wheel scrolls the list under the mouse.
            PxPoint p;
            SDL_GetMouseState(&p.x, &p.y);
            WindowHit h = hitWindow(app, *w->form, scale_, p);
            if (h.part == WindowHit::Client && !app.blocked(h.form)) {
                // The application gets positive notches for scrolling down: y = 1 becomes -1. A
                // flipped wheel reports the opposite sign already, so its value is passed on as it
                // is.
                int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? e.wheel.y : -e.wheel.y;
                offer([&] { app.mouseWheel(*h.form, h.at, notches); });
                dirty_ = true;
            }
        }
        return false;
    case SDL_KEYDOWN:
        return keyDown(app, e.key);
    case SDL_KEYUP: {
        SDL_Keycode k = e.key.keysym.sym;
        if ((k == SDLK_LALT || k == SDLK_RALT) && altAlone_) {
            // Alt alone marks the menu bar, and again leaves it.
            altAlone_ = false;
            if (menus_.active()) {
                closeMenus(app);
            } else if (FormBase* mdi = app.mdiParent(); mdi && mdi->Visible &&
                                                        !app.blocked(nullptr) &&
                                                        !visibleMenus(*mdi).empty()) {
                menus_ = {};
                menus_.form = mdi;
                menus_.barArmed = true;
                menus_.barHot = 0;
                dirty_ = true;
            }
        }
        // The space bar works a button on release, like the mouse. The button is remembered from
        // the press and touched only if it still has the focus, so moving the focus away in
        // between cancels the click.
        if (k == SDLK_SPACE && spaceButton_) {
            forms::CommandButton* b = spaceButton_;
            spaceButton_ = nullptr;
            if (app.focused() == b) {
                b->pressed = false;
                dirty_ = true;
                if (!offer([&] { app.keyDown(forms::Key::Space); })) flashModal(app);
                return true;
            }
        }
        return false;
    }
    case SDL_TEXTINPUT: {
        Window* w = byId(e.text.windowID);
        // Text is for forms only: it is dropped in the help viewer, while a menu is active, and
        // with Ctrl or Alt held, when keys act as commands.
        if ((w && w->shows == Window::Shows::Help) || menus_.active() ||
            (SDL_GetModState() & (KMOD_CTRL | KMOD_ALT)))
            return false;
        // Committed text replaces what was being composed. Restarting the blink keeps the caret
        // visible for a full interval after each input.
        composition_.clear();
        caretOn_ = true;
        nextBlink_ = now() + blinkMs;
        if (!offer([&] { app.textInput(e.text.text); })) flashModal(app);
        dirty_ = true;
        return true;
    }
    case SDL_TEXTEDITING:
        // Kept here only for painting; the application receives the text once it is committed
        // through SDL_TEXTINPUT.
        composition_ = e.edit.text;
        dirty_ = true;
        return false;
    default:
        return false;
    }
}

void SdlHost::windowEvent(Application& app, const SDL_WindowEvent& e) {
    Window* w = byId(e.windowID);
    if (!w) {
        if (menuWindows_.owns(e.windowID)) menuWindowEvent(e);
        return;
    }
    switch (e.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // The window's contents may be lost, so a partial update would leave holes.
        w->full = true;
        dirty_ = true;
        break;
    case SDL_WINDOWEVENT_CLOSE:
        if (w->shows == Window::Shows::Help) {
            // Only the flag changes here; the next sync destroys the window.
            helpOpen_ = false;
            dirty_ = true;
        } else if (w->shows == Window::Shows::MessageBox) {
            // Closing the box from outside counts as pressing OK.
            offer([&] { app.messageBoxOk(); });
        } else if (FormBase* f = w->form) {
            // A form without a close box cannot be closed from outside.
            if (!f->ControlBox || f->BorderStyle == forms::FormBorder::None) break;
            // This is a request to the application. The window itself goes in sync, once the form
            // is no longer visible or no longer in the z-order.
            if (!offer([&] { app.closeRequest(*f); })) flashModal(app);
        }
        break;
    case SDL_WINDOWEVENT_MOVED:
        if (w->shows == Window::Shows::Form && w->form) {
            // Moved by the player: the form's position follows.
            FormBase* f = w->form;
            // Moves made by the program are reported here too. Comparing in pixels leaves the
            // form's exact twips alone in that case, where converting back would round them. After
            // a real move at scale 2, 300 screen pixels become 150 form pixels' worth of twips.
            if (e.data1 != screen_.x + toPx(f->Left, scale_))
                f->Left = (e.data1 - screen_.x) * forms::TwipsPerPixel / scale_;
            if (e.data2 != screen_.y + toPx(f->Top, scale_))
                f->Top = (e.data2 - screen_.y) * forms::TwipsPerPixel / scale_;
            // Marks the new position as agreed, so sync does not move the window again.
            w->placedTwips = {f->Left, f->Top};
        }
        break;
    case SDL_WINDOWEVENT_HIT_TEST:
        // A press on a caption bar that the window manager now drags.
        if (w->shows == Window::Shows::Form && w->form) {
            FormBase* f = w->form;
            // Such a press bypasses mouseDown, so the check for a blocking window and the
            // activation of the form are done here.
            if (app.blocked(f))
                flashModal(app);
            else if (!captionActive(app, *f))
                offer([&] { app.activate(*f); });
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        focusOurs_ = true;
        focusGainedAt_ = e.timestamp;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        focusOurs_ = false;
        // Menus have windows of their own, so the focus may just have moved into one of them;
        // menuHasFocus keeps the menu open in that case. A popup is left to sync, which follows
        // the application's own state.
        if (menus_.active() && windowOf(menus_.form) == w && !menus_.popup && !menuHasFocus())
            closeMenus(app);
        break;
    default:
        break;
    }
}

} // namespace desktop

#pragma once
// How the forms look on the desktop: window frames and caption bars, the
// main window's menu bar and client area with its children, every kind of
// control, message boxes, and the whole screen. The windows of the desktop
// host and the offscreen snapshots are drawn by the same code.
#include <string>
#include <vector>

#include "desktop/menus.h"
#include "desktop/painter.h"
#include "forms/application.h"

namespace desktop {

// What the desktop adds to the runtime's state when it draws.
struct ViewState {
    bool caretOn = true;
    std::string composition; // text being composed by the input method
    const MenuTrack* menus = nullptr;
    bool menusInWindows = false; // open menus have windows of their own
    // A caption button held down by the mouse.
    const forms::FormBase* pressedForm = nullptr;
    Glyph pressedGlyph = Glyph::Close;
    bool messageOkPressed = false;
};

struct FrameLayout {
    PxRect outer;
    PxRect bar; // caption bar; empty for a borderless form
    PxRect close, maximize, minimize, icon;
    PxRect menuBar;
    PxRect client; // ScaleWidth × ScaleHeight
};
FrameLayout frameLayout(const forms::FormBase& f, int scale, PxPoint origin);

// A window's frame and caption bar, for forms and for the desktop's own windows.
struct Decorations {
    std::string title;
    const forms::Picture* icon = nullptr;
    bool active = true;
    bool closePressed = false, minPressed = false, maxPressed = false;
    bool minEnabled = true, maxEnabled = true;
};
void paintDecorations(Painter& p, const FrameLayout& l, const Decorations& d);
// A fixed dialog frame around a client area of this size.
FrameLayout dialogLayout(int scale, PxPoint origin, int clientW, int clientH, bool closeBox);
// Lines of a text that fit a width: at its line breaks, and where the
// Japanese line-breaking rules allow (see line_break.h).
std::vector<std::string> wrapText(Fonts& fonts, const FontFace* font, const std::string& text,
                                  int width, bool wrap = true);

// The MDI children of the main window, bottom first.
std::vector<forms::FormBase*> mdiChildren(const forms::Application& app);
// Whether a form's caption is drawn as the active one.
bool captionActive(const forms::Application& app, const forms::FormBase& f);

// What lies under a pixel of a form's window (origin at the window's top-left).
struct WindowHit {
    enum Part { Nothing, Frame, Caption, CloseBox, MinimizeBox, MaximizeBox, MenuBar, Client };
    Part part = Nothing;
    forms::FormBase* form = nullptr; // an MDI child when the pixel lies in one
    forms::Point at;                 // twips in the form's inner area
    PxPoint origin;                  // the form's top-left in window pixels
};
WindowHit hitWindow(const forms::Application& app, forms::FormBase& f, int scale, PxPoint p);

// A form's window with its frame, menu bar, client area and, for the main
// window, its children and open menus.
void paintWindow(Painter& p, const forms::Application& app, const forms::FormBase& f,
                 PxPoint origin, const ViewState& view);

// A text box's text as it is drawn: where the caret lies and the first pixel shown.
struct TextBoxLine {
    std::string text;
    int x = 0;     // left of the text, surface pixels
    int caret = 0; // surface pixels
};
// Only a focused box scrolls to keep its caret in view; otherwise the text
// shows from its first character.
TextBoxLine layoutTextBox(Fonts& fonts, int scale, const forms::TextBox& t, PxRect inner,
                          const std::string& composition, bool focused = true);
// The character under pixel x of a text box.
int textBoxCharAt(Fonts& fonts, int scale, const forms::TextBox& t, PxRect inner, int x,
                  bool focused = true);
// The inside of a text box (inside its border).
PxRect textBoxInner(const forms::TextBox& t, PxRect r, int scale);

struct MessageBoxLayout {
    PxRect outer, bar, close, client, icon, ok;
    std::vector<std::string> lines;
    PxPoint text;
    int lineHeight = 0;
};
MessageBoxLayout layoutMessageBox(Fonts& fonts, int scale, const forms::MessageBox& box,
                                  PxPoint origin);
void paintMessageBox(Painter& p, const forms::MessageBox& box, const MessageBoxLayout& l,
                     bool okPressed);
// The lines of a text: CR LF, CR and LF each end one.
std::vector<std::string> splitLines(const std::string& text);
// A message box window centred on a screen of this size.
PxPoint messageBoxOrigin(const MessageBoxLayout& atZero, int screenW, int screenH);

// The whole screen: the desktop, every window at its place, the message box in front.
void paintScreen(Painter& p, const forms::Application& app, int screenW, int screenH);

} // namespace desktop

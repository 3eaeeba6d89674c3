#pragma once
// The controls a form carries. Each is built from a design struct whose
// fields read like the form designer's listing; the designated initialisers
// must follow the field order below (Container, Left, Top, Width, Height,
// Visible, Enabled, then the kind's own properties).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/picture.h"
#include "forms/types.h"
#include "forms/value.h"

namespace forms {

class FormBase;
class PictureBox;
enum class Key;

// A text property: whatever is written to it is kept as its text.
class TextProperty : public Value {
  public:
    TextProperty() : Value("") {}
    TextProperty(const char* s) : Value(s) {}
    TextProperty(std::string s) : Value(std::move(s)) {}
    TextProperty& operator=(const Value& v) {
        Value::operator=(Value(v.text()));
        return *this;
    }
    TextProperty& operator=(const TextProperty& v) = default;
    TextProperty& operator=(const std::string& s) { return *this = Value(s); }
    TextProperty& operator=(const char* s) { return *this = Value(s); }
    std::string str() const { return text(); }
};

enum class ControlKind {
    Label,
    TextBox,
    CommandButton,
    PictureBox,
    Image,
    Shape,
    Line,
    Timer,
    ListBox,
    FileListBox,
    DirListBox,
    DriveListBox,
};

using MouseHandler = std::function<void(int button, int shift, int x, int y)>;

class Control {
  public:
    Control(FormBase& form, std::string name, ControlKind kind, PictureBox* container, int left,
            int top, int width, int height, bool visible, bool enabled);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    FormBase& form() const { return form_; }
    ControlKind kind() const { return kind_; }
    // The picture box it lies in, or nullptr when it lies on the form.
    PictureBox* container() const { return container_; }
    // Picture boxes, text boxes, buttons and lists are windows of their own and
    // lie above the lightweight labels, images, shapes and lines.
    bool windowed() const;
    // Shapes, lines and timers never take the mouse.
    bool takesMouse() const;

    const std::string Name;
    int Left, Top, Width, Height;
    bool Visible;
    bool Enabled;
    int TabIndex = 0;
    bool TabStop = false;

    std::function<void()> Click;
    std::function<void()> DblClick;
    std::function<void()> GotFocus;
    MouseHandler MouseDown, MouseUp;

    void Move(int left, int top) {
        Left = left;
        Top = top;
    }
    void Move(int left, int top, int width, int height) {
        Left = left;
        Top = top;
        Width = width;
        Height = height;
    }
    // Keyboard focus, for controls that can hold it.
    void SetFocus();
    bool canFocus() const;

    // The mouse and keys as the runtime hands them on, points in the
    // control's own twips. Lists pick rows, scroll and open folders here.
    virtual void press(Point local) { (void)local; }
    virtual void click(Point local) {
        (void)local;
        if (Click) Click();
    }
    virtual void doubleClick(Point local) {
        (void)local;
        if (DblClick) DblClick();
    }
    virtual bool key(Key k) {
        (void)k;
        return false;
    }
    virtual void wheel(int notches) { (void)notches; }
    // The mouse is over it with no button down; true when that changes its look.
    virtual bool hover(Point local) {
        (void)local;
        return false;
    }
    // A point outside its rectangle that it takes all the same (a dropped-down list).
    virtual bool holds(Point local) const {
        (void)local;
        return false;
    }
    // Closes what it opened over other controls, when the mouse goes elsewhere.
    virtual void dismiss() {}

    // Properties by name, for scripts and tests: the value as text.
    virtual std::string property(std::string_view name) const;
    virtual bool setProperty(std::string_view name, const Value& v);

  private:
    FormBase& form_;
    ControlKind kind_;
    PictureBox* container_;
};

struct LabelDesign {
    PictureBox* Container = nullptr;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = true, Enabled = true;
    std::string Caption;
    forms::Alignment Alignment = forms::Alignment::Left;
    forms::BackStyle BackStyle = forms::BackStyle::Opaque;
    Color BackColor = Color::sys(SystemColor::ButtonFace);
    Color ForeColor = Color::sys(SystemColor::WindowText);
    forms::Font Font = {};
    forms::BorderStyle BorderStyle = forms::BorderStyle::None;
    bool AutoSize = false;
    bool WordWrap = false;
};

class Label : public Control {
  public:
    Label(FormBase& form, std::string name, const LabelDesign& d);
    TextProperty Caption;
    forms::Alignment Alignment;
    forms::BackStyle BackStyle;
    Color BackColor, ForeColor;
    forms::Font Font;
    forms::BorderStyle BorderStyle;
    bool AutoSize, WordWrap;
    std::string property(std::string_view name) const override;
    bool setProperty(std::string_view name, const Value& v) override;
};

struct TextBoxDesign {
    PictureBox* Container = nullptr;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = true, Enabled = true;
    int TabIndex = 0;
    bool TabStop = true;
    std::string Text;
    int MaxLength = 0; // characters; 0 = no limit
    forms::Alignment Alignment = forms::Alignment::Left;
    Color BackColor = Color::sys(SystemColor::Window);
    Color ForeColor = Color::sys(SystemColor::WindowText);
    forms::Font Font = {};
    forms::BorderStyle BorderStyle = forms::BorderStyle::FixedSingle;
    forms::Appearance Appearance = forms::Appearance::ThreeD;
    bool Locked = false;
};

class TextBox : public Control {
  public:
    TextBox(FormBase& form, std::string name, const TextBoxDesign& d);
    TextProperty Text;
    int MaxLength;
    forms::Alignment Alignment;
    Color BackColor, ForeColor;
    forms::Font Font;
    forms::BorderStyle BorderStyle;
    forms::Appearance Appearance;
    bool Locked;
    // Caret and selection, in characters (not bytes).
    int SelStart = 0, SelLength = 0;

    std::function<void()> Change;
    // Puts a stand-in in place of a typed character (one UTF-8 sequence)
    // before it is judged.
    std::function<std::string(std::string_view ch)> Substitute;
    // Asked for each typed character (one UTF-8 sequence); false keeps it out.
    std::function<bool(std::string_view ch)> Accepts;
    // Asked with the whole text the box would hold with one more typed
    // character; false keeps that character out.
    std::function<bool(std::string_view text)> AcceptsText;

    // Typing and editing keys, as the player's keyboard gives them.
    void typeText(std::string_view utf8);
    void backspace();
    void deleteForward();
    void moveCaret(int to, bool extend = false);
    int length() const; // characters

    std::string property(std::string_view name) const override;
    bool setProperty(std::string_view name, const Value& v) override;

  private:
    // The text with the selection replaced by `utf8`.
    std::string withSelection(std::string_view utf8) const;
    void replaceSelection(std::string_view utf8);
};

struct CommandButtonDesign {
    PictureBox* Container = nullptr;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = true, Enabled = true;
    int TabIndex = 0;
    bool TabStop = true;
    std::string Caption;
    forms::Appearance Appearance = forms::Appearance::ThreeD;
    Color BackColor = Color::sys(SystemColor::ButtonFace);
    forms::Font Font = {};
    bool Default = false;
};

class CommandButton : public Control {
  public:
    CommandButton(FormBase& form, std::string name, const CommandButtonDesign& d);
    TextProperty Caption;
    forms::Appearance Appearance;
    Color BackColor;
    forms::Font Font;
    bool Default;
    // Held down by the mouse or the space bar, for drawing.
    bool pressed = false;
    std::string property(std::string_view name) const override;
    bool setProperty(std::string_view name, const Value& v) override;
};

struct PictureBoxDesign {
    PictureBox* Container = nullptr;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = true, Enabled = true;
    bool Picture = false; // carries a design picture
    forms::BorderStyle BorderStyle = forms::BorderStyle::FixedSingle;
    forms::Appearance Appearance = forms::Appearance::Flat;
    Color BackColor = Color::sys(SystemColor::ButtonFace);
    Color ForeColor = Color::sys(SystemColor::WindowText);
};

// A container: its children lie inside its border and are clipped to it.
class PictureBox : public Control {
  public:
    PictureBox(FormBase& form, std::string name, const PictureBoxDesign& d);
    forms::Picture Picture; // drawn unscaled from the top-left, clipped
    forms::BorderStyle BorderStyle;
    forms::Appearance Appearance;
    Color BackColor, ForeColor;
    // Width of the border on each side, in twips.
    int borderTwips() const { return BorderStyle == forms::BorderStyle::None ? 0 : TwipsPerPixel; }
    std::string property(std::string_view name) const override;
    bool setProperty(std::string_view name, const Value& v) override;
};

struct ImageDesign {
    PictureBox* Container = nullptr;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = true, Enabled = true;
    bool Picture = false;
    bool Stretch = false;
};

class Image : public Control {
  public:
    Image(FormBase& form, std::string name, const ImageDesign& d);
    forms::Picture Picture;
    bool Stretch;
    std::string property(std::string_view name) const override;
};

enum class ShapeKind { Rectangle = 0, Square = 1, Oval = 2, Circle = 3, RoundedRectangle = 4 };
enum class FillStyle { Solid = 0, Transparent = 1 };

struct ShapeDesign {
    PictureBox* Container = nullptr;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = true;
    ShapeKind Shape = ShapeKind::Rectangle;
    forms::BackStyle BackStyle = forms::BackStyle::Transparent;
    Color BackColor = Color::sys(SystemColor::Window);
    Color BorderColor = Color::sys(SystemColor::WindowText);
    int BorderWidth = 1; // pixels
    forms::FillStyle FillStyle = forms::FillStyle::Transparent;
    Color FillColor = Color::rgb(0, 0, 0);
};

class Shape : public Control {
  public:
    Shape(FormBase& form, std::string name, const ShapeDesign& d);
    ShapeKind Kind;
    forms::BackStyle BackStyle;
    Color BackColor, BorderColor;
    int BorderWidth;
    forms::FillStyle FillStyle;
    Color FillColor;
    std::string property(std::string_view name) const override;
    bool setProperty(std::string_view name, const Value& v) override;
};

struct LineDesign {
    PictureBox* Container = nullptr;
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    bool Visible = true;
    Color BorderColor = Color::sys(SystemColor::WindowText);
    int BorderWidth = 1; // pixels
};

class Line : public Control {
  public:
    Line(FormBase& form, std::string name, const LineDesign& d);
    int X1, Y1, X2, Y2;
    Color BorderColor;
    int BorderWidth;
    std::string property(std::string_view name) const override;
    bool setProperty(std::string_view name, const Value& v) override;
};

struct TimerDesign {
    PictureBox* Container = nullptr; // where the designer put it; a timer is never drawn
    int Interval = 0;                // ms; 0 = stopped
    bool Enabled = true;
};

class Timer : public Control {
  public:
    Timer(FormBase& form, std::string name, const TimerDesign& d);
    ~Timer() override;

    // Writing 0 stops the timer; any other value (re)starts its count from now.
    class IntervalProperty {
      public:
        explicit IntervalProperty(Timer& t) : t_(t) {}
        IntervalProperty& operator=(const Value& ms);
        IntervalProperty& operator=(const IntervalProperty& o) { return *this = Value(o.ms()); }
        operator long long() const { return t_.interval_; }
        long long ms() const { return t_.interval_; }

      private:
        Timer& t_;
    };
    IntervalProperty Interval{*this};
    std::function<void()> OnTimer;

    // Run-time bookkeeping of the application's timer queue.
    long long interval_ = 0;
    std::int64_t due = 0;
    std::uint64_t startOrder = 0;
    bool running = false; // its handler is on the stack
    std::string property(std::string_view name) const override;
    bool setProperty(std::string_view name, const Value& v) override;
};

// UTF-8 helpers shared by the text box and the hosts.
std::vector<std::string> splitUtf8(std::string_view s);
// The length of the well-formed UTF-8 character at s[i], or 0 (overlong forms,
// surrogates and code points past U+10FFFF are not well formed).
std::size_t utf8CharAt(std::string_view s, std::size_t i);
bool validUtf8(std::string_view s);
// The text with every byte that is no part of a character as U+FFFD.
std::string replaceInvalidUtf8(std::string_view s);

} // namespace forms

/*
 * Builds the controls of a form from their design records, edits text boxes, and lets callers read
 * and write properties by name as text. Each constructor passes position and flags to Control,
 * which adds the new control to its form. A property lookup tries the subclass's names first and
 * falls back to Control, which reports an unknown name. Text edits meet in
 * TextBox::replaceSelection, which raises Change through the Application, and timers tell the
 * Application when their interval is set and when they are destroyed. The UTF-8 helpers at the top
 * let text positions count characters instead of bytes.
 */
#include "forms/control.h"

#include <algorithm>

#include "forms/application.h"
#include "forms/form.h"

namespace forms {

// Cuts by the lead byte alone and does not check what follows. No byte is lost, so joining the
// pieces gives back the input; a stray or invalid lead byte becomes a piece of its own.
std::vector<std::string> splitUtf8(std::string_view s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80         ? 1
                        : (c >> 5) == 6  ? 2
                        : (c >> 4) == 14 ? 3
                        : (c >> 3) == 30 ? 4
                                         : 1;
        // A character cut off at the end of the text keeps the bytes it has, and the step cannot
        // pass the end.
        n = std::min(n, s.size() - i);
        out.emplace_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// Gives the length in bytes of the well-formed character at i, or 0 if there is none. The caller
// must keep i below s.size(), since s[i] is read before any check.
std::size_t utf8CharAt(std::string_view s, std::size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    // Strips the length marker from the lead byte: 0x7F >> 2 keeps five bits for a two-byte
    // character, and three bytes keep four.
    unsigned cp = n == 1 ? c : c & (0x7Fu >> n);
    for (std::size_t k = 1; k < n; ++k) {
        unsigned char d = static_cast<unsigned char>(s[i + k]);
        if ((d >> 6) != 2) return 0;
        cp = cp << 6 | (d & 0x3Fu);
    }
    // The smallest code point that needs each length, indexed by n. It refuses overlong forms: C0
    // 80 decodes to 0, below 0x80. Surrogates and values past the Unicode range are refused as
    // well.
    static const unsigned least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
    return n;
}

bool validUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = utf8CharAt(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// Puts U+FFFD in place of each bad byte and moves on by one byte only, so a good character right
// after it is still found. The cut-off pair E3 81 becomes two replacement characters.
std::string replaceInvalidUtf8(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = utf8CharAt(s, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(s.substr(i, n));
            i += n;
        }
    }
    return out;
}

namespace {

std::string boolText(bool b) {
    return b ? "True" : "False";
}
// Text counts as true only in these three spellings, so the text "1" is false while the number 1
// is true.
bool truthy(const Value& v) {
    if (v.isText()) return v.text() == "True" || v.text() == "true" || v.text() == "-1";
    return v.num() != 0;
}
// Colour from a script value: "R,G,B" or a stored number.
Color colorOf(const Value& v) {
    // All three numbers must be read for the RGB form; a lone "255" matches just one and is taken
    // as a stored colour.
    std::string t = v.text();
    int r = 0, g = 0, b = 0;
    if (std::sscanf(t.c_str(), "%d,%d,%d", &r, &g, &b) == 3) return Color::rgb(r, g, b);
    return Color::fromStored(v.whole());
}
// Gives a picture's path relative to the program folder when it lies inside. With folder /game,
// /game/pic/a.bmp becomes pic/a.bmp. The prefix ends in a slash so that /game2/a.bmp is not cut.
std::string pictureText(const Picture& p, const Application& app) {
    if (p.empty()) return "";
    const std::string& s = p.source();
    const std::string& folder = app.ProgramFolder();
    std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    if (s.rfind(prefix, 0) == 0) return s.substr(prefix.size());
    return s;
}

} // namespace

// addControl runs while the object is still only a Control: the subclass's fields do not exist
// yet, so it must not use them.
Control::Control(FormBase& form, std::string name, ControlKind kind, PictureBox* container,
                 int left, int top, int width, int height, bool visible, bool enabled)
    : Name(std::move(name)), Left(left), Top(top), Width(width), Height(height), Visible(visible),
      Enabled(enabled), form_(form), kind_(kind), container_(container) {
    form.addControl(this);
}

// canFocus builds on this list. A new kind counts as windowless, and so cannot take the focus,
// until it is added here.
bool Control::windowed() const {
    switch (kind_) {
    case ControlKind::PictureBox:
    case ControlKind::TextBox:
    case ControlKind::CommandButton:
    case ControlKind::ListBox:
    case ControlKind::FileListBox:
    case ControlKind::DirListBox:
    case ControlKind::DriveListBox:
        return true;
    default:
        return false;
    }
}

// Works the other way round from windowed: a new kind takes the mouse unless it is named here.
// Visible and Enabled play no part.
bool Control::takesMouse() const {
    return kind_ != ControlKind::Shape && kind_ != ControlKind::Line && kind_ != ControlKind::Timer;
}

// Looks at the control's own flags only, not at those of its container.
bool Control::canFocus() const {
    return windowed() && kind_ != ControlKind::PictureBox && Visible && Enabled;
}

void Control::SetFocus() {
    form_.app().setFocus(this);
}

// The last stop for a name no subclass knows. The unknown-name marker cannot be an empty string,
// because an empty Caption or Text is a real value.
std::string Control::property(std::string_view n) const {
    if (n == "Name") return Name;
    if (n == "Left") return std::to_string(Left);
    if (n == "Top") return std::to_string(Top);
    if (n == "Width") return std::to_string(Width);
    if (n == "Height") return std::to_string(Height);
    if (n == "Visible") return boolText(Visible);
    if (n == "Enabled") return boolText(Enabled);
    if (n == "TabIndex") return std::to_string(TabIndex);
    if (n == "Container") return container_ ? container_->Name : form_.Name;
    return "\x01"; // no such property
}

// Returns false for a name it cannot set, which includes some that can be read: Name, TabIndex and
// Container.
bool Control::setProperty(std::string_view n, const Value& v) {
    // Only the positions are numbers: "True" is a fine value for Visible.
    if (n == "Left")
        Left = static_cast<int>(v.whole());
    else if (n == "Top")
        Top = static_cast<int>(v.whole());
    else if (n == "Width")
        Width = static_cast<int>(v.whole());
    else if (n == "Height")
        Height = static_cast<int>(v.whole());
    else if (n == "Visible")
        Visible = truthy(v);
    else if (n == "Enabled")
        Enabled = truthy(v);
    else
        return false;
    return true;
}

// --- Label ---------------------------------------------------------------------

Label::Label(FormBase& form, std::string name, const LabelDesign& d)
    : Control(form, std::move(name), ControlKind::Label, d.Container, d.Left, d.Top, d.Width,
              d.Height, d.Visible, d.Enabled),
      Caption(d.Caption), Alignment(d.Alignment), BackStyle(d.BackStyle), BackColor(d.BackColor),
      ForeColor(d.ForeColor), Font(d.Font), BorderStyle(d.BorderStyle), AutoSize(d.AutoSize),
      WordWrap(d.WordWrap) {}

// Enumerated settings are given as their numbers and flags as True or False. Names not listed,
// such as Left, go on to Control.
std::string Label::property(std::string_view n) const {
    if (n == "Caption") return Caption.text();
    if (n == "BackColor") return toText(BackColor);
    if (n == "ForeColor") return toText(ForeColor);
    if (n == "Alignment") return std::to_string(static_cast<int>(Alignment));
    if (n == "BackStyle") return std::to_string(static_cast<int>(BackStyle));
    if (n == "BorderStyle") return std::to_string(static_cast<int>(BorderStyle));
    if (n == "FontBold") return boolText(Font.bold);
    if (n == "FontSize") return Value(Font.size).text();
    if (n == "FontName") return Font.name;
    return Control::property(n);
}

// Alignment, the styles and the font can be read by name but not set; they reach Control, which
// returns false.
bool Label::setProperty(std::string_view n, const Value& v) {
    if (n == "Caption")
        Caption = v;
    else if (n == "BackColor")
        BackColor = colorOf(v);
    else if (n == "ForeColor")
        ForeColor = colorOf(v);
    else
        return Control::setProperty(n, v);
    return true;
}

// --- TextBox -------------------------------------------------------------------

TextBox::TextBox(FormBase& form, std::string name, const TextBoxDesign& d)
    : Control(form, std::move(name), ControlKind::TextBox, d.Container, d.Left, d.Top, d.Width,
              d.Height, d.Visible, d.Enabled),
      Text(d.Text), MaxLength(d.MaxLength), Alignment(d.Alignment), BackColor(d.BackColor),
      ForeColor(d.ForeColor), Font(d.Font), BorderStyle(d.BorderStyle), Appearance(d.Appearance),
      Locked(d.Locked) {
    // Control's constructor takes no tab settings, so they are copied here once the base is built.
    TabIndex = d.TabIndex;
    TabStop = d.TabStop;
}

// Counts characters, the unit of SelStart, SelLength and MaxLength. A three-byte character counts
// as one.
int TextBox::length() const {
    return static_cast<int>(splitUtf8(Text.text()).size());
}

// Builds the text as it would be with the selection replaced, and changes nothing, so typeText can
// test a result first. For "abcd" with SelStart 1 and SelLength 2, "X" gives "aXd".
std::string TextBox::withSelection(std::string_view utf8) const {
    auto chars = splitUtf8(Text.text());
    int n = static_cast<int>(chars.size());
    int a = std::clamp(SelStart, 0, n);
    // The lower bound is a, so a negative SelLength acts as an empty selection and the new text is
    // just inserted.
    int b = std::clamp(SelStart + SelLength, a, n);
    std::string s;
    for (int i = 0; i < a; ++i)
        s += chars[i];
    s += utf8;
    for (int i = b; i < n; ++i)
        s += chars[i];
    return s;
}

// All edits by typing or deleting end here. The caret lands after the inserted text: two
// characters put in at 1 leave SelStart at 3 with nothing selected.
void TextBox::replaceSelection(std::string_view utf8) {
    int a = std::clamp(SelStart, 0, length());
    std::string s = withSelection(utf8);
    std::string before = Text.text();
    Text = s;
    SelStart = a + static_cast<int>(splitUtf8(utf8).size());
    SelLength = 0;
    // Comes last so that the handler sees the new text and caret, and may move the caret itself.
    // Replacing a selection with the same text raises nothing.
    if (Change && s != before) form().app().raise([&] { Change(); });
}

// Takes typed or longer text one character at a time, drops what the filters refuse, and inserts
// the rest in one edit, so Change is raised at most once.
void TextBox::typeText(std::string_view utf8) {
    if (Locked) return;
    std::string accepted;
    // Selected characters will be replaced, so they count as free room: MaxLength 5, five
    // characters and two selected leave room for 2. A MaxLength of 0 means no limit.
    int room = MaxLength > 0 ? MaxLength - (length() - SelLength) : 1 << 30;
    for (auto& typed : splitUtf8(utf8)) {
        if (room <= 0) break;
        // Skipped before the filters run, so a line break or tab in the text uses up no room.
        if (static_cast<unsigned char>(typed[0]) < 0x20) continue; // control characters
        // The substitute is made first, so both filters judge the character that would really be
        // inserted.
        std::string ch = Substitute ? Substitute(typed) : typed;
        if (Accepts && !Accepts(ch)) continue;
        // Tests the whole text as it would become, with the characters already accepted in this
        // call, so a rule about the full text holds at every step.
        if (AcceptsText && !AcceptsText(withSelection(accepted + ch))) continue;
        accepted += ch;
        --room;
    }
    if (!accepted.empty()) replaceSelection(accepted);
}

// With nothing selected, it selects the character before the caret and then deletes that
// selection; at the start of the text it does nothing.
void TextBox::backspace() {
    if (Locked) return;
    if (SelLength == 0) {
        if (SelStart == 0) return;
        --SelStart;
        SelLength = 1;
    }
    replaceSelection("");
}

// Like backspace, but it takes the character after the caret, so SelStart stays where it is.
void TextBox::deleteForward() {
    if (Locked) return;
    if (SelLength == 0) {
        if (SelStart >= length()) return;
        SelLength = 1;
    }
    replaceSelection("");
}

void TextBox::moveCaret(int to, bool extend) {
    int n = length();
    // A target past either end is pulled back to it: -1 becomes 0, and 9 in a text of four becomes
    // 4.
    to = std::clamp(to, 0, n);
    if (extend) {
        int anchor = SelStart;
        SelStart = std::min(anchor, to);
        SelLength = std::abs(to - anchor);
    } else {
        SelStart = to;
        SelLength = 0;
    }
}

// SelStart is given as stored, without the clamping that the editing methods apply.
std::string TextBox::property(std::string_view n) const {
    if (n == "Text") return Text.text();
    if (n == "BackColor") return toText(BackColor);
    if (n == "ForeColor") return toText(ForeColor);
    if (n == "MaxLength") return std::to_string(MaxLength);
    if (n == "Locked") return boolText(Locked);
    if (n == "SelStart") return std::to_string(SelStart);
    if (n == "Alignment") return std::to_string(static_cast<int>(Alignment));
    if (n == "BorderStyle") return std::to_string(static_cast<int>(BorderStyle));
    if (n == "FontName") return Font.name;
    if (n == "FontSize") return Value(Font.size).text();
    if (n == "FontBold") return boolText(Font.bold);
    return Control::property(n);
}

bool TextBox::setProperty(std::string_view n, const Value& v) {
    if (n == "Text")
        Text = v;
    else if (n == "BackColor")
        BackColor = colorOf(v);
    else if (n == "ForeColor")
        ForeColor = colorOf(v);
    else
        return Control::setProperty(n, v);
    return true;
}

// --- CommandButton ---------------------------------------------------------------

CommandButton::CommandButton(FormBase& form, std::string name, const CommandButtonDesign& d)
    : Control(form, std::move(name), ControlKind::CommandButton, d.Container, d.Left, d.Top,
              d.Width, d.Height, d.Visible, d.Enabled),
      Caption(d.Caption), Appearance(d.Appearance), BackColor(d.BackColor), Font(d.Font),
      Default(d.Default) {
    TabIndex = d.TabIndex;
    TabStop = d.TabStop;
}

std::string CommandButton::property(std::string_view n) const {
    if (n == "Caption") return Caption.text();
    if (n == "BackColor") return toText(BackColor);
    if (n == "Default") return boolText(Default);
    return Control::property(n);
}

// Only the caption is added to what Control can set; BackColor and Default can be read but not
// written by name.
bool CommandButton::setProperty(std::string_view n, const Value& v) {
    if (n == "Caption")
        Caption = v;
    else
        return Control::setProperty(n, v);
    return true;
}

// --- PictureBox, Image ------------------------------------------------------------

PictureBox::PictureBox(FormBase& form, std::string name, const PictureBoxDesign& d)
    : Control(form, std::move(name), ControlKind::PictureBox, d.Container, d.Left, d.Top, d.Width,
              d.Height, d.Visible, d.Enabled),
      BorderStyle(d.BorderStyle), Appearance(d.Appearance), BackColor(d.BackColor),
      ForeColor(d.ForeColor) {
    // The design record only says that there is a picture; the image is looked up by form and
    // control name. The form's Name must therefore be set before its controls are built.
    if (d.Picture) Picture = form.app().designPicture(form.Name, Name);
}

std::string PictureBox::property(std::string_view n) const {
    // Gives the path the picture came from, or empty text when there is no picture.
    if (n == "Picture") return pictureText(Picture, form().app());
    if (n == "BackColor") return toText(BackColor);
    if (n == "ForeColor") return toText(ForeColor);
    return Control::property(n);
}

// Picture and ForeColor can be read by name but not set this way; both fall through to Control and
// return false.
bool PictureBox::setProperty(std::string_view n, const Value& v) {
    if (n == "BackColor")
        BackColor = colorOf(v);
    else
        return Control::setProperty(n, v);
    return true;
}

Image::Image(FormBase& form, std::string name, const ImageDesign& d)
    : Control(form, std::move(name), ControlKind::Image, d.Container, d.Left, d.Top, d.Width,
              d.Height, d.Visible, d.Enabled),
      Stretch(d.Stretch) {
    if (d.Picture) Picture = form.app().designPicture(form.Name, Name);
}

std::string Image::property(std::string_view n) const {
    if (n == "Picture") return pictureText(Picture, form().app());
    if (n == "Stretch") return boolText(Stretch);
    return Control::property(n);
}

// --- Shape, Line -------------------------------------------------------------------

Shape::Shape(FormBase& form, std::string name, const ShapeDesign& d)
    : Control(form, std::move(name), ControlKind::Shape, d.Container, d.Left, d.Top, d.Width,
              d.Height, d.Visible, true),
      Kind(d.Shape), BackStyle(d.BackStyle), BackColor(d.BackColor), BorderColor(d.BorderColor),
      BorderWidth(d.BorderWidth), FillStyle(d.FillStyle), FillColor(d.FillColor) {}

// The name "Shape" reads the field Kind, which holds the outline chosen in the design.
std::string Shape::property(std::string_view n) const {
    if (n == "BackColor") return toText(BackColor);
    if (n == "BorderColor") return toText(BorderColor);
    if (n == "BorderWidth") return std::to_string(BorderWidth);
    if (n == "Shape") return std::to_string(static_cast<int>(Kind));
    return Control::property(n);
}

bool Shape::setProperty(std::string_view n, const Value& v) {
    if (n == "BackColor")
        BackColor = colorOf(v);
    else if (n == "BorderColor")
        BorderColor = colorOf(v);
    else
        return Control::setProperty(n, v);
    return true;
}

// A line is placed by its two end points, so the base gets an empty box at 0,0 and Left, Top,
// Width and Height say nothing about where it is.
Line::Line(FormBase& form, std::string name, const LineDesign& d)
    : Control(form, std::move(name), ControlKind::Line, d.Container, 0, 0, 0, 0, d.Visible, true),
      X1(d.X1), Y1(d.Y1), X2(d.X2), Y2(d.Y2), BorderColor(d.BorderColor),
      BorderWidth(d.BorderWidth) {}

std::string Line::property(std::string_view n) const {
    if (n == "X1") return std::to_string(X1);
    if (n == "Y1") return std::to_string(Y1);
    if (n == "X2") return std::to_string(X2);
    if (n == "Y2") return std::to_string(Y2);
    if (n == "BorderColor") return toText(BorderColor);
    if (n == "BorderWidth") return std::to_string(BorderWidth);
    return Control::property(n);
}

bool Line::setProperty(std::string_view n, const Value& v) {
    int i = static_cast<int>(v.whole());
    if (n == "X1")
        X1 = i;
    else if (n == "Y1")
        Y1 = i;
    else if (n == "X2")
        X2 = i;
    else if (n == "Y2")
        Y2 = i;
    else if (n == "BorderColor")
        BorderColor = colorOf(v);
    else
        return Control::setProperty(n, v);
    return true;
}

// --- Timer -------------------------------------------------------------------------

Timer::Timer(FormBase& form, std::string name, const TimerDesign& d)
    : Control(form, std::move(name), ControlKind::Timer, d.Container, 0, 0, 0, 0, false,
              d.Enabled) {
    // The assignment goes through IntervalProperty, which checks the range and calls timerSet.
    // Enabled is already set by the base constructor at that point. An interval of 0 skips the
    // call.
    if (d.Interval != 0) Interval = d.Interval;
}

// The Application keeps plain pointers to timers, both running and firing, so it must drop this
// one before the memory goes.
Timer::~Timer() {
    form().app().timerRemoved(*this);
}

Timer::IntervalProperty& Timer::IntervalProperty::operator=(const Value& ms) {
    long long v = ms.whole();
    // Checked before the store, so a refused value leaves the old interval and schedule as they
    // were. Zero is accepted; the top is the largest signed 32-bit number.
    if (v < 0 || v > 2147483647LL) throw std::out_of_range("timer interval out of range");
    t_.interval_ = v;
    // Runs after the store, so the Application finds the new interval in the timer it is given.
    t_.form().app().timerSet(t_);
    return *this;
}

std::string Timer::property(std::string_view n) const {
    if (n == "Interval") return std::to_string(interval_);
    return Control::property(n);
}

// Setting Interval by name takes the same path as in code, so it too throws when the value is out
// of range instead of returning false.
bool Timer::setProperty(std::string_view n, const Value& v) {
    if (n == "Interval")
        Interval = v;
    else
        return Control::setProperty(n, v);
    return true;
}

} // namespace forms

/*
 * Works out form sizes, finds which control lies under a point, and makes and drops forms through
 * their slots. Controls and menu items register as bare pointers, and name lookup, stacking and
 * hit testing read those lists. A hit test combines stackingOrder, absoluteOrigin and clipOf, and
 * descends into nested picture boxes. A slot owns at most one form and leaves showing, hiding and
 * unloading to the Application.
 */
#include "forms/form.h"

#include <algorithm>
#include <stdexcept>

#include "forms/application.h"

namespace forms {

FormBase::FormBase(Application& app, std::string name, const FormDesign& d)
    : Name(std::move(name)), Caption(d.Caption), BorderStyle(d.BorderStyle),
      ControlBox(d.ControlBox), MinButton(d.MinButton), MaxButton(d.MaxButton), Left(d.Left),
      Top(d.Top), Width(0), Height(0), BackColor(d.BackColor), ForeColor(d.ForeColor), Font(d.Font),
      app_(app), kind_(d.Kind) {
    // The design gives the inner size, so the frame is added here: a client width of 100 pixels
    // with a fixed border becomes 106. No menu has registered yet, so menuBarTwips gives 0 and
    // addMenu adds that height later.
    Width = d.ClientWidth + 2 * borderTwips();
    Height = d.ClientHeight + 2 * borderTwips() + captionTwips() + menuBarTwips();
    if (d.Picture) Picture = app.designPicture(Name, "Picture");
    if (d.Icon) Icon = app.designPicture(Name, "Icon");
}

FormBase::~FormBase() = default;

int FormBase::borderTwips() const {
    switch (BorderStyle) {
    case FormBorder::None:
        return 0;
    case FormBorder::Sizable:
        return FrameMetrics::sizableBorder;
    default:
        return FrameMetrics::fixedBorder;
    }
}

int FormBase::captionTwips() const {
    return BorderStyle == FormBorder::None ? 0 : FrameMetrics::caption;
}

int FormBase::menuBarTwips() const {
    // Only the MDI parent carries a menu bar in this game.
    return kind_ == FormKind::MDIParent && !menus_.empty() ? FrameMetrics::menuBar : 0;
}

int FormBase::ScaleWidth() const {
    return std::max(0, Width - 2 * borderTwips());
}

int FormBase::ScaleHeight() const {
    return std::max(0, Height - 2 * borderTwips() - captionTwips() - menuBarTwips());
}

void FormBase::addMenu(MenuItem* m, MenuItem* parent) {
    // The inner size stays as designed when the first menu makes room for a menu bar.
    bool first = menus_.empty() && !parent && kind_ == FormKind::MDIParent;
    // `first` must be worked out before this push, since a non-empty menus_ is what switches
    // menuBarTwips on. Submenu items go into allMenus_ alone.
    if (!parent) menus_.push_back(m);
    allMenus_.push_back(m);
    if (first) Height += FrameMetrics::menuBar;
}

void FormBase::PopupMenu(MenuItem& menu) {
    app_.popup(menu);
}

Control* FormBase::control(const std::string& name) const {
    for (Control* c : controls_)
        if (c->Name == name) return c;
    return nullptr;
}

MenuItem* FormBase::menuItem(const std::string& name) const {
    for (MenuItem* m : allMenus_)
        if (m->Name == name) return m;
    return nullptr;
}

std::vector<Control*> FormBase::stackingOrder(const PictureBox* container) const {
    std::vector<Control*> out;
    // Layer 0 gathers windowed controls, layer 1 the lightweight ones; within a layer, whichever
    // registered first is on top. Label A, text box B, label C and button D come out as B, D, A,
    // C.
    for (int layer = 0; layer < 2; ++layer)
        for (Control* c : controls_)
            if (c->container() == container && c->windowed() == (layer == 0) &&
                c->kind() != ControlKind::Timer)
                out.push_back(c);
    return out;
}

Point FormBase::absoluteOrigin(const Control& c) const {
    Point p{c.Left, c.Top};
    // A child's Left and Top count from inside its box's border, so each level adds both position
    // and border.
    for (const PictureBox* box = c.container(); box; box = box->container()) {
        p.x += box->Left + box->borderTwips();
        p.y += box->Top + box->borderTwips();
    }
    return p;
}

Rect FormBase::clipOf(const PictureBox* container) const {
    Rect clip{0, 0, ScaleWidth(), ScaleHeight()};
    for (const PictureBox* box = container; box; box = box->container()) {
        Point o = absoluteOrigin(*box);
        int b = box->borderTwips();
        Rect inner{o.x + b, o.y + b, std::max(0, box->Width - 2 * b),
                   std::max(0, box->Height - 2 * b)};
        int l = std::max(clip.left, inner.left), t = std::max(clip.top, inner.top);
        int r = std::min(clip.right(), inner.right()), bt = std::min(clip.bottom(), inner.bottom());
        // A clip from 0 to 100 and an inner area from 80 to 130 leave 80 to 100. When the two
        // don't meet, r is below l and max makes the clip empty instead of negative.
        clip = Rect{l, t, std::max(0, r - l), std::max(0, bt - t)};
    }
    return clip;
}

static Control* hitIn(const FormBase& f, const PictureBox* container, Point p) {
    if (!f.clipOf(container).contains(p)) return nullptr;
    for (Control* c : f.stackingOrder(container)) {
        if (!c->Visible) continue;
        Point o = f.absoluteOrigin(*c);
        if (!Rect{o.x, o.y, c->Width, c->Height}.contains(p)) continue;
        // The search goes on past a shape or line, so a control beneath it can still be hit.
        if (!c->takesMouse()) continue;
        if (c->kind() == ControlKind::PictureBox) {
            // The box itself is the answer when none of its children takes the point.
            if (Control* inner = hitIn(f, static_cast<PictureBox*>(c), p)) return inner;
        }
        return c;
    }
    return nullptr;
}

Control* FormBase::hitTest(Point p) const {
    return hitIn(*this, nullptr, p);
}

std::string FormBase::property(std::string_view n) const {
    if (n == "Caption") return Caption.text();
    if (n == "Left") return std::to_string(Left);
    if (n == "Top") return std::to_string(Top);
    if (n == "Width") return std::to_string(Width);
    if (n == "Height") return std::to_string(Height);
    if (n == "ScaleWidth") return std::to_string(ScaleWidth());
    if (n == "ScaleHeight") return std::to_string(ScaleHeight());
    if (n == "Visible") return Visible ? "True" : "False";
    if (n == "BackColor") return toText(BackColor);
    if (n == "Name") return Name;
    // Marks an unknown name, so that it can be told from a property whose text is empty.
    return "\x01";
}

bool FormBase::setProperty(std::string_view n, const Value& v) {
    int i = static_cast<int>(v.whole());
    if (n == "Left")
        Left = i;
    else if (n == "Top")
        Top = i;
    else if (n == "Width")
        Width = i;
    else if (n == "Height")
        Height = i;
    else if (n == "Caption")
        Caption = v;
    else
        return false;
    return true;
}

// --- FormSlot ------------------------------------------------------------------------

FormSlot::FormSlot(Application& app, std::string name,
                   std::function<std::unique_ptr<FormBase>()> make)
    : app_(app), name_(std::move(name)), make_(std::move(make)) {
    app_.registerSlot(this);
}

FormSlot::~FormSlot() {
    // The form is destroyed while its slot is still registered with the application.
    form_.reset();
    app_.unregisterSlot(this);
}

void FormSlot::Load() {
    if (form_) return;
    form_ = make_();
    // form_ is already set here, so the slot counts as loaded during this call.
    app_.formLoaded(*this);
}

void FormSlot::Show() {
    Load();
    if (form_) app_.showForm(*form_, false);
}

void FormSlot::ShowModal() {
    Load();
    if (form_) app_.showForm(*form_, true);
}

void FormSlot::Hide() {
    if (form_) app_.hideForm(*form_);
}

void FormSlot::Unload() {
    if (form_) app_.unloadForm(*this, true);
}

void formNotLoaded(const std::string& name) {
    throw std::logic_error("form " + name + " is not loaded");
}

} // namespace forms

#pragma once
// Forms: a form owns its controls, menus and form variables, and is created
// afresh by every Load. Game code reaches another form only through its
// FormRef: Load, Show, Hide, Unload.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/control.h"
#include "forms/menu.h"
#include "forms/value.h"

namespace forms {

class Application;

enum class FormKind { TopLevel, MDIParent, MDIChild };
enum class FormBorder { None = 0, FixedSingle = 1, Sizable = 2, FixedDialog = 3 };

struct FormDesign {
    FormKind Kind = FormKind::TopLevel;
    std::string Caption;
    FormBorder BorderStyle = FormBorder::Sizable;
    bool ControlBox = true, MinButton = true, MaxButton = true;
    int Left = 0, Top = 0;
    int ClientWidth = 0, ClientHeight = 0; // the inner size at design
    Color BackColor = Color::sys(SystemColor::ButtonFace);
    Color ForeColor = Color::sys(SystemColor::WindowText);
    bool Picture = false; // carries a design picture
    bool Icon = false;    // carries a design icon
    forms::Font Font = {};
};

// Fixed frame sizes of our windows, the same headless and on the desktop (twips).
struct FrameMetrics {
    static constexpr int fixedBorder = 3 * TwipsPerPixel;
    static constexpr int sizableBorder = 4 * TwipsPerPixel;
    static constexpr int caption = 19 * TwipsPerPixel;
    static constexpr int menuBar = 19 * TwipsPerPixel;
};

class FormBase : public VarTable {
  public:
    FormBase(Application& app, std::string name, const FormDesign& d);
    ~FormBase() override;

    Application& app() const { return app_; }
    FormKind kind() const { return kind_; }

    const std::string Name;
    TextProperty Caption;
    FormBorder BorderStyle;
    bool ControlBox, MinButton, MaxButton;
    int Left, Top, Width, Height; // outer
    Color BackColor, ForeColor;
    forms::Picture Picture; // drawn unscaled from the top-left of the inner area
    forms::Picture Icon;
    forms::Font Font;
    bool Visible = false;

    // Inner size: the outer size less border, title bar and menu bar.
    int ScaleWidth() const;
    int ScaleHeight() const;
    int borderTwips() const;
    int captionTwips() const;
    int menuBarTwips() const;

    MouseHandler MouseDown, MouseUp;

    // Shows a menu of this form as a pop-up at the mouse; returns when it closes.
    void PopupMenu(MenuItem& menu);

    const std::vector<Control*>& controls() const { return controls_; }
    const std::vector<MenuItem*>& menus() const { return menus_; }
    Control* control(const std::string& name) const;
    MenuItem* menuItem(const std::string& name) const;
    // The controls directly in `container` (nullptr: on the form), topmost first.
    std::vector<Control*> stackingOrder(const PictureBox* container) const;
    // Where a control's top-left lies in the form's inner area.
    Point absoluteOrigin(const Control& c) const;
    // The inner area of a container in form coordinates, clipped by its own containers.
    Rect clipOf(const PictureBox* container) const;
    // The topmost control that a mouse at p (form inner coordinates) hits.
    Control* hitTest(Point p) const;

    std::string property(std::string_view name) const;
    bool setProperty(std::string_view name, const Value& v);

    // The form's own events.
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Unload(int& cancel) { (void)cancel; }

    // Registration by the members' constructors, in declaration order.
    void addControl(Control* c) { controls_.push_back(c); }
    void addMenu(MenuItem* m, MenuItem* parent);
    void removeTimer(Timer* t);

  private:
    Application& app_;
    FormKind kind_;
    std::vector<Control*> controls_;
    std::vector<MenuItem*> menus_;    // top-level menus, left to right
    std::vector<MenuItem*> allMenus_; // every item, for lookup by name
};

// The MDI parent's events go by their own names.
class MDIFormBase : public FormBase {
  public:
    using FormBase::FormBase;
    void Form_Load() final { MDIForm_Load(); }
    void Form_Unload(int& cancel) final { MDIForm_Unload(cancel); }
    virtual void MDIForm_Load() {}
    virtual void MDIForm_Unload(int& cancel) { (void)cancel; }
};

// A form's place in the program: it makes the form on Load and lets it go on
// Unload. The game holds one FormRef per form.
class FormSlot {
  public:
    FormSlot(Application& app, std::string name, std::function<std::unique_ptr<FormBase>()> make);
    ~FormSlot();
    FormSlot(const FormSlot&) = delete;
    FormSlot& operator=(const FormSlot&) = delete;

    const std::string& name() const { return name_; }
    bool loaded() const { return form_ != nullptr; }
    FormBase* instance() const { return form_.get(); }

    void Load();
    void Show();
    void ShowModal();
    void Hide();
    void Unload();

  private:
    friend class Application;
    Application& app_;
    std::string name_;
    std::function<std::unique_ptr<FormBase>()> make_;
    std::unique_ptr<FormBase> form_;
};

template <class F> class FormRef : public FormSlot {
  public:
    template <class... Args>
    FormRef(Application& app, const char* name, Args&... args)
        : FormSlot(app, name, [&app, &args...] { return std::make_unique<F>(app, args...); }) {}
    F* operator->() const { return static_cast<F*>(checked()); }
    F& operator*() const { return *static_cast<F*>(checked()); }

  private:
    FormBase* checked() const;
};

void formNotLoaded(const std::string& name);

template <class F> FormBase* FormRef<F>::checked() const {
    if (!instance()) formNotLoaded(name());
    return instance();
}

} // namespace forms

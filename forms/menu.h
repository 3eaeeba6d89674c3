#pragma once
#include <functional>
#include <string>
#include <vector>

#include "forms/control.h"

namespace forms {

class FormBase;

struct MenuDesign {
    std::string Caption; // "-" is a separator; "&" marks an access letter
    bool Enabled = true;
    bool Checked = false;
    bool Visible = true;
};

// One item of a form's menu tree. A top-level menu's Click runs when it
// opens, before its items show; an item's Click when it is chosen.
class MenuItem {
  public:
    MenuItem(FormBase& form, std::string name, MenuItem* parent, const MenuDesign& d);
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    FormBase& form() const { return form_; }
    MenuItem* parent() const { return parent_; }
    const std::vector<MenuItem*>& items() const { return items_; }
    bool isSeparator() const { return Caption.text() == "-"; }
    bool isSubmenu() const { return !items_.empty(); }

    const std::string Name;
    TextProperty Caption;
    bool Enabled, Checked, Visible;
    std::function<void()> Click;

    std::string property(std::string_view name) const;
    bool setProperty(std::string_view name, const Value& v);

  private:
    FormBase& form_;
    MenuItem* parent_;
    std::vector<MenuItem*> items_;
};

// "ﾌｧｲﾙ(&F&f)" shows as "ﾌｧｲﾙ(Ff)"; both marked letters choose it ("&&" is a plain "&").
struct CaptionParts {
    std::string text;                // without the marks
    std::vector<std::size_t> marked; // byte offsets in text of the marked letters
};
CaptionParts parseCaption(const std::string& caption);
// The marked letters, lower-cased ASCII.
std::vector<char> accessLetters(const std::string& caption);

} // namespace forms

/*
 * Attaches menu items to their form's tree, gives access to them by property name, and takes the &
 * marks out of captions. Constructing an item is what links it, so a parent must exist before its
 * children. accessLetters works on the stripped text and offsets that parseCaption returns.
 */
#include "forms/menu.h"

#include <cctype>

#include "forms/form.h"

namespace forms {

MenuItem::MenuItem(FormBase& form, std::string name, MenuItem* parent, const MenuDesign& d)
    : Name(std::move(name)), Caption(d.Caption), Enabled(d.Enabled), Checked(d.Checked),
      Visible(d.Visible), form_(form), parent_(parent) {
    if (parent) parent->items_.push_back(this);
    form.addMenu(this, parent);
}

std::string MenuItem::property(std::string_view n) const {
    if (n == "Caption") return Caption.text();
    if (n == "Enabled") return Enabled ? "True" : "False";
    if (n == "Checked") return Checked ? "True" : "False";
    if (n == "Visible") return Visible ? "True" : "False";
    if (n == "Name") return Name;
    // An unknown name gives this byte, which tells it apart from an empty Caption.
    return "\x01";
}

bool MenuItem::setProperty(std::string_view n, const Value& v) {
    // Text is true only when it is exactly "True"; a number is true unless zero.
    bool b = v.isText() ? (v.text() == "True") : v.num() != 0;
    if (n == "Caption")
        Caption = v;
    else if (n == "Enabled")
        Enabled = b;
    else if (n == "Checked")
        Checked = b;
    else if (n == "Visible")
        Visible = b;
    else
        return false;
    return true;
}

CaptionParts parseCaption(const std::string& caption) {
    CaptionParts p;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // "A&&B" becomes "A&B" with no mark, and a single & at the very end stays as text.
        if (caption[i] == '&' && i + 1 < caption.size()) {
            ++i;
            if (caption[i] != '&') p.marked.push_back(p.text.size());
        }
        p.text += caption[i];
    }
    return p;
}

std::vector<char> accessLetters(const std::string& caption) {
    CaptionParts p = parseCaption(caption);
    std::vector<char> out;
    for (std::size_t at : p.marked) {
        unsigned char c = static_cast<unsigned char>(p.text[at]);
        if (c < 0x80) out.push_back(static_cast<char>(std::tolower(c)));
    }
    return out;
}

} // namespace forms

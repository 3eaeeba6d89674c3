#include "forms/headless/script.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace forms {

namespace {

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// "head rest": the first word and everything after the single space behind it.
std::pair<std::string, std::string> splitFirst(const std::string& s) {
    auto sp = s.find(' ');
    if (sp == std::string::npos) return {s, ""};
    return {s.substr(0, sp), s.substr(sp + 1)};
}

std::vector<std::string> splitDots(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == '.') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

// "NAME(I)" into NAME and I.
bool splitIndex(const std::string& s, std::string& name, int& index) {
    auto open = s.find('(');
    if (open == std::string::npos || s.back() != ')') return false;
    name = s.substr(0, open);
    index = std::stoi(s.substr(open + 1, s.size() - open - 2));
    return true;
}

// A value as a fixture writes it: a number, a text in double quotes, or nothing.
Value parseValue(const std::string& raw) {
    std::string s = raw;
    while (!s.empty() && s.front() == ' ')
        s.erase(s.begin());
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    if (s.empty()) return Value();
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"')
        return Value(unescape(s.substr(1, s.size() - 2)));
    double d = 0;
    if (Value::parseNumber(s, d)) return Value(d);
    return Value(unescape(s));
}

bool keyNamed(const std::string& n, Key& k) {
    static const std::pair<const char*, Key> keys[] = {
        {"Enter", Key::Enter},
        {"Space", Key::Space},
        {"Tab", Key::Tab},
        {"Escape", Key::Escape},
        {"Backspace", Key::Backspace},
        {"Left", Key::Left},
        {"Right", Key::Right},
        {"Up", Key::Up},
        {"Down", Key::Down},
        {"Home", Key::Home},
        {"End", Key::End},
        {"Delete", Key::Delete},
    };
    for (auto& [name, key] : keys)
        if (n == name) {
            k = key;
            return true;
        }
    return false;
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size())
        s.replace(at, from.size(), to);
    return s;
}

} // namespace

std::string unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char c = s[++i];
            if (c == 'r')
                out += '\r';
            else if (c == 'n')
                out += '\n';
            else if (c == 't')
                out += '\t';
            else if (c == '\\')
                out += '\\';
            else {
                out += '\\';
                out += c;
            }
        } else {
            out += s[i];
        }
    }
    return out;
}

Script::Script(Application& app, HeadlessHost& host, VarTable& state, std::ostream& out)
    : app_(app), host_(host), state_(state), out_(out) {
    host_.execute = [this](const HeadlessHost::Step& s) { execute(s.line, s.lineNo); };
    host_.ranOut = [this](int line) {
        std::string waiting = app_.messageBox()  ? "a message box"
                              : app_.modalForm() ? "the modal form " + app_.modalForm()->Name
                              : app_.popupMenu() ? "a pop-up menu"
                                                 : "a nested loop";
        fail(line, "more script", "the script ran out while " + waiting + " waits for input");
    };
}

void Script::load(std::istream& in) {
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t b = line.find_first_not_of(" \t");
        if (b == std::string::npos || line[b] == '#') continue;
        host_.push(HeadlessHost::Step{line.substr(b), n, nullptr});
    }
}

void Script::loadText(const std::string& text) {
    std::istringstream in(text);
    load(in);
}

void Script::run(FormSlot& startup) {
    app_.run(startup);
    while (host_.hasSteps())
        host_.runNextStep();
    out_ << passed_ << " passed, " << failed_ << " failed\n";
}

void Script::check(int lineNo, bool ok, const std::string& expected, const std::string& found) {
    if (ok) {
        ++passed_;
        return;
    }
    ++failed_;
    out_ << "FAIL line " << lineNo << ": " << expected << " / " << found << "\n";
}

void Script::fail(int lineNo, const std::string& what, const std::string& why) {
    check(lineNo, false, what, why);
}

FormBase& Script::form(const std::string& name) {
    FormSlot* s = app_.slot(name);
    if (!s) throw Failure("unknown form " + name);
    if (!s->instance()) throw Failure("form " + name + " is not loaded");
    return *s->instance();
}

Control& Script::control(const std::string& target) {
    auto parts = splitDots(target);
    if (parts.size() != 2) throw Failure("expected FORM.CONTROL, got " + target);
    FormBase& f = form(parts[0]);
    Control* c = f.control(parts[1]);
    if (!c) throw Failure("unknown control " + target);
    return *c;
}

Point Script::clickPoint(Control& c, const std::string& xy) {
    Point o = c.form().absoluteOrigin(c);
    auto w = words(xy);
    if (w.size() == 2) return Point{o.x + std::stoi(w[0]), o.y + std::stoi(w[1])};
    return Point{o.x + c.Width / 2, o.y + c.Height / 2};
}

// A click no player could make is refused with the reason.
void Script::ensureReachable(Control& c, Point p) {
    std::string why = app_.whyUnreachable(c, p);
    if (!why.empty()) throw Failure(why);
}

void Script::clickAt(FormBase& f, Point p, int button) {
    app_.mouseDown(f, p, button);
    if (app_.slot(f.Name) && app_.slot(f.Name)->instance() == &f) app_.mouseUp(f, p, button);
}

MenuItem& Script::menuPath(const std::vector<std::string>& names, MenuItem* within) {
    MenuItem* cur = within;
    for (const std::string& n : names) {
        MenuItem* next = nullptr;
        if (!cur) {
            for (FormBase* f : app_.zOrder())
                for (MenuItem* m : f->menus())
                    if (m->Name == n) next = m;
        } else {
            for (MenuItem* m : cur->items())
                if (m->Name == n) next = m;
        }
        if (!next) throw Failure("no menu item " + n + (cur ? " in " + cur->Name : ""));
        if (!next->Visible) throw Failure("menu item " + n + " is not visible");
        cur = next;
    }
    return *cur;
}

void Script::execute(const std::string& line, int lineNo) {
    auto [cmd, rest] = splitFirst(line);
    try {
        if (app_.ended() && cmd != "expect" && cmd != "dump" && cmd != "advance" &&
            cmd != "snapshot")
            throw Failure("the program has ended");
        if (cmd == "advance") {
            host_.advance(std::stoll(rest));
        } else if (cmd == "click" || cmd == "dblclick") {
            auto [target, xy] = splitFirst(rest);
            Control& c = control(target);
            Point p = clickPoint(c, xy);
            ensureReachable(c, p);
            FormBase& f = c.form();
            clickAt(f, p, 1);
            if (cmd == "dblclick" && app_.slot(f.Name)->instance() == &f) app_.doubleClick(f, p);
        } else if (cmd == "rclick") {
            auto w = words(rest);
            if (w.size() != 3) throw Failure("rclick FORM X Y");
            FormBase& f = form(w[0]);
            if (app_.blocked(&f)) throw Failure("form " + f.Name + " is behind a modal window");
            Point p{std::stoi(w[1]), std::stoi(w[2])};
            // On the main window's client area, a child window there takes the click.
            if (f.kind() == FormKind::MDIParent)
                for (FormBase* g : app_.zOrder())
                    if (g->kind() == FormKind::MDIChild && g->Visible &&
                        Rect{g->Left, g->Top, g->Width, g->Height}.contains(p))
                        throw Failure(f.Name + " " + w[1] + " " + w[2] +
                                      " is covered by the window " + g->Name);
            clickAt(f, p, 2);
        } else if (cmd == "menu" || cmd == "popup") {
            auto names = words(rest);
            if (names.empty()) throw Failure("no menu path");
            MenuItem* within = nullptr;
            if (cmd == "popup") {
                within = app_.popupMenu();
                if (!within) throw Failure("no pop-up menu is open");
            }
            // Open each menu on the way, running its Click, then choose the last item.
            MenuItem* cur = within;
            for (std::size_t i = 0; i < names.size(); ++i) {
                MenuItem& m = menuPath({names[i]}, cur);
                bool last = i + 1 == names.size();
                if (last && !m.isSubmenu() && m.parent())
                    app_.chooseMenu(m);
                else
                    app_.openMenu(m);
                cur = &m;
            }
        } else if (cmd == "type") {
            auto [target, text] = splitFirst(rest);
            Control& c = control(target);
            if (c.kind() != ControlKind::TextBox) throw Failure(target + " is not a text box");
            Point p = clickPoint(c, "");
            ensureReachable(c, p);
            clickAt(c.form(), p, 1);
            app_.textInput(unescape(text));
        } else if (cmd == "key") {
            Key k;
            if (!keyNamed(rest, k)) throw Failure("unknown key " + rest);
            app_.keyDown(k);
        } else if (cmd == "ok") {
            if (!app_.messageBox()) throw Failure("no message box is open");
            app_.messageBoxOk();
        } else if (cmd == "close") {
            app_.closeRequest(form(rest));
        } else if (cmd == "draws") {
            std::vector<long long> k;
            for (auto& w : words(rest))
                k.push_back(std::stoll(w));
            app_.forceDraws(k);
        } else if (cmd == "rnd") {
            std::vector<double> u;
            for (auto& w : words(rest))
                u.push_back(std::stod(w));
            app_.forceRnd(u);
        } else if (cmd == "seed") {
            app_.Randomize(static_cast<std::uint64_t>(std::stoll(rest)));
        } else if (cmd == "music-ends") {
            host_.endMusic();
        } else if (cmd == "set") {
            auto eq = rest.find(" =");
            if (eq == std::string::npos) throw Failure("set TARGET = VALUE");
            std::string value = rest.substr(eq + 2);
            assign(rest.substr(0, eq), parseValue(value));
        } else if (cmd == "now") {
            DateTime d;
            if (std::sscanf(rest.c_str(), "%d/%d/%d %d:%d:%d", &d.year, &d.month, &d.day, &d.hour,
                            &d.minute, &d.second) != 6)
                throw Failure("now YYYY/MM/DD HH:MM:SS");
            host_.setDateTime(d);
        } else if (cmd == "expect") {
            expect(rest, lineNo);
        } else if (cmd == "dump") {
            dump(rest);
        } else if (cmd == "snapshot") {
            if (!snapshot) throw Failure("this runner was built without the desktop renderer");
            if (!snapshot(app_, rest)) throw Failure("could not write " + rest);
        } else {
            throw Failure("unknown command " + cmd);
        }
    } catch (const Failure& e) {
        fail(lineNo, line, e.what());
    } catch (const InputRefused& e) {
        fail(lineNo, line, e.what());
    } catch (const std::invalid_argument&) {
        fail(lineNo, line, "a number was expected");
    } catch (const std::out_of_range&) {
        fail(lineNo, line, "a number is out of range");
    }
}

std::string Script::read(const std::string& target) {
    auto parts = splitDots(target);
    std::string name;
    int index = 0;
    if (parts[0] == "state") {
        if (parts.size() != 2) throw Failure("expected state.NAME");
        Value* v = splitIndex(parts[1], name, index) ? state_.lookup(name, &index)
                                                     : state_.lookup(parts[1]);
        if (!v) throw Failure("unknown variable " + target);
        return v->text();
    }
    FormBase& f = form(parts[0]);
    if (parts.size() == 2) {
        Value* v = splitIndex(parts[1], name, index) ? f.lookup(name, &index) : f.lookup(parts[1]);
        if (v) return v->text();
        std::string p = f.property(parts[1]);
        if (p != "\x01") return p;
        throw Failure("unknown form variable or property " + target);
    }
    if (parts.size() == 3) {
        std::string p = "\x01";
        if (Control* c = f.control(parts[1]))
            p = c->property(parts[2]);
        else if (MenuItem* m = f.menuItem(parts[1]))
            p = m->property(parts[2]);
        else
            throw Failure("unknown control or menu item " + parts[0] + "." + parts[1]);
        if (p == "\x01") throw Failure("unknown property " + target);
        return p;
    }
    throw Failure("cannot read " + target);
}

void Script::assign(const std::string& target, const Value& v) {
    auto parts = splitDots(target);
    std::string name;
    int index = 0;
    Value* slot = nullptr;
    if (parts[0] == "state" && parts.size() == 2) {
        slot = splitIndex(parts[1], name, index) ? state_.lookup(name, &index)
                                                 : state_.lookup(parts[1]);
    } else if (parts.size() == 2) {
        FormBase& f = form(parts[0]);
        slot = splitIndex(parts[1], name, index) ? f.lookup(name, &index) : f.lookup(parts[1]);
        if (!slot && f.setProperty(parts[1], v)) return;
    } else if (parts.size() == 3) {
        FormBase& f = form(parts[0]);
        if (Control* c = f.control(parts[1]); c && c->setProperty(parts[2], v)) return;
        if (MenuItem* m = f.menuItem(parts[1]); m && m->setProperty(parts[2], v)) return;
    }
    if (!slot) throw Failure("unknown variable " + target);
    *slot = v;
}

void Script::expect(const std::string& rest, int lineNo) {
    auto [what, arg] = splitFirst(rest);
    auto formState = [&](const std::string& kind) {
        FormSlot* s = app_.slot(arg);
        if (!s) throw Failure("unknown form " + arg);
        FormBase* f = s->instance();
        std::string name = [&]() -> std::string {
            FormBase* g = nullptr;
            if (kind == "front")
                g = app_.activeForm();
            else if (kind == "modal")
                g = app_.modalForm();
            return g ? g->Name : "none";
        }();
        if (kind == "loaded")
            check(lineNo, f != nullptr, "loaded " + arg, "not loaded");
        else if (kind == "unloaded")
            check(lineNo, f == nullptr, "unloaded " + arg, "loaded");
        else if (kind == "visible")
            check(lineNo, f && f->Visible, "visible " + arg, f ? "hidden" : "not loaded");
        else if (kind == "front")
            check(lineNo, f && app_.activeForm() == f, "front " + arg, "front " + name);
        else if (kind == "modal")
            check(lineNo, f && app_.modalForm() == f, "modal " + arg, "modal " + name);
    };
    if (what == "loaded" || what == "unloaded" || what == "visible" || what == "front" ||
        what == "modal") {
        formState(what);
    } else if (what == "ended") {
        check(lineNo, app_.ended(), "ended", "running");
    } else if (what == "msgbox") {
        std::string text = arg, title, icon;
        auto bar = text.find(" | ");
        if (bar != std::string::npos) {
            title = text.substr(bar + 3);
            text = text.substr(0, bar);
            auto bar2 = title.find(" | ");
            if (bar2 != std::string::npos) {
                icon = title.substr(bar2 + 3);
                title = title.substr(0, bar2);
            }
        }
        text = unescape(text);
        title = unescape(title);
        const MessageBox* box = app_.messageBox();
        std::string want = "msgbox " + arg;
        if (!box) {
            fail(lineNo, want, "no message box");
            return;
        }
        // The icon is checked only when the line names it.
        bool ok = box->text == text && (bar == std::string::npos || box->title == title) &&
                  (icon.empty() || (icon == "critical" && box->critical));
        std::string found = "msgbox " +
                            replaceAll(replaceAll(box->text, "\r", "\\r"), "\n", "\\n") + " | " +
                            box->title + (box->critical ? " | critical" : "");
        check(lineNo, ok, want, found);
    } else if (what == "sound" || what == "music" || what == "clipboard" || what == "help") {
        auto& rec = what == "sound"       ? host_.records.sounds
                    : what == "music"     ? host_.records.music
                    : what == "clipboard" ? host_.records.clipboard
                                          : host_.records.help;
        auto& seen = what == "sound"       ? host_.checked.sounds
                     : what == "music"     ? host_.checked.music
                     : what == "clipboard" ? host_.checked.clipboard
                                           : host_.checked.help;
        std::string want = unescape(arg);
        if (what == "sound" || what == "help") want = app_.file(want);
        if (what == "music") want = replaceAll(want, "<folder>", app_.ProgramFolder());
        if (seen >= rec.size()) {
            fail(lineNo, what + " " + want, "no " + what + " request left");
            return;
        }
        const std::string& got = rec[seen++];
        check(lineNo, got == want, what + " " + want, what + " " + got);
    } else if (what == "nosound" || what == "nomusic") {
        auto& rec = what == "nosound" ? host_.records.sounds : host_.records.music;
        auto& seen = what == "nosound" ? host_.checked.sounds : host_.checked.music;
        std::string found = seen < rec.size() ? rec[seen] : "";
        check(lineNo, seen >= rec.size(), what, "unchecked: " + found);
    } else {
        auto eq = rest.find(" =");
        if (eq == std::string::npos) throw Failure("expect TARGET = VALUE");
        std::string target = rest.substr(0, eq);
        std::string want = rest.substr(eq + 2);
        if (!want.empty() && want.front() == ' ') want.erase(want.begin());
        want = unescape(want);
        std::string got = read(target);
        check(lineNo, got == want, target + " = " + want, target + " = " + got);
    }
}

void Script::dump(const std::string& what) {
    if (what == "state") {
        for (auto& [name, e] : state_.entries()) {
            if (e.single) {
                out_ << "state." << name << " = " << e.single->text() << "\n";
            } else {
                for (int i = 0; i < e.count; ++i)
                    out_ << "state." << name << "(" << e.first + i << ") = " << e.slots[i].text()
                         << "\n";
            }
        }
        return;
    }
    FormBase& f = form(what);
    out_ << "form " << f.Name << " Left " << f.Left << " Top " << f.Top << " Width " << f.Width
         << " Height " << f.Height << " Visible " << f.Visible << "\n";
    for (Control* c : f.controls())
        out_ << "  " << c->Name << " " << c->Left << "," << c->Top << " " << c->Width << "x"
             << c->Height << (c->Visible ? "" : " hidden") << "\n";
    for (auto& [name, e] : f.entries())
        if (e.single) out_ << "  var " << name << " = " << e.single->text() << "\n";
}

} // namespace forms

/*
 * Drives the program from a text script and reports what did not match. Loading queues the lines
 * as steps in the host, which hands them back through its execute callback while the program waits
 * for input; lines left over when the program stops are run afterwards. A line acts as a player
 * would, changes the surroundings such as time, files or variables, or checks what the program
 * shows and has asked for. Errors are thrown as exceptions and turned into FAIL lines with the
 * line number, so the script goes on, and the pass and fail counts gather in one place.
 */
#include "forms/headless/script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <sstream>

#include "forms/lists.h"
#include "forms/places.h"

namespace forms {

namespace {

// Splits at runs of white space, so a blank text gives an empty list. Callers test the number of
// words to check a command's form.
std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// "head rest": the first word and everything after the single space behind it.
std::pair<std::string, std::string> splitFirst(const std::string& s) {
    // Just one space is taken away, so further blanks belong to the rest: "F.T  hi" gives "F.T"
    // and " hi", which lets a typed text begin with a blank. Without a space the rest is empty.
    auto sp = s.find(' ');
    if (sp == std::string::npos) return {s, ""};
    return {s.substr(0, sp), s.substr(sp + 1)};
}

// Empty parts are kept, so "A." gives "A" and "", and even an empty text gives one part. Callers
// can therefore look at parts[0] without a size check.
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
    // For "X(3)" the bracket is at 1 and the size is 4, so the index text is the 4 - 1 - 2 = 1
    // character from position 2. A name without brackets returns false and leaves both results as
    // they were, while a bad index such as "X(a)" throws instead of being taken for a plain name.
    auto open = s.find('(');
    if (open == std::string::npos || s.back() != ')') return false;
    name = s.substr(0, open);
    long long i = 0;
    if (!parseWhole(s.substr(open + 1, s.size() - open - 2), i) || i < INT_MIN || i > INT_MAX)
        throw std::invalid_argument("a whole decimal number was expected as the index of " + s);
    index = static_cast<int>(i);
    return true;
}

// A value as a fixture writes it: a number, a text in double quotes, or nothing.
Value parseValue(const std::string& raw) {
    // Blanks around the value are dropped first, so text that needs them at its ends has to be
    // quoted.
    std::string s = raw;
    while (!s.empty() && s.front() == ' ')
        s.erase(s.begin());
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    if (s.empty()) return Value();
    // Quotes also keep digits as text: "12" in quotes is a text, a bare 12 a number. The size test
    // stops a lone quote from serving as both the opening and the closing one.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"')
        return Value(unescape(s.substr(1, s.size() - 2)));
    double d = 0;
    if (Value::parseNumber(s, d)) return Value(d);
    // Text that is no number is accepted without quotes, with its escapes resolved.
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
    // k is set only when a name matches, and the match is exact, including upper and lower case.
    for (auto& [name, key] : keys)
        if (n == name) {
            k = key;
            return true;
        }
    return false;
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. The searched text must not be empty, because an empty one is
    // found at every position.
    for (std::size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size())
        s.replace(at, from.size(), to);
    return s;
}

long long whole(const std::string& s) {
    long long v = 0;
    if (!parseWhole(s, v))
        throw std::invalid_argument("a whole decimal number was expected, not " + s);
    return v;
}

// A point of a form from a base and an offset. One far past any form is
// kept just as far out, so the usual checks refuse it without overflow.
Point offsetPoint(Point base, long long dx, long long dy) {
    // The first clamp keeps the sum within long long, the second makes it fit an int. With dx =
    // 5000000000 and base.x = 120, dx becomes 1073741824, the sum 1073741944, and the result
    // 1073741824, far outside any form.
    constexpr long long limit = 1 << 30;
    long long x = std::clamp(dx, -limit, limit) + base.x;
    long long y = std::clamp(dy, -limit, limit) + base.y;
    return {static_cast<int>(std::clamp(x, -limit, limit)),
            static_cast<int>(std::clamp(y, -limit, limit))};
}

// The whole of a file, at most `cap` bytes; false when it is no regular file.
bool readWhole(const std::string& path, std::string& out, std::size_t cap = 64u << 20) {
    // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer. The type is tested with
    // fstat on the open descriptor, so the file tested is the same one that is read.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              static_cast<unsigned long long>(st.st_size) <= cap;
    out.clear();
    char buf[65536];
    while (ok) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        // A read interrupted by a signal has delivered nothing and is simply repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
        // The size is checked again while reading, because a file can grow after fstat has looked
        // at it.
        if (out.size() > cap) ok = false;
    }
    ::close(fd);
    return ok;
}

std::string hexOf(const std::string& bytes, std::size_t from, std::size_t n) {
    std::string out;
    // Room for a blank, two hex digits and the closing zero byte.
    char b[4];
    for (std::size_t i = from; i < bytes.size() && i < from + n; ++i) {
        std::snprintf(b, sizeof b, "%s%02X", out.empty() ? "" : " ",
                      static_cast<unsigned char>(bytes[i]));
        out += b;
    }
    return out;
}

// Where two byte strings part, as a script reader wants to see it.
std::string firstDifference(const std::string& got, const std::string& want, std::size_t base) {
    // base is the offset in the file at which the compared part starts. With base 16, got 01 02 03
    // and want 01 FF 03, the texts part at i = 1 and the result is "byte 17: 02 03 instead of FF
    // 03".
    std::size_t i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i])
        ++i;
    std::string at = "byte " + std::to_string(base + i) + ": ";
    // When one text is the beginning of the other there is no pair of bytes to show, so the
    // message says which side ran out.
    if (i == got.size() && i < want.size()) return at + "the file ends there";
    if (i == want.size() && i < got.size()) return at + "more bytes: " + hexOf(got, i, 8);
    return at + hexOf(got, i, 8) + " instead of " + hexOf(want, i, 8);
}

// The commands that stand for something a player does; these are the ones the refused command
// accepts behind it.
bool isInputCommand(const std::string& cmd) {
    static const char* input[] = {"click", "dblclick", "rclick", "menu",   "popup",  "type",
                                  "key",   "ok",       "close",  "select", "replace"};
    return std::any_of(std::begin(input), std::end(input), [&](const char* c) { return cmd == c; });
}

// The kinds that clickLine treats as a ListBase; its cast relies on this test.
bool isList(const Control& c) {
    return c.kind() == ControlKind::FileListBox || c.kind() == ControlKind::DirListBox ||
           c.kind() == ControlKind::DriveListBox;
}

} // namespace

bool parseWhole(const std::string& s, long long& out) {
    // A sign counts only when something follows it, so a lone "-" is checked as a digit and
    // refused. An empty text is refused by the next line.
    std::size_t i = s.size() > 1 && s[0] == '-' ? 1 : 0;
    if (i == s.size()) return false;
    // Checked beforehand because strtoll would also take leading blanks, a plus sign and digits
    // followed by other text.
    for (std::size_t k = i; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9') return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    // A number too large for long long is refused, not cut to the limit. out keeps its old value
    // on every failure.
    if (errno == ERANGE) return false;
    out = v;
    return true;
}

bool parseHexBytes(const std::string& s, std::string& out) {
    out.clear();
    auto hex = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                      : -1;
    };
    // Each word is two hex digits, or two digits with a repeat count: "00*3 FF" gives 00 00 00 FF.
    // Bytes written together, as in "00FF", are refused because the third character has to be a
    // star.
    for (const std::string& w : words(s)) {
        if (w.size() < 2 || hex(w[0]) < 0 || hex(w[1]) < 0) return false;
        long long n = 1;
        // The count is compared with the space left below 16 MiB before anything is appended, so a
        // huge count cannot claim memory. A count of 0 is allowed and adds nothing. After a
        // failure out may hold the bytes of the words before it.
        if (w.size() > 2 && (w[2] != '*' || !parseWhole(w.substr(3), n) || n < 0 ||
                             n > (16 << 20) - static_cast<long long>(out.size())))
            return false;
        out.append(static_cast<std::size_t>(n), static_cast<char>(hex(w[0]) * 16 + hex(w[1])));
    }
    return true;
}

std::string unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // An escape is read as a pair from left to right, so a doubled backslash followed by n
        // gives one backslash and the letter n, not a line break. A backslash at the very end
        // stays as it is.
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
                // An unknown escape keeps both characters, so a folder path with backslashes
                // mostly survives, except where r, n, t or another backslash follows.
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
    // A folder the host already has is used and left alone. A temporary one is remembered in
    // ownPlayers_, so the destructor knows what it may delete.
    if (host_.playerFolder.empty()) {
        std::string t = makeTemporaryFolder("horomoa2-players-");
        if (!t.empty()) ownPlayers_ = host_.playerFolder = t;
    }
    // The three callbacks capture this, which ties them to the script's lifetime; the destructor
    // takes them back.
    host_.execute = [this](const HeadlessHost::Step& s) { execute(s.line, s.lineNo); };
    host_.failed = [this](int line, const std::string& why) {
        fail(line, "a timer", "threw: " + why);
    };
    host_.ranOut = [this](int line) {
        // Tested in this order because several can be open at once: a message box over a modal
        // form is named as the thing that waits.
        std::string waiting = app_.messageBox()  ? "a message box"
                              : app_.modalForm() ? "the modal form " + app_.modalForm()->Name
                              : app_.popupMenu() ? "a pop-up menu"
                                                 : "a nested loop";
        fail(line, "more script", "the script ran out while " + waiting + " waits for input");
    };
}

Script::~Script() {
    // The host can live longer than the script, and a callback left behind would call into a
    // destroyed object.
    host_.execute = nullptr;
    host_.ranOut = nullptr;
    host_.failed = nullptr;
    if (!ownPlayers_.empty()) {
        // The error code form is used so that a folder that cannot be removed does not throw out
        // of a destructor.
        std::error_code ec;
        std::filesystem::remove_all(ownPlayers_, ec);
        if (host_.playerFolder == ownPlayers_) host_.playerFolder.clear();
    }
}

std::string Script::players() const {
    return canonicalOrSame(host_.playerFolder);
}

// <players> and <folder> stand for the player folder and the program folder.
std::string Script::substitute(const std::string& line) const {
    // Works on the whole line before it is split, so the markers may stand in any argument. The
    // find calls spare looking up the folders for lines without a marker.
    std::string out = line;
    if (out.find("<players>") != std::string::npos) out = replaceAll(out, "<players>", players());
    if (out.find("<folder>") != std::string::npos)
        out = replaceAll(out, "<folder>", app_.ProgramFolder());
    return out;
}

void Script::load(std::istream& in) {
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        ++n;
        // Files with CRLF line ends leave a carriage return, which would otherwise become part of
        // the last argument. Blanks at the end are kept, since they may belong to a text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t b = line.find_first_not_of(" \t");
        if (b == std::string::npos || line[b] == '#') continue;
        // Queued here and not interpreted, so a mistake in a line shows up when its turn comes.
        host_.push(HeadlessHost::Step{line.substr(b), n, nullptr});
    }
}

void Script::loadText(const std::string& text) {
    std::istringstream in(text);
    load(in);
}

void Script::run(FormSlot& startup) {
    try {
        // Most of the script runs inside this call, as the program's loops ask the host for input.
        app_.run(startup);
    } catch (const std::exception& e) {
        // The program stopped on an error of its own; the lines left still run.
        fail(host_.lastLine(), "the program running", std::string("it threw: ") + e.what());
    }
    // Checks after the end of the program, such as "expect ended", are run here. A step that
    // throws is reported and the next one follows.
    while (host_.hasSteps()) {
        try {
            host_.runNextStep();
        } catch (const EndProgram&) {
            // Ended by a line after the program had stopped.
        } catch (const std::exception& e) {
            fail(host_.lastLine(), "the program running", std::string("it threw: ") + e.what());
        }
    }
    out_ << passed_ << " passed, " << failed_ << " failed\n";
}

// Every pass or failure outside the refused command is counted here. A pass prints nothing; a
// failure prints what was expected and then what was found.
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
    // Separate messages for a name the program does not have and for a form that is just not
    // loaded, as the second often comes from the order of the script.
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
    // The offsets count from the control's own corner, and the result is a point of the form. With
    // the origin at 120,240 and a size of 1200 by 300, "15 30" gives 135,270 and no numbers give
    // the middle, 720,390.
    Point o = c.form().absoluteOrigin(c);
    auto w = words(xy);
    if (w.size() == 2) return offsetPoint(o, whole(w[0]), whole(w[1]));
    if (!w.empty()) throw Failure("click FORM.CONTROL [X Y]");
    return Point{o.x + c.Width / 2, o.y + c.Height / 2};
}

// A click no player could make is refused with the reason.
void Script::ensureReachable(Control& c, Point p) {
    // An empty reason means the point can be clicked. Refusal is thrown for things a player could
    // not do, and the refused command counts it as a pass.
    std::string why = app_.whyUnreachable(c, p);
    if (!why.empty()) throw Refusal(why);
}

void Script::clickAt(FormBase& f, Point p, int button) {
    app_.mouseDown(f, p, button);
    // The press runs program code that may unload the form or load it anew, so the release is sent
    // only while the slot still holds the same instance.
    if (app_.slot(f.Name) && app_.slot(f.Name)->instance() == &f) app_.mouseUp(f, p, button);
}

MenuItem& Script::menuPath(const std::vector<std::string>& names, MenuItem* within) {
    // Without a starting item the first name is looked up among the menus of the forms in the
    // window order, and later names among the items of the one found before. With no names, within
    // must not be null, as the result is dereferenced.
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
    // The handlers are tried from top to bottom, so the general one has to come last. The first
    // three kinds carry a message meant for the script's author and are printed as they are;
    // whole() and splitIndex() report bad numbers through invalid_argument.
    try {
        perform(line, lineNo);
    } catch (const Failure& e) {
        fail(lineNo, line, e.what());
    } catch (const InputRefused& e) {
        fail(lineNo, line, e.what());
    } catch (const std::invalid_argument& e) {
        fail(lineNo, line, e.what());
    } catch (const std::out_of_range& e) {
        fail(lineNo, line, std::string("out of range: ") + e.what());
    } catch (const std::exception& e) {
        // Whatever the game or the runtime throws fails this line only.
        fail(lineNo, line, std::string("it threw: ") + e.what());
    }
}

void Script::perform(const std::string& raw, int lineNo) {
    std::string line = substitute(raw);
    auto [cmd, rest] = splitFirst(line);
    // After the end there is no window to act on, so input is turned away while checks, dumps,
    // time and snapshots still work. The refused command is let through because it handles the end
    // itself.
    if (app_.ended() && cmd != "expect" && cmd != "dump" && cmd != "advance" && cmd != "snapshot" &&
        cmd != "refused")
        throw Failure("the program has ended");
    if (cmd == "refused") {
        auto inner = splitFirst(rest).first;
        // Without this test a misspelt command could not be told from a refused one. It also rules
        // out one refused inside another.
        if (!isInputCommand(inner)) throw Failure("refused takes a line of input, not " + inner);
        try {
            // Input after the end counts as refused, so this is thrown as a Refusal, unlike the
            // Failure above.
            if (app_.ended()) throw Refusal("the program has ended");
            // The inner line is really carried out: if it is not refused, its effects stay and the
            // line fails below.
            perform(rest, lineNo);
        } catch (const Refusal&) {
            ++passed_;
            return;
        } catch (const InputRefused&) {
            ++passed_;
            return;
        }
        throw Failure("the line ran");
    } else if (cmd == "advance") {
        long long ms = whole(rest);
        if (ms < 0) throw Failure("time does not go back");
        // Far enough for any script, and far from where clocks and dates overflow.
        constexpr long long end = 10'000'000'000'000LL; // about 317 years
        // Written as a subtraction because now + ms could overflow for an ms near the limit of
        // long long.
        if (ms > end - host_.now())
            throw Failure("virtual time would pass its end (" + std::to_string(end) + " ms)");
        // This sets the target time and returns; the clock has not moved yet when the line is
        // done.
        host_.advance(ms);
    } else if (cmd == "click" || cmd == "dblclick" || cmd == "select") {
        clickLine(cmd, rest);
    } else if (cmd == "rclick") {
        auto w = words(rest);
        if (w.size() != 3) throw Failure("rclick FORM X Y");
        FormBase& f = form(w[0]);
        if (!f.Visible) throw Refusal("form " + f.Name + " is hidden");
        if (app_.blocked(&f)) throw Refusal("form " + f.Name + " is behind a modal window");
        // The coordinates count from the corner of the client area, so the base is zero.
        Point p = offsetPoint({0, 0}, whole(w[1]), whole(w[2]));
        if (!Rect{0, 0, f.ScaleWidth(), f.ScaleHeight()}.contains(p))
            throw Refusal(rest + " is outside the client area");
        // On the main window's client area, a child window there takes the click.
        if (f.kind() == FormKind::MDIParent)
            for (FormBase* g : app_.zOrder())
                if (g->kind() == FormKind::MDIChild && g->Visible &&
                    Rect{g->Left, g->Top, g->Width, g->Height}.contains(p))
                    throw Refusal(f.Name + " " + w[1] + " " + w[2] + " is covered by the window " +
                                  g->Name);
        // Button 2 is the right one; the other click commands pass 1 for the left.
        clickAt(f, p, 2);
    } else if (cmd == "menu" || cmd == "popup") {
        auto names = words(rest);
        if (names.empty()) throw Failure("no menu path");
        // Stays null for the menu command, which makes the first name a search through the menus
        // of the forms.
        MenuItem* within = nullptr;
        if (cmd == "popup") {
            within = app_.popupMenu();
            if (!within) throw Refusal("no pop-up menu is open");
        }
        // Open each menu on the way, running its Click, then choose the last item.
        MenuItem* cur = within;
        for (std::size_t i = 0; i < names.size(); ++i) {
            // A name is looked up after the menu before it has been opened, because that menu's
            // Click may have shown, hidden or changed its items.
            MenuItem& m = menuPath({names[i]}, cur);
            bool last = i + 1 == names.size();
            // "menu A B" opens A and chooses B if B has no items of its own. An item with a
            // submenu, or one without a parent in the menu bar, is opened even in last place.
            if (last && !m.isSubmenu() && m.parent())
                app_.chooseMenu(m);
            else
                app_.openMenu(m);
            cur = &m;
        }
    } else if (cmd == "type" || cmd == "replace") {
        typeLine(rest, cmd == "replace");
    } else if (cmd == "key") {
        Key k;
        if (!keyNamed(rest, k)) throw Failure("unknown key " + rest);
        app_.keyDown(k);
    } else if (cmd == "ok") {
        if (!app_.messageBox()) throw Refusal("no message box is open");
        app_.messageBoxOk();
    } else if (cmd == "close") {
        app_.closeRequest(form(rest));
    } else if (cmd == "draws") {
        std::vector<long long> k;
        // All words are converted before the list is handed over, so one bad number leaves the
        // program's draws untouched.
        for (auto& w : words(rest))
            k.push_back(whole(w));
        app_.forceDraws(k);
    } else if (cmd == "rnd") {
        std::vector<double> u;
        for (auto& w : words(rest)) {
            double d = 0;
            // The range is tested as a negated "inside" so that a value that is not a number is
            // refused too. 1 itself is outside: 0.999 passes, 1 does not.
            if (!Value::parseNumber(w, d) || !(d >= 0 && d < 1))
                throw Failure("rnd takes numbers from 0 up to 1, not " + w);
            u.push_back(d);
        }
        app_.forceRnd(u);
    } else if (cmd == "seed") {
        // A negative seed wraps around to a large unsigned one, so -1 is a valid and repeatable
        // seed.
        app_.Randomize(static_cast<std::uint64_t>(whole(rest)));
    } else if (cmd == "music-ends") {
        host_.endMusic();
    } else if (cmd == "players") {
        namespace fs = std::filesystem;
        if (rest.empty()) throw Failure("players DIR");
        // A relative folder counts from the script's own folder, not from the current directory,
        // so a script can be started from anywhere.
        fs::path from = rest.front() == '/' ? fs::path(rest) : fs::path(scriptFolder) / rest;
        std::error_code ec;
        if (!fs::is_directory(from, ec)) throw Failure("no folder " + from.string());
        // The contents go into the player folder. Files of the same name are overwritten and
        // others stay, so several fixtures can be laid over each other.
        fs::copy(from, host_.playerFolder,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing |
                     fs::copy_options::copy_symlinks,
                 ec);
        if (ec) throw Failure("cannot copy " + from.string() + ": " + ec.message());
        // Kept for "expect file NAME same FIXTURE", which looks in the fixture folder copied last.
        fixtures_ = from.string();
    } else if (cmd == "place") {
        auto [label, folder] = splitFirst(rest);
        if (label.empty() || folder.empty()) throw Failure("place LABEL FOLDER");
        // A relative folder lies inside the player folder, so a script can prepare its media there
        // with the players command.
        std::string path = folder.front() == '/' ? folder : players() + "/" + folder;
        host_.media.push_back({label, path});
    } else if (cmd == "set") {
        // The first blank followed by an equals sign divides target and value, so the value may
        // contain more of them. For "F.X = 5" it is at 3 and the value starts as " 5", which
        // parseValue trims.
        auto eq = rest.find(" =");
        if (eq == std::string::npos) throw Failure("set TARGET = VALUE");
        std::string value = rest.substr(eq + 2);
        assign(rest.substr(0, eq), parseValue(value));
    } else if (cmd == "now") {
        DateTime d;
        // sscanf returns the number of fields it filled, so a date without its time is refused.
        if (std::sscanf(rest.c_str(), "%d/%d/%d %d:%d:%d", &d.year, &d.month, &d.day, &d.hour,
                        &d.minute, &d.second) != 6)
            throw Failure("now YYYY/MM/DD HH:MM:SS");
        host_.setDateTime(d);
    } else if (cmd == "expect") {
        expect(rest, lineNo);
    } else if (cmd == "dump") {
        dump(rest);
    } else if (cmd == "snapshot") {
        // The renderer is optional, and an empty function tests as false.
        if (!snapshot) throw Failure("this runner was built without the desktop renderer");
        if (!snapshot(app_, rest)) throw Failure("could not write " + rest);
    } else {
        throw Failure("unknown command " + cmd);
    }
}

void Script::clickLine(const std::string& cmd, const std::string& rest) {
    auto [target, tail] = splitFirst(rest);
    // A target without a dot is a form, which only a plain click accepts. For the other two
    // commands control() reports the missing control name.
    if (target.find('.') == std::string::npos && cmd == "click") {
        clickForm(form(target), tail);
        return;
    }
    Control& c = control(target);
    // On a list, the rest of the line is always an item; with none, a click at its middle.
    if (isList(c) && (!tail.empty() || cmd == "select")) {
        pick(static_cast<ListBase&>(c), tail, cmd == "dblclick");
        return;
    }
    if (cmd == "select") throw Failure(target + " is not a list");
    Point p = clickPoint(c, tail);
    ensureReachable(c, p);
    FormBase& f = c.form();
    clickAt(f, p, 1);
    if (cmd == "dblclick" && app_.slot(f.Name)->instance() == &f) app_.doubleClick(f, p);
}

// A left click at a point of a form's client area, on whatever lies there.
void Script::clickForm(FormBase& f, const std::string& xy) {
    auto w = words(xy);
    if (w.size() != 2) throw Failure("click FORM X Y");
    Point p = offsetPoint({0, 0}, whole(w[0]), whole(w[1]));
    if (!f.Visible) throw Refusal("form " + f.Name + " is hidden");
    if (!Rect{0, 0, f.ScaleWidth(), f.ScaleHeight()}.contains(p))
        throw Refusal(f.Name + " " + xy + " is outside the client area");
    if (app_.blocked(&f)) throw Refusal("form " + f.Name + " is behind a modal window");
    // The control under the point decides whether the click can arrive. When there is none on the
    // main window, a child window may still lie over the point and would take the click.
    if (Control* c = f.hitTest(p)) {
        ensureReachable(*c, p);
    } else if (f.kind() == FormKind::MDIParent) {
        for (FormBase* g : app_.zOrder())
            if (g->kind() == FormKind::MDIChild && g->Visible &&
                Rect{g->Left, g->Top, g->Width, g->Height}.contains(p))
                throw Refusal(f.Name + " " + xy + " is covered by the window " + g->Name);
    }
    clickAt(f, p, 1);
}

// Clicks the item of a list whose List text is `item` (#N: List(N)), scrolled into view;
// a drive list drops down first.
void Script::pick(ListBase& list, const std::string& item, bool twice) {
    FormBase& f = list.form();
    std::string name = f.Name + "." + list.Name;
    auto indexOf = [&]() -> int {
        // "#3" means the item with index 3, where the end index is already outside. A lone "#" is
        // compared as text. Without a number the first item with exactly this text is taken, so
        // later duplicates have to be named by number.
        if (item.size() > 1 && item[0] == '#') {
            long long n = whole(item.substr(1));
            if (n < list.firstIndex() || n >= list.endIndex())
                throw Refusal(name + " has no item " + item);
            return static_cast<int>(n);
        }
        for (int i = list.firstIndex(); i < list.endIndex(); ++i)
            if (list.itemText(i) == item) return i;
        throw Refusal(name + " has no item " + item);
    };
    Point o = f.absoluteOrigin(list);
    if (list.kind() == ControlKind::DriveListBox) {
        auto& drive = static_cast<DriveListBox&>(list);
        if (twice) throw Failure("a drive list takes no double click; select its item");
        // The middle of the closed box is the point clicked to open the list, so it must be
        // reachable before anything else happens.
        Point box = clickPoint(list, "");
        ensureReachable(list, box);
        // A list that is already open gets no second click on its box.
        if (!drive.dropped()) clickAt(f, box, 1);
        int i = 0;
        // The item is looked up with the list open; when it is missing, the list is closed again
        // before the refusal goes on, so the next line does not meet an open list.
        try {
            i = indexOf();
        } catch (...) {
            drive.closeUp();
            throw;
        }
        drive.scrollIntoView(i);
        // The point counts from the list's corner, so the list's origin in the form is added for
        // the click.
        Point local = drive.rowPoint(i);
        Point at{o.x + local.x, o.y + local.y};
        if (!drive.holds(local) || !f.clipOf(nullptr).contains(at))
            throw Refusal(name + " " + item + " is out of view");
        clickAt(f, at, 1);
        return;
    }
    int i = indexOf();
    // Scrolling and points work with rows, while the script names an index, so the index is
    // translated first.
    int row = list.rowOfIndex(i);
    list.scrollIntoView(row);
    Point local = list.rowPoint(row);
    Point at{o.x + local.x, o.y + local.y};
    // Asks the list which row lies at the point, so that the click does not land on a neighbour
    // when the row could not be brought into view.
    if (list.rowAt(local) != row) throw Refusal(name + " " + item + " cannot be shown");
    ensureReachable(list, at);
    clickAt(f, at, 1);
    if (twice && app_.slot(f.Name)->instance() == &f) app_.doubleClick(f, at);
}

// Clicks into a text box and types; `replace` first selects all of it, so the
// text goes over what was there.
void Script::typeLine(const std::string& rest, bool replace) {
    auto [target, text] = splitFirst(rest);
    Control& c = control(target);
    if (c.kind() != ControlKind::TextBox) throw Failure(target + " is not a text box");
    std::string typed = unescape(text);
    // Checked before the click, so a refused text changes neither the focus nor the box.
    if (!validUtf8(typed)) throw Refusal("the text is not valid UTF-8");
    Point p = clickPoint(c, "");
    ensureReachable(c, p);
    clickAt(c.form(), p, 1);
    auto& box = static_cast<TextBox&>(c);
    if (replace) {
        // The click runs program code that may move the focus or turn it away; selecting and
        // typing would then go to different controls.
        if (app_.focused() != &box) throw Refusal(target + " did not take the focus");
        box.SelStart = 0;
        box.SelLength = box.length();
        // Nothing is sent as text input when the new text is empty, so the selection is removed
        // with the Delete key.
        if (typed.empty()) app_.keyDown(Key::Delete);
    }
    if (!typed.empty()) app_.textInput(typed);
}

std::string Script::read(const std::string& target) {
    auto parts = splitDots(target);
    std::string name;
    int index = 0;
    if (parts[0] == "state") {
        if (parts.size() != 2) throw Failure("expected state.NAME");
        // With an index the element of an array is looked up, without one the plain variable.
        Value* v = splitIndex(parts[1], name, index) ? state_.lookup(name, &index)
                                                     : state_.lookup(parts[1]);
        if (!v) throw Failure("unknown variable " + target);
        return v->text();
    }
    FormBase& f = form(parts[0]);
    if (parts.size() == 2) {
        // Variables come before properties, so a form variable hides a property of the same name.
        Value* v = splitIndex(parts[1], name, index) ? f.lookup(name, &index) : f.lookup(parts[1]);
        if (v) return v->text();
        std::string p = f.property(parts[1]);
        // The one-character text "\x01" is how property() says it does not know a name. An empty
        // text is a valid value and is returned.
        if (p != "\x01") return p;
        throw Failure("unknown form variable or property " + target);
    }
    if (parts.size() == 3) {
        std::string p = "\x01";
        // A control is looked for before a menu item of the same name.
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
    // Stays null until a variable is found. Properties are set through setProperty, which returns
    // from here at once, so reaching the end with null means that nothing took the value.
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
        // If the control does not take the property, a menu item with the same name is still
        // tried.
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
        // The tests below need f itself: without it an unloaded form would count as front or modal
        // whenever there is no such window, since both pointers would be null.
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
    } else if (what == "focus") {
        expectFocus(arg, lineNo);
    } else if (what == "file" || what == "nofile") {
        // The absent case travels as a leading "no" in the same argument, which expectFile takes
        // apart again.
        expectFile(what == "nofile" ? "no " + arg : arg, lineNo);
    } else if (what == "files") {
        expectFiles(arg, lineNo);
    } else if (what == "ended") {
        check(lineNo, app_.ended(), "ended", "running");
    } else if (what == "msgbox") {
        std::string text = arg, title, icon;
        // "Save? | Game | critical" gives the text "Save?", the title "Game" and the icon
        // "critical". Title and icon may be left out, and a title is compared only if a bar was
        // given.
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
        // Line breaks in the text are written as escapes, so a failure stays on one line and can
        // be copied into the script.
        std::string found = "msgbox " +
                            replaceAll(replaceAll(box->text, "\r", "\\r"), "\n", "\\n") + " | " +
                            box->title + (box->critical ? " | critical" : "");
        check(lineNo, ok, want, found);
    } else if (what == "sound" || what == "music" || what == "clipboard" || what == "help") {
        // Each kind has its record and a count of the entries already checked. Both are
        // references, so the step below moves the host's own count on.
        auto& rec = what == "sound"       ? host_.records.sounds
                    : what == "music"     ? host_.records.music
                    : what == "clipboard" ? host_.records.clipboard
                                          : host_.records.help;
        auto& seen = what == "sound"       ? host_.checked.sounds
                     : what == "music"     ? host_.checked.music
                     : what == "clipboard" ? host_.checked.clipboard
                                           : host_.checked.help;
        std::string want = unescape(arg);
        // The program records the resolved path for these two, so the expected name goes through
        // the same lookup.
        if (what == "sound" || what == "help") want = app_.file(want);
        if (what == "music") want = replaceAll(want, "<folder>", app_.ProgramFolder());
        if (seen >= rec.size()) {
            fail(lineNo, what + " " + want, "no " + what + " request left");
            return;
        }
        // The entry is used up even when it does not match. With a and b recorded, expecting x
        // fails against a, and expecting b next still passes.
        const std::string& got = rec[seen++];
        check(lineNo, got == want, what + " " + want, what + " " + got);
    } else if (what == "nosound" || what == "nomusic") {
        auto& rec = what == "nosound" ? host_.records.sounds : host_.records.music;
        auto& seen = what == "nosound" ? host_.checked.sounds : host_.checked.music;
        // Looks at the next unchecked entry without using it up, so a later line can still check
        // it.
        std::string found = seen < rec.size() ? rec[seen] : "";
        check(lineNo, seen >= rec.size(), what, "unchecked: " + found);
    } else {
        auto eq = rest.find(" =");
        if (eq == std::string::npos) throw Failure("expect TARGET = VALUE");
        std::string target = rest.substr(0, eq);
        std::string want = rest.substr(eq + 2);
        // One blank behind the equals sign is part of the notation; further ones belong to the
        // expected text.
        if (!want.empty() && want.front() == ' ') want.erase(want.begin());
        want = unescape(want);
        std::string got = read(target);
        // The comparison is between texts, so a number has to be written as the program would show
        // it.
        check(lineNo, got == want, target + " = " + want, target + " = " + got);
    }
}

void Script::expectFocus(const std::string& arg, int lineNo) {
    auto parts = splitDots(arg);
    // These calls are made for their exceptions: a misspelt or unloaded name is reported as such
    // and not as a focus that lies elsewhere.
    if (parts.size() == 2)
        control(arg);
    else if (parts.size() == 1)
        form(arg);
    else
        throw Failure("expect focus FORM.CONTROL | FORM");
    Control* c = app_.focused();
    FormBase* active = app_.activeForm();
    // When no control has the focus, the active form stands for it, which is what "expect focus
    // FORM" checks.
    std::string got = c ? c->form().Name + "." + c->Name : active ? active->Name : "nothing";
    check(lineNo, got == arg, "focus " + arg, "focus " + got);
}

constexpr const char* ExpectFileForms =
    "expect file NAME = HEX ... | at N = HEX ... | size = N | same FIXTURE";

// expect file NAME = HEX..., NAME at OFFSET = HEX..., NAME size = N, NAME same FIXTURE,
// and (as "no NAME") expect nofile NAME. Names are in the player folder.
void Script::expectFile(const std::string& arg, int lineNo) {
    auto w = words(arg);
    // Two words cannot be one of the other forms, as those need at least three.
    if (w.size() == 2 && w[0] == "no") {
        struct stat st {};
        std::string path = players() + "/" + w[1];
        // lstat does not follow links, so a link whose target is gone still counts as there. Other
        // errors, such as a folder that may not be entered, do not prove that the file is absent.
        bool none = lstat(path.c_str(), &st) != 0 && errno == ENOENT;
        check(lineNo, none, "nofile " + w[1], "file " + w[1] + " is there");
        return;
    }
    if (w.size() < 3) throw Failure(ExpectFileForms);
    const std::string& name = w[0];
    std::string bytes;
    if (!readWhole(players() + "/" + name, bytes)) {
        fail(lineNo, "file " + name, "no regular file " + name);
        return;
    }
    if (w[1] == "size" && w[2] == "=" && w.size() == 4) {
        long long n = whole(w[3]);
        check(lineNo, static_cast<long long>(bytes.size()) == n, "file " + name + " size = " + w[3],
              "size " + std::to_string(bytes.size()));
    } else if (w[1] == "same" && w.size() == 3) {
        // The fixture folder copied last is preferred, and the script's folder serves until there
        // is one.
        std::string base = fixtures_.empty() ? scriptFolder : fixtures_;
        std::string fixture = w[2].front() == '/' ? w[2] : base + "/" + w[2];
        std::string want;
        if (!readWhole(fixture, want)) throw Failure("no fixture " + fixture);
        check(lineNo, bytes == want, "file " + name + " same " + w[2],
              bytes == want ? "" : firstDifference(bytes, want, 0));
    } else if (w[1] == "=" || (w[1] == "at" && w.size() >= 4 && w[3] == "=")) {
        // "= HEX" compares the whole file, so extra bytes at the end fail. "at 4 = 0A 00*2"
        // expects three bytes and looks at offsets 4 to 6 alone, whatever follows.
        bool whole_ = w[1] == "=";
        long long at = whole_ ? 0 : whole(w[2]);
        if (at < 0) throw Failure("an offset is never negative");
        std::string hexText = arg.substr(arg.find('=') + 1);
        std::string want;
        if (!parseHexBytes(hexText, want)) throw Failure("bytes are HH or HH*N, in hex");
        // An offset past the end gives an empty text, because substr would throw there. For offset
        // 10 in a file of 4 bytes the report is "byte 10: the file ends there".
        std::string got = static_cast<std::size_t>(at) <= bytes.size()
                              ? bytes.substr(static_cast<std::size_t>(at),
                                             whole_ ? std::string::npos : want.size())
                              : std::string();
        bool ok = got == want;
        check(lineNo, ok, "file " + arg,
              ok ? "" : firstDifference(got, want, static_cast<std::size_t>(at)));
    } else {
        throw Failure(ExpectFileForms);
    }
}

// expect files = NAME ...: the player folder's entries in byte order, folders with "/".
void Script::expectFiles(const std::string& arg, int lineNo) {
    if (arg.rfind("=", 0) != 0) throw Failure("expect files = NAME ...");
    std::vector<std::string> want = words(arg.substr(1));
    std::vector<std::string> got;
    std::string root = players();
    if (DIR* d = opendir(root.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n == "." || n == "..") continue;
            struct stat st {};
            // stat follows links, so a link to a folder gets the slash as well.
            bool folder = stat((root + "/" + n).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
            got.push_back(folder ? n + "/" : n);
        }
        closedir(d);
    }
    // readdir gives no fixed order. The expected names are not sorted, so the script has to list
    // them in byte order with the slash included: "B" before "a", and "a.txt" before "a/".
    std::sort(got.begin(), got.end());
    std::string g, wnt;
    for (auto& n : got)
        g += (g.empty() ? "" : " ") + n;
    for (auto& n : want)
        wnt += (wnt.empty() ? "" : " ") + n;
    check(lineNo, got == want, "files = " + wnt, "files = " + g);
}

void Script::dump(const std::string& what) {
    if (what == "state") {
        for (auto& [name, e] : state_.entries()) {
            // An entry is either one value or an array. With first = 1 and count = 3 the elements
            // are printed as (1), (2) and (3), while slots itself counts from 0.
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
    // Of the form's variables the single ones are printed; arrays are left out here, unlike in the
    // dump of the state.
    for (auto& [name, e] : f.entries())
        if (e.single) out_ << "  var " << name << " = " << e.single->text() << "\n";
}

} // namespace forms

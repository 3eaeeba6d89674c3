#pragma once
// The script language that drives the program on the headless host: a queue
// of lines consumed by whichever loop is running.
#include <functional>
#include <istream>
#include <ostream>
#include <string>

#include "forms/headless/headless_host.h"

namespace forms {

class ListBase;

class Script {
  public:
    // Without a player folder on the host, the script makes a fresh one and
    // removes it when it goes.
    Script(Application& app, HeadlessHost& host, VarTable& state, std::ostream& out);
    ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    // Queues every line of a script.
    void load(std::istream& in);
    void loadText(const std::string& text);
    // Runs the program from `startup` through the script, then the lines left
    // once it has ended; prints "N passed, M failed".
    void run(FormSlot& startup);

    int passed() const { return passed_; }
    int failed() const { return failed_; }
    // Draws the screen into a BMP file; set where a renderer is linked in.
    std::function<bool(Application&, const std::string&)> snapshot;
    // Where `players DIR` and fixtures are found: the script's own folder.
    std::string scriptFolder = ".";

    void execute(const std::string& line, int lineNo);

  private:
    struct Failure : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    // Input no player could give (what `refused` looks for).
    struct Refusal : Failure {
        using Failure::Failure;
    };
    void perform(const std::string& line, int lineNo);
    std::string substitute(const std::string& line) const;
    std::string players() const;
    void clickLine(const std::string& cmd, const std::string& rest);
    void clickForm(FormBase& f, const std::string& xy);
    void pick(ListBase& list, const std::string& item, bool twice);
    void typeLine(const std::string& rest, bool replace);
    void expectFile(const std::string& arg, int lineNo);
    void expectFiles(const std::string& arg, int lineNo);
    void expectFocus(const std::string& arg, int lineNo);
    void check(int lineNo, bool ok, const std::string& expected, const std::string& found);
    void fail(int lineNo, const std::string& what, const std::string& why);

    FormBase& form(const std::string& name);
    Control& control(const std::string& target); // FORM.CONTROL
    Point clickPoint(Control& c, const std::string& xy);
    void ensureReachable(Control& c, Point p);
    void clickAt(FormBase& f, Point p, int button);
    MenuItem& menuPath(const std::vector<std::string>& names, MenuItem* within);
    std::string read(const std::string& target);
    void assign(const std::string& target, const Value& v);
    void expect(const std::string& rest, int lineNo);
    void dump(const std::string& what);

    Application& app_;
    HeadlessHost& host_;
    VarTable& state_;
    std::ostream& out_;
    int passed_ = 0, failed_ = 0;
    std::string ownPlayers_; // the player folder this script made, removed at the end
    std::string fixtures_;   // the folder of the last `players DIR`
};

// \r, \n, \t and \\ in script texts.
std::string unescape(const std::string& s);
// A whole decimal number, as scripts write them ("12", "-3"); nothing else.
bool parseWhole(const std::string& s, long long& out);
// Bytes written as "HH" or "HH*N" (N copies), separated by blanks.
bool parseHexBytes(const std::string& s, std::string& out);

} // namespace forms

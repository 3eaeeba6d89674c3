#pragma once
// The script language that drives the program on the headless host: a queue
// of lines consumed by whichever loop is running.
#include <functional>
#include <istream>
#include <ostream>
#include <string>

#include "forms/headless/headless_host.h"

namespace forms {

class Script {
  public:
    Script(Application& app, HeadlessHost& host, VarTable& state, std::ostream& out);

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

    void execute(const std::string& line, int lineNo);

  private:
    struct Failure : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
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
};

// \r, \n, \t and \\ in script texts.
std::string unescape(const std::string& s);

} // namespace forms

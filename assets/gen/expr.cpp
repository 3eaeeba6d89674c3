/*
 * Evaluates small arithmetic expressions and fills their results into text. A recursive descent
 * parser computes while it reads and builds no tree: each precedence level calls the next tighter
 * one, from ?: through comparisons, sums, products and signs to single values, and brackets and
 * arguments lead back to the top. The levels share one read position that only moves forward. Bad
 * input ends in a runtime_error that quotes the text.
 */
#include "expr.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace assetgen {

namespace {

// A value is a number or, only as a result of ?:, a quoted text ('#ff0000').
struct Value {
    double num = 0;
    bool isText = false;
    std::string text;
};

// Holds references to the text and variables, so both must outlive it; callers build it as a
// temporary and parse in the same statement. It serves one parse, since p_ is not reset.
class Parser {
  public:
    Parser(const std::string& t, const Vars& v) : t_(t), v_(v) {}
    Value parse() {
        Value r = ternary();
        space();
        // Without this check "2 3" would quietly give 2.
        if (p_ != t_.size()) fail("unexpected text");
        return r;
    }

  private:
    [[noreturn]] void fail(const std::string& why) const {
        throw std::runtime_error("expression '" + t_ + "': " + why);
    }
    void space() {
        while (p_ < t_.size() && std::isspace(static_cast<unsigned char>(t_[p_])))
            ++p_;
    }
    // Skips spaces even when nothing matches. p_ never passes the end, so compare cannot throw;
    // too short a rest simply does not match.
    bool eat(const char* s) {
        space();
        auto n = std::char_traits<char>::length(s);
        if (t_.compare(p_, n, s) == 0) {
            p_ += n;
            return true;
        }
        return false;
    }
    Value ternary() {
        space();
        if (p_ < t_.size() && t_[p_] == '\'') {
            auto end = t_.find('\'', p_ + 1);
            if (end == std::string::npos) fail("unclosed quote");
            Value v;
            v.isText = true;
            v.text = t_.substr(p_ + 1, end - p_ - 1);
            p_ = end + 1;
            return v;
        }
        double c = compare();
        if (eat("?")) {
            // Both branches are computed, as that is how their text is consumed, so an unknown
            // variable throws even in the branch not chosen.
            Value a = ternary();
            if (!eat(":")) fail("':' expected");
            Value b = ternary();
            return c != 0 ? a : b;
        }
        Value v;
        v.num = c;
        return v;
    }
    // Lets brackets and arguments hold a full ?: while refusing a text result.
    double number() {
        Value v = ternary();
        if (v.isText) fail("a number is needed here");
        return v.num;
    }
    double compare() {
        double a = sum();
        while (true) {
            // Longer operators are tried first, or "<" would match and leave "=" for sum to fail
            // on. Chains run left to right: 3 > 2 > 1 becomes 1 > 1, which is 0.
            if (eat("<="))
                a = a <= sum() ? 1 : 0;
            else if (eat(">="))
                a = a >= sum() ? 1 : 0;
            else if (eat("=="))
                a = a == sum() ? 1 : 0;
            else if (eat("!="))
                a = a != sum() ? 1 : 0;
            else if (eat("<"))
                a = a < sum() ? 1 : 0;
            else if (eat(">"))
                a = a > sum() ? 1 : 0;
            else
                return a;
        }
    }
    double sum() {
        double a = product();
        while (true) {
            if (eat("+"))
                a += product();
            else if (eat("-"))
                a -= product();
            else
                return a;
        }
    }
    // The remainder takes the sign of the left side: -7 % 3 is -1.
    double product() {
        double a = unary();
        while (true) {
            if (eat("*"))
                a *= unary();
            else if (eat("/"))
                a /= unary();
            else if (eat("%"))
                a = std::fmod(a, unary());
            else
                return a;
        }
    }
    // Signs bind tighter than * and may repeat: --3 is 3.
    double unary() {
        if (eat("-")) return -unary();
        if (eat("+")) return unary();
        return primary();
    }
    double primary() {
        space();
        if (eat("(")) {
            double r = number();
            if (!eat(")")) fail("')' expected");
            return r;
        }
        if (p_ < t_.size() && (std::isdigit(static_cast<unsigned char>(t_[p_])) || t_[p_] == '.')) {
            const char* b = t_.c_str() + p_;
            char* e = nullptr;
            double r = std::strtod(b, &e);
            p_ += static_cast<std::size_t>(e - b);
            return r;
        }
        std::string id;
        while (p_ < t_.size() &&
               (std::isalnum(static_cast<unsigned char>(t_[p_])) || t_[p_] == '_'))
            id += t_[p_++];
        if (id.empty()) fail("value expected");
        // A name before a bracket is a function, even with spaces between, so a variable may share
        // a function's name.
        if (eat("(")) {
            std::vector<double> args;
            if (!eat(")")) {
                do
                    args.push_back(number());
                while (eat(","));
                if (!eat(")")) fail("')' expected");
            }
            return call(id, args);
        }
        // Tested before the variables, so one called pi is never looked up.
        if (id == "pi") return std::numbers::pi;
        auto it = v_.find(id);
        if (it == v_.end()) fail("unknown variable " + id);
        return it->second;
    }
    double call(const std::string& f, const std::vector<double>& a) {
        // The comma operator runs this check before a[0] or a[1] is read.
        auto need = [&](std::size_t n) {
            if (a.size() != n) fail(f + " takes " + std::to_string(n) + " arguments");
        };
        if (f == "sin") return need(1), std::sin(a[0]);
        if (f == "cos") return need(1), std::cos(a[0]);
        if (f == "abs") return need(1), std::fabs(a[0]);
        if (f == "floor") return need(1), std::floor(a[0]);
        if (f == "sqrt") return need(1), std::sqrt(a[0]);
        if (f == "min") return need(2), std::fmin(a[0], a[1]);
        if (f == "max") return need(2), std::fmax(a[0], a[1]);
        if (f == "pow") return need(2), std::pow(a[0], a[1]);
        fail("unknown function " + f);
    }

    const std::string& t_;
    const Vars& v_;
    std::size_t p_ = 0;
};

} // namespace

double evalExpr(const std::string& text, const Vars& vars) {
    Value v = Parser(text, vars).parse();
    if (v.isText) throw std::runtime_error("expression '" + text + "' gives a text, not a number");
    return v.num;
}

std::string formatNumber(double v) {
    if (v == 0) v = 0; // no "-0"
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    std::string s = buf;
    // The point stops the stripping, so 100.000000 becomes 100 and 1.500000 becomes 1.5. A tiny
    // negative such as -0.0000001 is reduced to -0, which the last check turns into 0.
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

// Turns "r={2*3}px" into "r=6px". Braces do not nest: each { runs to the next }, and inserted text
// is not scanned again. A } outside braces is copied, while an empty {} throws.
std::string expandBraces(const std::string& s, const Vars& vars) {
    if (s.find('{') == std::string::npos) return s;
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        auto open = s.find('{', i);
        if (open == std::string::npos) {
            out += s.substr(i);
            break;
        }
        auto close = s.find('}', open);
        if (close == std::string::npos) throw std::runtime_error("unclosed '{' in " + s);
        out += s.substr(i, open - i);
        Value v = Parser(s.substr(open + 1, close - open - 1), vars).parse();
        out += v.isText ? v.text : formatNumber(v.num);
        i = close + 1;
    }
    return out;
}

} // namespace assetgen

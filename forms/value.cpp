/*
 * Converts loosely typed values between number and text, compares them, and finds named variables
 * in a table. Conversion, comparison and Int all rest on parseNumber and formatNumber, so a change
 * to what counts as a number, or to how one prints, also changes which values are equal.
 */
#include "forms/value.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace forms {

bool Value::parseNumber(std::string_view s, double& out) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    if (b == e) return false;
    std::string t(s.substr(b, e - b));
    char* end = nullptr;
    double d = std::strtod(t.c_str(), &end);
    // The whole trimmed text must be used up: "12cm" stops at the c and is refused.
    if (end != t.c_str() + t.size()) return false;
    // strtod also takes "inf", "nan" and hex: a game number is none of these.
    for (char c : t)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' ||
              c == 'e' || c == 'E'))
            return false;
    out = d;
    return true;
}

double Value::num() const {
    switch (kind_) {
    case Kind::Empty:
        return 0;
    case Kind::Number:
        return num_;
    case Kind::Text: {
        double d = 0;
        if (text_.empty()) return 0;
        if (!parseNumber(text_, d)) throw std::logic_error("type mismatch: \"" + text_ + "\"");
        return d;
    }
    }
    return 0;
}

long long Value::whole() const {
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3, where Int gives 2 and -3.
    return static_cast<long long>(std::llround(num()));
}

std::string formatNumber(double n) {
    if (n == 0) return "0";
    if (std::floor(n) == n && std::fabs(n) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(n));
        return buf;
    }
    char buf[40];
    // Fifteen significant digits drop binary noise, so 0.1 + 0.2 prints as 0.3.
    std::snprintf(buf, sizeof buf, "%.15g", n);
    return buf;
}

std::string Value::text() const {
    switch (kind_) {
    case Kind::Empty:
        return "";
    case Kind::Number:
        return formatNumber(num_);
    case Kind::Text:
        return text_;
    }
    return "";
}

static int sign(double d) {
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

int Value::compare(const Value& a, const Value& b) {
    using K = Kind;
    if (a.kind_ == K::Empty && b.kind_ == K::Empty) return 0;
    if (a.kind_ == K::Text && b.kind_ == K::Text) return sign(a.text_.compare(b.text_));
    // Empty against a text is "", against a number 0.
    if (a.kind_ == K::Empty)
        return b.kind_ == K::Text ? sign(std::string().compare(b.text_)) : sign(0 - b.num_);
    if (b.kind_ == K::Empty)
        return a.kind_ == K::Text ? sign(a.text_.compare(std::string())) : sign(a.num_ - 0);
    if (a.kind_ == K::Number && b.kind_ == K::Number) return sign(a.num_ - b.num_);
    // A number and a text.
    const Value& n = a.kind_ == K::Number ? a : b;
    const Value& t = a.kind_ == K::Number ? b : a;
    double d = 0;
    // Worked out number first: 10 against "9" gives 1, but 10 against "9cm" compares "10" with
    // "9cm" as texts and gives -1. The next line flips the sign when the text was a.
    int r = Value::parseNumber(t.text_, d) ? sign(n.num_ - d) : sign(n.text().compare(t.text_));
    return a.kind_ == K::Number ? r : -r;
}

Value Int(const Value& x) {
    return std::floor(x.num());
}

const VarTable::Entry* VarTable::find(const std::string& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

// The index must match the kind of entry: an array asked for without one, or a single variable
// asked for with one, gives nullptr. The pointer leads to the variable itself, so writing through
// it changes the game's state.
Value* VarTable::lookup(const std::string& name, const int* index) {
    auto it = entries_.find(name);
    if (it == entries_.end()) return nullptr;
    Entry& e = it->second;
    if (!index) return e.single;
    // With first 1 and count 5, indexes 1 to 5 pass and 0 and 6 do not.
    if (!e.slots || *index < e.first || *index >= e.first + e.count) return nullptr;
    return e.slots + (*index - e.first);
}

} // namespace forms

#pragma once
// The game's one value type: empty, a number or a text, with the loose
// comparison and joining rules the game relies on.
#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

class Value {
  public:
    enum class Kind { Empty, Number, Text };

    Value() = default;
    Value(int n) : kind_(Kind::Number), num_(n) {}
    Value(long n) : kind_(Kind::Number), num_(static_cast<double>(n)) {}
    Value(long long n) : kind_(Kind::Number), num_(static_cast<double>(n)) {}
    Value(double n) : kind_(Kind::Number), num_(n) {}
    Value(const char* s) : kind_(Kind::Text), text_(s) {}
    Value(std::string s) : kind_(Kind::Text), text_(std::move(s)) {}
    Value(std::string_view s) : kind_(Kind::Text), text_(s) {}

    Kind kind() const { return kind_; }
    bool isEmpty() const { return kind_ == Kind::Empty; }
    bool isNumber() const { return kind_ == Kind::Number; }
    bool isText() const { return kind_ == Kind::Text; }

    // Empty counts as 0; a text must hold a number (anything else is a
    // programming error and throws std::logic_error).
    double num() const;
    // num() as a whole number, for indexes and intervals.
    long long whole() const;
    // Empty is "", a number its decimal digits ("27", "1.5"), a text itself.
    std::string text() const;

    // Empty equals both 0 and ""; numbers compare as numbers, texts as texts
    // (byte by byte); a number and a text compare as numbers when the text
    // holds one, otherwise as texts.
    friend bool operator==(const Value& a, const Value& b) { return compare(a, b) == 0; }
    friend bool operator<(const Value& a, const Value& b) { return compare(a, b) < 0; }
    friend bool operator>(const Value& a, const Value& b) { return compare(a, b) > 0; }
    friend bool operator<=(const Value& a, const Value& b) { return compare(a, b) <= 0; }
    friend bool operator>=(const Value& a, const Value& b) { return compare(a, b) >= 0; }
    static int compare(const Value& a, const Value& b);

    // Arithmetic treats empty as 0 and always gives a number.
    friend Value operator+(const Value& a, const Value& b) { return a.num() + b.num(); }
    friend Value operator-(const Value& a, const Value& b) { return a.num() - b.num(); }
    friend Value operator*(const Value& a, const Value& b) { return a.num() * b.num(); }
    friend Value operator/(const Value& a, const Value& b) { return a.num() / b.num(); }
    Value operator-() const { return -num(); }
    // Joining: "27" & "cm" = "27cm"; empty joins as "".
    friend Value operator&(const Value& a, const Value& b) { return a.text() + b.text(); }

    // True when the text parses as a number (leading and trailing blanks allowed).
    static bool parseNumber(std::string_view s, double& out);

  private:
    Kind kind_ = Kind::Empty;
    double num_ = 0;
    std::string text_;
};

// Int(): the largest whole number not above x.
Value Int(const Value& x);
std::string formatNumber(double n);

// A named table of variables, so that tests and scripts can reach game state
// and form variables by their names.
class VarTable {
  public:
    VarTable() = default;
    virtual ~VarTable() = default;
    VarTable(const VarTable&) = delete;
    VarTable& operator=(const VarTable&) = delete;

    struct Entry {
        Value* single = nullptr;
        Value* slots = nullptr;
        int first = 0; // index of slots[0]
        int count = 0;
    };
    void add(std::string name, Value* v) { entries_[std::move(name)] = Entry{v, nullptr, 0, 0}; }
    void addArray(std::string name, Value* slots, int first, int count) {
        entries_[std::move(name)] = Entry{nullptr, slots, first, count};
    }
    const Entry* find(const std::string& name) const;
    // A variable, or one slot of an array; nullptr when there is no such name or slot.
    Value* lookup(const std::string& name, const int* index = nullptr);
    const std::map<std::string, Entry>& entries() const { return entries_; }

  private:
    std::map<std::string, Entry> entries_;
};

// A variable that registers itself by name in its table.
class Var : public Value {
  public:
    Var(VarTable* table, const char* name) { table->add(name, this); }
    Var(const Var&) = delete;
    Var& operator=(const Var& v) {
        Value::operator=(v);
        return *this;
    }
    Var& operator=(const Value& v) {
        Value::operator=(v);
        return *this;
    }
};

// An array of variables with fixed bounds (First to First + N - 1), every slot
// starting empty; read and written as A(i).
template <int N, int First = 0> class VarArray {
  public:
    VarArray(VarTable* table, const char* name) { table->addArray(name, slots_.data(), First, N); }
    VarArray(const VarArray&) = delete;
    VarArray& operator=(const VarArray&) = delete;
    Value& operator()(const Value& i) { return slots_.at(index(i)); }
    const Value& operator()(const Value& i) const { return slots_.at(index(i)); }
    static constexpr int first = First;
    static constexpr int last = First + N - 1;

  private:
    static std::size_t index(const Value& i) { return static_cast<std::size_t>(i.whole() - First); }
    std::array<Value, N> slots_{};
};

} // namespace forms

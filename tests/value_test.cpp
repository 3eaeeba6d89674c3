/*
 * Table-driven checks of how a Value compares, calculates, joins and rounds, and of how a VarTable
 * finds its variables by name. An empty Value adapts to its partner: it equals both 0 and the
 * empty text, adds as zero and joins as nothing. The tests share no state, so they can run in any
 * order.
 */
#include <gtest/gtest.h>

#include "forms/value.h"

using forms::Value;

TEST(ValueRules, ComparisonsFollowTheEmptyNumberTextRules) {
    struct Case {
        Value a, b;
        int expected; // sign of compare(a, b)
    } cases[] = {
        {Value(), Value(), 0},
        {Value(), Value(0), 0},
        {Value(), Value(""), 0},
        {Value(), Value(1), -1},
        {Value(), Value("a"), -1},
        {Value(3), Value(3.0), 0},
        {Value(2), Value(10), -1},
        {Value("2"), Value("10"), 1}, // place codes and names compare
                                      // as texts
        {Value("1"), Value("1"), 0},
        {Value("1"), Value(1), 0}, // a text holding a number meets a
                                   // number as a number
        {Value(5), Value("10"), -1},
        {Value(1), Value("ｱｲﾅﾒ"), -1}, // otherwise as texts: "1"
                                       // before the katakana
        {Value(""), Value(0), -1},     // the empty text is a text, not an empty value
    };
    // Only the sign of compare is fixed, and == must agree with it. Equality is not transitive
    // here: Value() equals both "" and 0, yet "" sorts before 0.
    for (const auto& c : cases) {
        int r = Value::compare(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.expected) << c.a.text() << " vs " << c.b.text();
        EXPECT_EQ(c.a == c.b, c.expected == 0);
    }
}

TEST(ValueRules, ArithmeticCountsEmptyAsZero) {
    Value score;
    score = score + 1;
    EXPECT_TRUE(score.isNumber());
    EXPECT_EQ(score, 1);
    EXPECT_EQ(Value() * 7, 0);
    EXPECT_EQ(Value("3") + 4, 7);
    EXPECT_EQ(Value(10) / 4, 2.5);
    // The throw may come from the addition or from num(); either passes.
    EXPECT_THROW((void)(Value("ｻﾒ") + 1).num(), std::logic_error);
}

// Default stream formatting, with six significant digits, would turn 1234567 into 1.23457e+06.
TEST(ValueRules, JoiningGivesDecimalDigits) {
    struct Case {
        Value a, b;
        const char* joined;
    } cases[] = {
        {Value(27), Value("cm"), "27cm"}, {Value(27.0), Value("cm"), "27cm"},
        {Value(), Value("cm"), "cm"},     {Value(1.5), Value(""), "1.5"},
        {Value(-3), Value(), "-3"},       {Value(1234567), Value(""), "1234567"},
        {Value("A"), Value(0), "A0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ((c.a & c.b).text(), c.joined);
}

// Negative inputs tell floor from truncation: -2.2 gives -3, not -2.
TEST(ValueRules, IntIsFloor) {
    struct Case {
        double x, floor;
    } cases[] = {{2.7, 2}, {-2.2, -3}, {5, 5}, {-0.5, -1}, {0.999, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(forms::Int(c.x).num(), c.floor) << c.x;
    EXPECT_EQ(forms::Int(Value()), 0);
}

TEST(ValueRules, ArraysStartEmptyAndTablesFindByName) {
    struct T : forms::VarTable {
        forms::Var Score{this, "Score"};
        forms::VarArray<5> Names{this, "Names"};
        // The second argument is the lowest index, so Rank runs from 1 to 5 while Names runs from
        // 0 to 4.
        forms::VarArray<5, 1> Rank{this, "Rank"};
    } t;
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(t.Names(i).isEmpty());
    t.Rank(5) = "ｻﾒ";
    int five = 5, zero = 0;
    EXPECT_EQ(t.lookup("Rank", &five)->text(), "ｻﾒ");
    // An index outside the array yields a null pointer, as an unknown name does.
    EXPECT_EQ(t.lookup("Rank", &zero), nullptr);
    t.Score = 3;
    EXPECT_EQ(t.lookup("Score")->text(), "3");
    EXPECT_EQ(t.lookup("Nothing"), nullptr);
}

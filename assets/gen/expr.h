#pragma once
// Arithmetic in braces inside attribute values: "translate({-40*t},0)". Lets
// one picture source give several frames or variants (t, pressed, raise, ...).
#include <map>
#include <string>

namespace assetgen {

using Vars = std::map<std::string, double>;

// Evaluates one expression: numbers, variables, + - * / %, comparisons,
// ?: (whose branches may be quoted texts such as '#ff0000'), parentheses,
// pi and sin cos abs floor sqrt min max pow.
double evalExpr(const std::string& text, const Vars& vars);

// Replaces every {expression} in s by its value.
std::string expandBraces(const std::string& s, const Vars& vars);

// Shortest text that reads back as the same double.
std::string formatNumber(double v);

} // namespace assetgen

#pragma once
// Where a paragraph may break into lines, by the rules Japanese text is set
// by: no line begins with closing punctuation, a small kana or a prolonged
// sound mark, none ends with an opening bracket, and a Latin word stays whole.
// Pure: the caller measures, so this is linear in the text and needs no font.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

// A paragraph as code points; invalid UTF-8 and NUL become U+FFFD, so no
// byte of the text can end a measured string early.
std::u32string decodeUtf8(std::string_view utf8);
std::string encodeUtf8(std::u32string_view text);
// The same text with NUL and every invalid sequence shown as U+FFFD.
std::string sanitizeUtf8(std::string_view utf8);

bool noLineStart(char32_t c);
bool noLineEnd(char32_t c);

// Where the first line of a paragraph ends: text[0, end) is the line (its
// trailing blanks dropped), and the next begins at `next`.
struct LineEnd {
    std::size_t end = 0, next = 0;
};
LineEnd firstLine(std::u32string_view text, int width, const std::function<int(char32_t)>& advance);

// Splits a paragraph (no line breaks in it) into lines no wider than
// `width`, where `advance` gives each character's width. A line breaks at
// the last place the rules allow; a Latin word longer than a line breaks
// where the width runs out; a run that no rule lets break stays whole.
std::vector<std::u32string> breakLines(std::u32string_view text, int width,
                                       const std::function<int(char32_t)>& advance);

} // namespace desktop

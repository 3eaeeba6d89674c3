#pragma once
// Code page 932 (Shift-JIS as the player file holds it), on the C library's
// converter. The game keeps its texts in UTF-8.
#include <optional>
#include <string>
#include <string_view>

namespace horomoa::cp932 {

// One character (one UTF-8 sequence) as its code page bytes; nothing when the
// code page lacks it or the sequence is damaged.
std::optional<std::string> encodeChar(std::string_view ch);

// A text as code page bytes; a character the code page lacks becomes "?".
// With a limit, the text stops before the first character that would take it
// past that many bytes, so a character is never cut in half.
std::string encode(std::string_view utf8, std::size_t limit = std::string::npos);

// Code page bytes as UTF-8; a byte that does not begin a character becomes
// U+FFFD, so a decode never fails.
std::string decode(std::string_view bytes);

} // namespace horomoa::cp932

#include "desktop/line_break.h"

#include <algorithm>

namespace desktop {

namespace {

constexpr char32_t replacement = 0xFFFD;

bool contains(std::u32string_view set, char32_t c) {
    return set.find(c) != std::u32string_view::npos;
}

// Closing brackets, stops and commas, middle dots, prolonged sound marks,
// iteration marks, small kana (full and half width), and full-width ! ?.
constexpr std::u32string_view closers =
    U")]}>）］｝〕〉》」』】〙〗〟’”｣"
    U"。、．，・：；｡､･!?！？‼⁇⁈⁉"
    U"ーｰ～゛゜ﾞﾟヽヾゝゞ々〻"
    U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ"
    U"ｧｨｩｪｫｬｭｮｯ";
constexpr std::u32string_view openers = U"([{<（［｛〔〈《「『【〘〖〝‘“｢";

bool blank(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// Letters, digits and the marks inside a Latin word or number.
bool latin(char32_t c) {
    if (c < 0x80) return c > U' ' && c != 0x7F;
    return (c >= 0xC0 && c <= 0x24F) || (c >= 0xFF10 && c <= 0xFF19) ||
           (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A);
}

// Whether a new line may begin at text[i] (0 < i < size): by every rule
// (`strict`), or by the rules for punctuation and brackets alone, which a
// Latin word too long for a line gives way to.
bool breakBefore(std::u32string_view text, std::size_t i, bool strict) {
    char32_t a = text[i - 1], b = text[i];
    if (blank(a) || blank(b)) return !blank(b);
    if (noLineStart(b) || noLineEnd(a)) return false;
    return !strict || !(latin(a) && latin(b));
}

} // namespace

bool noLineStart(char32_t c) {
    return contains(closers, c);
}

bool noLineEnd(char32_t c) {
    return contains(openers, c);
}

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out += b == 0 ? replacement : char32_t{b};
            ++i;
            continue;
        }
        std::size_t n = b >= 0xC2 && b <= 0xDF   ? 1
                        : b >= 0xE0 && b <= 0xEF ? 2
                        : b >= 0xF0 && b <= 0xF4 ? 3
                                                 : 0;
        char32_t c = b & (0x3F >> n);
        std::size_t k = 1;
        for (; n > 0 && k <= n && i + k < s.size(); ++k) {
            auto cb = static_cast<unsigned char>(s[i + k]);
            if ((cb & 0xC0) != 0x80) break;
            c = (c << 6) | (cb & 0x3F);
        }
        // Cut short, overlong, a surrogate or past Unicode: one byte of damage.
        bool ok = n > 0 && k == n + 1 && !(n == 2 && c < 0x800) &&
                  !(n == 3 && (c < 0x10000 || c > 0x10FFFF)) && !(c >= 0xD800 && c <= 0xDFFF);
        out += ok ? c : replacement;
        i += ok ? n + 1 : 1;
    }
    return out;
}

std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string sanitizeUtf8(std::string_view utf8) {
    return encodeUtf8(decodeUtf8(utf8));
}

LineEnd firstLine(std::u32string_view text, int width,
                  const std::function<int(char32_t)>& advance) {
    auto trimmed = [&](std::size_t to) {
        while (to > 0 && blank(text[to - 1]))
            --to;
        return to;
    };
    std::size_t strict = 0, loose = 0;
    long long used = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i > 0 && breakBefore(text, i, true)) strict = i;
        if (i > 0 && breakBefore(text, i, false)) loose = i;
        used += std::max(0, advance(text[i]));
        // A blank may hang past the edge; a first character always stays.
        if (used <= width || i == 0 || blank(text[i])) continue;
        // Back to the last place a line may break; where there is none yet,
        // the line runs on to the next (rather than break a rule).
        std::size_t at = strict > 0 ? strict : loose;
        if (at == 0) continue;
        std::size_t next = at;
        while (next < text.size() && blank(text[next]))
            ++next;
        return {trimmed(at), next};
    }
    return {trimmed(text.size()), text.size()};
}

std::vector<std::u32string> breakLines(std::u32string_view text, int width,
                                       const std::function<int(char32_t)>& advance) {
    std::vector<std::u32string> out;
    do {
        LineEnd e = firstLine(text, width, advance);
        out.emplace_back(text.substr(0, e.end));
        text.remove_prefix(e.next);
    } while (!text.empty());
    return out;
}

} // namespace desktop

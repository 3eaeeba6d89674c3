#include "desktop/line_break.h"

#include <algorithm>
#include <array>

namespace desktop {

namespace {

constexpr char32_t replacement = 0xFFFD;

// Whether c is in a set; the sets are sorted once, then searched by halves.
template <std::size_t N> struct CharSet {
    std::array<char32_t, N> chars{};
    constexpr explicit CharSet(std::u32string_view s) {
        for (std::size_t i = 0; i < N; ++i)
            chars[i] = s[i];
        std::sort(chars.begin(), chars.end());
    }
    bool has(char32_t c) const { return std::binary_search(chars.begin(), chars.end(), c); }
};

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

// Whether a new line may begin at text[i] (0 < i < size): by the rules for
// blanks, punctuation and brackets (`loose`), and by these and the rule that
// keeps a Latin word whole (`strict`), which a word too long for a line
// gives way to.
struct Breaks {
    bool loose = false, strict = false;
};

Breaks breakBefore(std::u32string_view text, std::size_t i) {
    char32_t a = text[i - 1], b = text[i];
    if (blank(a) || blank(b)) return {!blank(b), !blank(b)};
    if (noLineStart(b) || noLineEnd(a)) return {};
    return {true, !(latin(a) && latin(b))};
}

} // namespace

bool noLineStart(char32_t c) {
    static const CharSet<closers.size()> set{closers};
    return set.has(c);
}

bool noLineEnd(char32_t c) {
    static const CharSet<openers.size()> set{openers};
    return set.has(c);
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
    std::string out(text.size() * 4, '\0');
    char* o = out.data();
    auto put = [&](char32_t v) { *o++ = static_cast<char>(v); };
    for (char32_t c : text) {
        if (c < 0x80) {
            put(c);
        } else if (c < 0x800) {
            put(0xC0 | (c >> 6));
            put(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            put(0xE0 | (c >> 12));
            put(0x80 | ((c >> 6) & 0x3F));
            put(0x80 | (c & 0x3F));
        } else {
            put(0xF0 | (c >> 18));
            put(0x80 | ((c >> 12) & 0x3F));
            put(0x80 | ((c >> 6) & 0x3F));
            put(0x80 | (c & 0x3F));
        }
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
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
        if (i > 0) {
            Breaks b = breakBefore(text, i);
            if (b.strict) strict = i;
            if (b.loose) loose = i;
        }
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

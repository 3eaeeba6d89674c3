#include "records/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

#include "forms/control.h"

namespace horomoa::cp932 {

namespace {

constexpr const char* Replacement = "\xEF\xBF\xBD"; // U+FFFD

// One conversion direction, opened for one call: the converter keeps no
// state between texts.
class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("the C library has no code page 932 converter");
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts from the front of `in` as far as it goes; appends the result to
    // `out` and returns 0, or the error that stopped it (`in` then starts at
    // the byte it could not take).
    int convert(std::string_view& in, std::string& out) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buf[256];
        while (!in.empty()) {
            char* src = const_cast<char*>(in.data());
            std::size_t srcLeft = in.size();
            char* dst = buf;
            std::size_t dstLeft = sizeof buf;
            std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            int err = r == static_cast<std::size_t>(-1) ? errno : 0;
            out.append(buf, dst);
            in.remove_prefix(in.size() - srcLeft);
            if (err == E2BIG) continue;
            if (err != 0) return err;
        }
        return 0;
    }

  private:
    iconv_t cd_;
};

} // namespace

std::optional<std::string> encodeChar(std::string_view ch) {
    if (forms::splitUtf8(ch).size() != 1) return std::nullopt;
    Converter to("CP932", "UTF-8");
    std::string out;
    if (to.convert(ch, out) != 0 || out.empty()) return std::nullopt;
    return out;
}

std::string encode(std::string_view utf8, std::size_t limit) {
    Converter to("CP932", "UTF-8");
    std::string out;
    for (const std::string& ch : forms::splitUtf8(utf8)) {
        std::string piece;
        std::string_view in = ch;
        if (to.convert(in, piece) != 0) piece = "?";
        if (piece.size() > limit - out.size()) break;
        out += piece;
    }
    return out;
}

std::string decode(std::string_view bytes) {
    Converter from("UTF-8", "CP932");
    std::string out;
    while (from.convert(bytes, out) != 0) {
        bytes.remove_prefix(1);
        out += Replacement;
    }
    return out;
}

} // namespace horomoa::cp932

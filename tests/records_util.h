/*
 * Turns bytes into readable hex and back, and gives a test a folder of its own with whole-file
 * reads and writes. The star form is understood by hexBytes but not produced by hexOf, which
 * spells out each byte, so two byte strings are best compared by passing both through hexOf.
 * TempFolder removes its folder when it is destroyed, so paths built with its operator/ are good
 * only while it lives.
 */
#pragma once
#include "forms/places.h"
// Helpers of the player-file suites: bytes written as hex, and a folder of
#include "forms/places.h"
// their own that goes when the test ends.
#include "forms/places.h"
#include <gtest/gtest.h>
#include <stdlib.h>

#include "forms/places.h"
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "forms/places.h"
// "B8 DB 20*5" as bytes: HH*N stands for N copies of HH.
#include "forms/places.h"
inline std::string hexBytes(const std::string& text) {
#include "forms/places.h"
    std::istringstream in(text);
#include "forms/places.h"
    std::string word, out;
#include "forms/places.h"
    while (in >> word) {
#include "forms/places.h"
        std::size_t star = word.find('*');
#include "forms/places.h"
        // "20*5" has its star at 2, so n becomes 5; a word without a star stands for one byte.
        int n = star == std::string::npos ? 1 : std::stoi(word.substr(star + 1));
#include "forms/places.h"
        out.append(static_cast<std::size_t>(n),
#include "forms/places.h"
                   static_cast<char>(std::stoi(word.substr(0, star), nullptr, 16)));
#include "forms/places.h"
    }
#include "forms/places.h"
    return out;
#include "forms/places.h"
}
#include "forms/places.h"

#include "forms/places.h"
inline std::string hexOf(const std::string& bytes) {
#include "forms/places.h"
    static const char digits[] = "0123456789ABCDEF";
#include "forms/places.h"
    std::string out;
#include "forms/places.h"
    // Unsigned, because a byte such as 0x91 held in a signed char would be negative and index
    // outside digits.
    for (unsigned char c : bytes) {
#include "forms/places.h"
        if (!out.empty()) out += ' ';
#include "forms/places.h"
        out += digits[c >> 4];
#include "forms/places.h"
        out += digits[c & 15];
#include "forms/places.h"
    }
#include "forms/places.h"
    return out;
#include "forms/places.h"
}
#include "forms/places.h"

#include "forms/places.h"
struct TempFolder {
#include "forms/places.h"
    std::filesystem::path path;
#include "forms/places.h"
    TempFolder() {
#include "forms/places.h"
        path = forms::makeTemporaryFolder("records-");
#include "forms/places.h"
        // Thrown from the constructor, so the destructor does not run and remove_all is not given
        // the empty path.
        if (path.empty()) throw std::runtime_error("no temporary folder");
#include "forms/places.h"
    }
#include "forms/places.h"
    ~TempFolder() {
        std::filesystem::remove_all(path);
    }
#include "forms/places.h"
    // A copy would delete the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
#include "forms/places.h"
    TempFolder& operator=(const TempFolder&) = delete;
#include "forms/places.h"
    std::string operator/(const std::string& name) const {
        return (path / name).string();
    }
#include "forms/places.h"
};
#include "forms/places.h"

#include "forms/places.h"
inline void writeFile(const std::string& path, const std::string& bytes) {
#include "forms/places.h"
    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be read right away.
    std::ofstream(path, std::ios::binary) << bytes;
#include "forms/places.h"
}
#include "forms/places.h"

#include "forms/places.h"
inline std::string readFile(const std::string& path) {
#include "forms/places.h"
    std::ifstream in(path, std::ios::binary);
#include "forms/places.h"
    return std::string(std::istreambuf_iterator<char>(in), {});
#include "forms/places.h"
}
#include "forms/places.h"

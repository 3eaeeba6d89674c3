#pragma once
// Helpers of the player-file suites: bytes written as hex, and a folder of
// their own that goes when the test ends.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

// "B8 DB 20*5" as bytes: HH*N stands for N copies of HH.
inline std::string hexBytes(const std::string& text) {
    std::istringstream in(text);
    std::string word, out;
    while (in >> word) {
        std::size_t star = word.find('*');
        int n = star == std::string::npos ? 1 : std::stoi(word.substr(star + 1));
        out.append(static_cast<std::size_t>(n),
                   static_cast<char>(std::stoi(word.substr(0, star), nullptr, 16)));
    }
    return out;
}

inline std::string hexOf(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "records-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        path = std::filesystem::canonical(pattern);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

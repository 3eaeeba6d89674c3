#pragma once
// Run-time files (pictures, sounds, music, help) sit in the program folder,
// where a player may replace any of them and disks fail. Every loader of both
// hosts reads them through readRunFile, which never blocks, never follows a
// file into a device or a pipe, and never reads more than a kind's cap.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace forms {

// A file could not be read or understood. The only errors the game traps.
struct FileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class FileKind { Picture, Sound, Music, Help };

// The largest file of a kind worth reading; our own are a small fraction of it.
std::int64_t sizeCap(FileKind kind);

// The whole of a regular file of at most the kind's cap. Anything else (a
// missing file, a folder, a pipe, a device, a file too large, a read error)
// throws FileError naming the file.
std::vector<std::uint8_t> readRunFile(const std::string& path, FileKind kind);

} // namespace forms

#include "forms/run_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace forms {

namespace {

constexpr std::int64_t MB = 1024 * 1024;

[[noreturn]] void damaged(const std::string& path, const std::string& why) {
    throw FileError(path + ": " + why);
}

struct Fd {
    int fd;
    ~Fd() { ::close(fd); }
};

} // namespace

std::int64_t sizeCap(FileKind kind) {
    switch (kind) {
    case FileKind::Picture:
    case FileKind::Sound:
        return 16 * MB;
    case FileKind::Music:
    case FileKind::Help:
        return 2 * MB;
    }
    return 0;
}

std::vector<std::uint8_t> readRunFile(const std::string& path, FileKind kind) {
    const std::int64_t cap = sizeCap(kind);
    // Non-blocking, so that a pipe or a device in the file's place cannot hold
    // the open; whatever it is, fstat below tells before a byte is read.
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) damaged(path, std::strerror(errno));
    const Fd guard{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) damaged(path, std::strerror(errno));
    if (!S_ISREG(st.st_mode)) damaged(path, "not a regular file");
    if (st.st_size > cap) damaged(path, "file too large");

    // One byte more than fstat promised, to see the end in the first pass; a
    // file that grows meanwhile is read on up to one byte past the cap.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (static_cast<std::int64_t>(got) > cap) damaged(path, "file too large");
            bytes.resize(static_cast<std::size_t>(
                std::min<std::int64_t>(cap + 1, static_cast<std::int64_t>(got) * 2 + 4096)));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            damaged(path, std::strerror(errno));
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

} // namespace forms

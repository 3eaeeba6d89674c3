/*
 * Loads a player record from a regular file and saves one by building a complete replacement
 * beside the old file and renaming it into place. A save resolves links first, so the replacement
 * lands in the real file's folder, then writes the fields, the old tail and any padding, and
 * flushes before the rename. Every system call goes through FileOps, and SaveFiles cleans up at
 * whichever step a save returns early.
 */
#include "records/player_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace horomoa {

// The leading :: in these wrappers picks the system call; without it the name would resolve to the
// member itself.
int FileOps::open(const std::string& path, int flags, mode_t mode) {
    return ::open(path.c_str(), flags, mode);
}
ssize_t FileOps::read(int fd, void* buf, std::size_t n) {
    return ::read(fd, buf, n);
}
ssize_t FileOps::write(int fd, const void* buf, std::size_t n) {
    return ::write(fd, buf, n);
}
int FileOps::fstat(int fd, struct stat& st) {
    return ::fstat(fd, &st);
}
int FileOps::fchmod(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}
int FileOps::fsync(int fd) {
    return ::fsync(fd);
}
int FileOps::close(int fd) {
    return ::close(fd);
}
int FileOps::rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str());
}
int FileOps::unlink(const std::string& path) {
    return ::unlink(path.c_str());
}
int FileOps::lstat(const std::string& path, struct stat& st) {
    return ::lstat(path.c_str(), &st);
}
ssize_t FileOps::readlink(const std::string& path, std::string& target) {
    char buf[PATH_MAX];
    ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
    // readlink adds no terminating zero, so the length has to come from n. On failure the target
    // keeps its old value.
    if (n >= 0) target.assign(buf, static_cast<std::size_t>(n));
    return n;
}

namespace {

// "/p/a.KX3" gives "/p", "/a.KX3" gives "/" and a bare "a.KX3" gives ".", so the result can always
// be opened as a folder.
std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string joined(const std::string& folder, const std::string& name) {
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

std::string nameOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads up to n bytes, as many as the file has; -1 on an error.
ssize_t readFully(FileOps& ops, int fd, unsigned char* buf, std::size_t n) {
    std::size_t got = 0;
    while (got < n) {
        ssize_t r = ops.read(fd, buf + got, n - got);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return -1;
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    return static_cast<ssize_t>(got);
}

// A write may take only part of the buffer, so the loop goes on from where it stopped. A result of
// 0 counts as failure, or the loop might never end.
bool writeFully(FileOps& ops, int fd, const unsigned char* buf, std::size_t n) {
    while (n > 0) {
        ssize_t w = ops.write(fd, buf, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        buf += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// Opens a file for reading without ever waiting (a FIFO or a device would
// block a plain open) and makes sure it is a regular file.
int openRegular(FileOps& ops, const std::string& path, struct stat& st) {
    int fd = ops.open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0);
    if (fd < 0) return -1;
    if (ops.fstat(fd, st) != 0 || !S_ISREG(st.st_mode)) {
        ops.close(fd);
        return -1;
    }
    return fd;
}

// Closes what a save opened and removes its hidden file, when the save gives up.
struct SaveFiles {
    FileOps& ops;
    // -1 and an empty tempPath mean there is nothing to clean up; a save resets them as it hands
    // each item on.
    int old = -1, temp = -1;
    std::string tempPath;
    ~SaveFiles() {
        if (old >= 0) ops.close(old);
        if (temp >= 0) ops.close(temp);
        if (!tempPath.empty()) ops.unlink(tempPath);
    }
};

} // namespace

std::string FollowLinks(FileOps& ops, const std::string& start) {
    std::string path = start;
    // The limit ends a loop such as a link to b and b back to a.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        // A missing name is a valid answer: a save through a link to a file not yet there creates
        // that file.
        if (ops.lstat(path, st) != 0) return errno == ENOENT ? path : "";
        if (!S_ISLNK(st.st_mode)) return path;
        std::string target;
        if (ops.readlink(path, target) < 0) return "";
        // A relative target counts from the link's own folder: "/p/a.KX3" pointing to "b.KX3"
        // leads to "/p/b.KX3".
        path = target.starts_with('/') ? target : joined(folderOf(path), target);
    }
    return "";
}

bool ReadPlayerFile(FileOps& ops, const std::string& path, PlayerRecord& record) {
    struct stat st {};
    int fd = openRegular(ops, path, st);
    if (fd < 0) return false;
    // Read into a local first, so that a short or failed read leaves the caller's record alone.
    PlayerRecord read;
    ssize_t n = readFully(ops, fd, read.bytes.data(), read.bytes.size());
    ops.close(fd);
    if (n < static_cast<ssize_t>(PlayerRecord::FieldsLength)) return false;
    record = read;
    return true;
}

bool SavePlayerFile(FileOps& ops, const std::string& path, const PlayerRecord& record) {
    const std::string target = FollowLinks(ops, path);
    if (target.empty()) return false;
    const std::string folder = folderOf(target);
    SaveFiles files{ops};

    mode_t mode = 0666; // a new file: the umask takes its share at the open
    struct stat st {};
    files.old = openRegular(ops, target, st);
    if (files.old < 0) {
        struct stat any {};
        // openRegular also fails for a folder or an unreadable file; only a name that does not
        // exist may go on as a new file.
        if (ops.lstat(target, any) == 0 || errno != ENOENT) return false;
    } else {
        mode = st.st_mode & 07777;
    }

    for (int n = 0; files.temp < 0; ++n) {
        std::string candidate =
            joined(folder, "." + nameOf(target) + "." + std::to_string(::getpid()) + "-" +
                               std::to_string(n));
        // O_EXCL refuses a name already in use, so no existing file is overwritten; the loop then
        // tries the next number, up to 99.
        files.temp = ops.open(candidate, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (files.temp >= 0)
            files.tempPath = candidate;
        else if (errno != EEXIST || n == 99)
            return false;
    }
    // The umask may have removed bits at the open, so the old file's mode is set again explicitly.
    if (files.old >= 0 && ops.fchmod(files.temp, mode) != 0) return false;

    // The fields, then what the old file has from byte 268 on, then zeros up
    // to a whole record.
    if (!writeFully(ops, files.temp, record.bytes.data(), PlayerRecord::FieldsLength)) return false;
    std::size_t size = 0;
    if (files.old >= 0) {
        unsigned char buf[65536];
        for (;;) {
            ssize_t n = readFully(ops, files.old, buf, sizeof buf);
            if (n < 0) return false;
            if (n == 0) break;
            auto got = static_cast<std::size_t>(n);
            // Drops the part of the old file that the new fields replace. With 268 bytes of
            // fields, a first block of 1000 skips 268 and later blocks skip none; an old file of
            // 100 bytes is skipped whole.
            std::size_t skip = std::min(got, PlayerRecord::FieldsLength -
                                                 std::min(size, PlayerRecord::FieldsLength));
            if (!writeFully(ops, files.temp, buf + skip, got - skip)) return false;
            size += got;
        }
    }
    // The fields are written even when the old file was shorter, so the padding is counted from
    // their end at the earliest.
    size = std::max(size, PlayerRecord::FieldsLength);
    if (size < PlayerRecord::Length) {
        unsigned char zeros[PlayerRecord::Length] = {};
        if (!writeFully(ops, files.temp, zeros, PlayerRecord::Length - size)) return false;
    }

    // Flushed before the rename, so that after a crash the target's name does not lead to content
    // that never reached the disk.
    if (ops.fsync(files.temp) != 0) return false;
    int temp = files.temp;
    // Given up before the close, so the destructor cannot close the same descriptor twice if close
    // reports an error.
    files.temp = -1;
    if (ops.close(temp) != 0) return false;
    if (files.old >= 0) {
        int old = files.old;
        files.old = -1;
        if (ops.close(old) != 0) return false;
    }
    if (ops.rename(files.tempPath, target) != 0) return false;
    // The hidden name is gone after the rename, so the destructor has nothing left to unlink.
    files.tempPath.clear();

    // The rename lasts only once the folder is on the disk too.
    int dir = ops.open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dir < 0) return false;
    bool synced = ops.fsync(dir) == 0;
    // close stands first in the condition so that the folder is closed even when its flush failed.
    return ops.close(dir) == 0 && synced;
}

} // namespace horomoa

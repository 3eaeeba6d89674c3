#pragma once
// Reading and saving player files. A load opens read-only and takes only a
// regular file of at least the record's fields; a save never leaves a half
// written file: the new content goes to a hidden file beside the target,
// which then takes the target's place.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>

#include "records/player_record.h"

namespace horomoa {

// The file operations that loading and saving go through, so that a test can
// fail any one of them. Each does what the system call of its name does and
// reports the same way (-1 and errno).
class FileOps {
  public:
    virtual ~FileOps() = default;
    virtual int open(const std::string& path, int flags, mode_t mode);
    virtual ssize_t read(int fd, void* buf, std::size_t n);
    virtual ssize_t write(int fd, const void* buf, std::size_t n);
    virtual int fstat(int fd, struct stat& st);
    virtual int fchmod(int fd, mode_t mode);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const std::string& from, const std::string& to);
    virtual int unlink(const std::string& path);
    virtual int lstat(const std::string& path, struct stat& st);
    virtual ssize_t readlink(const std::string& path, std::string& target);
};

// The file a path names once its symbolic links are followed (the path
// itself when it is none, or names nothing yet); the empty text for a loop
// of links or a link that cannot be read.
std::string FollowLinks(FileOps& ops, const std::string& path);

// Reads the record from the front of the file: false for a missing file,
// anything but a regular file, or one shorter than the record's fields.
// Bytes beyond the file's end read as zeros; the record is untouched on failure.
bool ReadPlayerFile(FileOps& ops, const std::string& path, PlayerRecord& record);

// Saves the record's fields over the file, keeping whatever the file holds
// from byte 268 on (a new or shorter file is filled up with zeros to a whole
// record). The file keeps its mode, a new one gets 0666 less the umask, and a
// symbolic link stays a link with its file saved. False on any failure: the
// old file is then untouched, unless only the last step failed, flushing the
// folder, when the new file is already in place.
bool SavePlayerFile(FileOps& ops, const std::string& path, const PlayerRecord& record);

} // namespace horomoa

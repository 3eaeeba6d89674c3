// Opening, reading and saving player files: what a load takes, and a save
// that leaves the old file or the new one, never a half of either.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "records/player_file.h"
#include "records_util.h"

using horomoa::FileOps;
using horomoa::PlayerRecord;
namespace fs = std::filesystem;

namespace {

// Runs the player file load and save against real files in temporary folders and checks the
// results, file modes, links and leftover directory entries. Both calls take a FileOps object, and
// Faulty stands in for it to make one chosen system call fail or to end the process at it. The
// fault tests first record the calls of an undisturbed save, then repeat the save on a new
// SaveScene for each position in that list. What the file then holds is compared with two whole
// contents, the old one and the new one.
PlayerRecord recordOf(char fill) {
    PlayerRecord r;
    r.bytes.fill(static_cast<unsigned char>(fill));
    return r;
}

std::string fieldsOf(const PlayerRecord& r) {
    return std::string(reinterpret_cast<const char*>(r.bytes.data()), PlayerRecord::FieldsLength);
}

// The folder's entries, dot files included.
std::set<std::string> entries(const TempFolder& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir.path))
        out.insert(e.path().filename().string());
    return out;
}

// Follows links, so for a link this gives the mode of its target. The mask 07777 drops the file
// type bits and keeps the permission, setuid, setgid and sticky bits. If stat fails, the zeroed
// struct makes the result 0 besides the recorded failure.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
}

TEST(RecordsFile, ALoadTakesARegularFileOfAtLeastTheFields) {
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
        bool loads;
    };
    // The bytes run from 1 to 250 and start over, so no byte is zero. The zeros that a load fills
    // in can then be told apart from bytes that came from the file.
    auto ofSize = [](std::size_t n) {
        return [n](const std::string& path) {
            std::string bytes;
            for (std::size_t i = 0; i < n; ++i)
                bytes += static_cast<char>(1 + i % 250);
            writeFile(path, bytes);
        };
    };
    const Case cases[] = {
        {"missing", [](const std::string&) {}, false},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, false},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, false},
        {"a link to a device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         false},
        {"0 bytes", ofSize(0), false},
        {"267 bytes", ofSize(267), false},
        {"268 bytes", ofSize(268), true},
        {"300 bytes", ofSize(300), true},
        {"366 bytes", ofSize(366), true},
        {"377 bytes", ofSize(377), true},
        {"a link to a record",
         [&](const std::string& p) {
             ofSize(366)(p + ".real");
             // The target is a bare file name, which the system resolves from the folder that
             // holds the link.
             fs::create_symlink(fs::path(p).filename().string() + ".real", p);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        std::string path = dir / "TARO.KX3";
        c.make(path);
        // Taken after the case is set up, because a case may leave no entry, one or two.
        std::set<std::string> before = entries(dir);
        FileOps ops;
        // The fill 0x55 shows up two faults: a refused load that wrote to the record, and a short
        // file whose missing tail was not cleared.
        PlayerRecord r = recordOf('\x55');
        bool loaded = horomoa::ReadPlayerFile(ops, path, r);
        EXPECT_EQ(loaded, c.loads);
        EXPECT_EQ(entries(dir), before) << "a load never creates a file";
        if (!loaded) {
            EXPECT_EQ(r.bytes, recordOf('\x55').bytes) << "the record is untouched";
            continue;
        }
        // At most a record is read; what the file lacks reads as zeros.
        std::string file = readFile(path);
        // A 377 byte file is cut to its first 366 bytes, while a 268 byte file gets 98 zeros after
        // its fields.
        std::string want = file.substr(0, PlayerRecord::Length);
        want.resize(PlayerRecord::Length, '\0');
        EXPECT_EQ(std::string(r.bytes.begin(), r.bytes.end()), want);
    }
}

TEST(RecordsFile, ASaveKeepsWhatTheFileHoldsFromByte268On) {
    struct Case {
        std::size_t oldSize; // 0: no old file
        // Tells an empty file from no file at all, since both have an oldSize of 0.
        bool exists;
    };
    for (Case c : {Case{0, false}, Case{0, true}, Case{100, true}, Case{267, true}, Case{268, true},
                   Case{300, true}, Case{366, true}, Case{400, true}}) {
        SCOPED_TRACE(std::to_string(c.oldSize) + (c.exists ? "" : " (new)"));
        TempFolder dir;
        std::string path = dir / "TARO.KX3", old;
        // Old bytes lie between 0x80 and 0xE3, so they can be confused neither with the new 'R'
        // fields nor with zero padding.
        for (std::size_t i = 0; i < c.oldSize; ++i)
            old += static_cast<char>(0x80 + i % 100);
        if (c.exists) writeFile(path, old);
        FileOps ops;
        PlayerRecord r = recordOf('R');
        ASSERT_TRUE(horomoa::SavePlayerFile(ops, path, r));
        std::string want = fieldsOf(r);
        // With 300 old bytes the result is 268 new ones, the 32 old ones from byte 268 on, and 66
        // zeros to reach 366. With 400 old bytes the tail of 132 is kept whole and nothing is
        // padded. An old file of 268 bytes or fewer adds nothing.
        if (old.size() > PlayerRecord::FieldsLength) want += old.substr(PlayerRecord::FieldsLength);
        if (want.size() < PlayerRecord::Length) want.resize(PlayerRecord::Length, '\0');
        EXPECT_EQ(hexOf(readFile(path)), hexOf(want));
        EXPECT_EQ(entries(dir), std::set<std::string>{"TARO.KX3"});
    }
}

TEST(RecordsFile, ASaveKeepsTheModeAndANewFileGetsTheUsualOne) {
    TempFolder dir;
    FileOps ops;
    // The mask is fixed so that the new file's mode does not depend on who runs the test: 0666
    // without the bits of 027 is 0640. It belongs to the whole process, so the former value is put
    // back below.
    mode_t before = ::umask(027);
    ASSERT_TRUE(horomoa::SavePlayerFile(ops, dir / "NEW.KX3", recordOf('N')));
    writeFile(dir / "OLD.KX3", "old");
    // Mode 0604 lets others read, a bit that the mask 027 takes away at creation. It survives a
    // save through a newly created file only if the mode is set explicitly afterwards.
    fs::permissions(dir / "OLD.KX3", fs::perms(0604));
    ASSERT_TRUE(horomoa::SavePlayerFile(ops, dir / "OLD.KX3", recordOf('O')));
    ::umask(before);
    EXPECT_EQ(modeOf(dir / "NEW.KX3"), 0640u);
    EXPECT_EQ(modeOf(dir / "OLD.KX3"), 0604u);
}

TEST(RecordsFile, ASaveThroughALinkWritesItsFileAndKeepsTheLink) {
    for (bool relative : {true, false}) {
        SCOPED_TRACE(relative ? "relative link" : "absolute link");
        TempFolder dir;
        fs::create_directory(dir.path / "real");
        writeFile(dir / "real/TARO.KX3", std::string(400, 'o'));
        // The relative target must be resolved from the link's folder, not from the working
        // directory of the process.
        fs::create_symlink(relative ? "real/TARO.KX3" : dir / "real/TARO.KX3", dir / "TARO.KX3");
        FileOps ops;
        ASSERT_TRUE(horomoa::SavePlayerFile(ops, dir / "TARO.KX3", recordOf('R')));
        EXPECT_TRUE(fs::is_symlink(dir / "TARO.KX3"));
        EXPECT_EQ(readFile(dir / "real/TARO.KX3"), std::string(268, 'R') + std::string(132, 'o'));
        EXPECT_EQ(entries(dir), (std::set<std::string>{"TARO.KX3", "real"}));
    }
    // A dangling link gets its file; a loop of links saves nothing.
    TempFolder dir;
    fs::create_symlink("made.KX3", dir / "TARO.KX3");
    // A and B point at each other, so following them never reaches a file. The save has to give up
    // by itself and return false.
    fs::create_symlink("B.KX3", dir / "A.KX3");
    fs::create_symlink("A.KX3", dir / "B.KX3");
    FileOps ops;
    ASSERT_TRUE(horomoa::SavePlayerFile(ops, dir / "TARO.KX3", recordOf('R')));
    EXPECT_EQ(readFile(dir / "made.KX3").size(), PlayerRecord::Length);
    EXPECT_FALSE(horomoa::SavePlayerFile(ops, dir / "A.KX3", recordOf('R')));
}

TEST(RecordsFile, ASaveRefusesWhatIsNoRegularFileOrHasNoFolder) {
    TempFolder dir;
    ASSERT_EQ(mkfifo((dir / "PIPE.KX3").c_str(), 0644), 0);
    fs::create_directory(dir.path / "DIR.KX3");
    FileOps ops;
    EXPECT_FALSE(horomoa::SavePlayerFile(ops, dir / "PIPE.KX3", recordOf('R')));
    EXPECT_FALSE(horomoa::SavePlayerFile(ops, dir / "DIR.KX3", recordOf('R')));
    EXPECT_FALSE(horomoa::SavePlayerFile(ops, dir / "missing/TARO.KX3", recordOf('R')));
    // A rename onto the FIFO's name would succeed and put a regular file in its place, so the
    // refusal must come before that step.
    EXPECT_TRUE(fs::is_fifo(dir / "PIPE.KX3"));
    EXPECT_EQ(entries(dir), (std::set<std::string>{"DIR.KX3", "PIPE.KX3"}));
}

// The system's file operations, with one call of the save's made to fail, or
// the process stopped dead at it.
struct Faulty : FileOps {
    // Names in call order. The position of a name is the number that failAt and dieAt refer to,
    // and -1 there matches no call.
    std::vector<std::string> calls;
    int failAt = -1;       // the call that fails with EIO
    int dieAt = -1;        // the call before which the process ends
    bool dieAfter = false; // ...or right after it
    std::string last;

    // Notes the call first, so that failed calls are numbered too, then stops, fails or runs the
    // real operation. An injected failure skips the real operation and hits a single number, so
    // any cleanup calls that follow still take effect.
    template <class Fn> auto call(const char* name, Fn fn) -> decltype(fn()) {
        int n = static_cast<int>(calls.size());
        calls.push_back(name);
        // _exit runs no destructors or exit handlers, so the child leaves the folder just as the
        // save had it at that moment.
        if (n == dieAt && !dieAfter) _exit(0);
        if (n == failAt) {
            errno = EIO;
            return -1;
        }
        auto r = fn();
        if (n == dieAt) _exit(0);
        return r;
    }
    // Like the other overrides, it names FileOps:: explicitly; a plain call would come back to
    // this override and recurse without end.
    int open(const std::string& p, int f, mode_t m) override {
        return call("open", [&] { return FileOps::open(p, f, m); });
    }
    ssize_t read(int fd, void* b, std::size_t n) override {
        return call("read", [&] { return FileOps::read(fd, b, n); });
    }
    ssize_t write(int fd, const void* b, std::size_t n) override {
        return call("write", [&] { return FileOps::write(fd, b, n); });
    }
    int fstat(int fd, struct stat& st) override {
        return call("fstat", [&] { return FileOps::fstat(fd, st); });
    }
    int fchmod(int fd, mode_t m) override {
        return call("fchmod", [&] { return FileOps::fchmod(fd, m); });
    }
    int fsync(int fd) override {
        return call("fsync", [&] { return FileOps::fsync(fd); });
    }
    int close(int fd) override {
        return call("close", [&] { return FileOps::close(fd); });
    }
    int rename(const std::string& a, const std::string& b) override {
        return call("rename", [&] { return FileOps::rename(a, b); });
    }
    int unlink(const std::string& p) override {
        return call("unlink", [&] { return FileOps::unlink(p); });
    }
    int lstat(const std::string& p, struct stat& st) override {
        return call("lstat", [&] { return FileOps::lstat(p, st); });
    }
    ssize_t readlink(const std::string& p, std::string& t) override {
        return call("readlink", [&] { return FileOps::readlink(p, t); });
    }
};

// A player folder with an old file (a link to it, for the second kind).
struct SaveScene {
    TempFolder dir;
    bool viaLink;
    // path is what the save is given, file is the regular file whose content should change. They
    // differ only when a link is used.
    std::string path, file;
    // Two letters make a shifted or shortened tail visible: the expected new content is 268 'R',
    // then 32 'o' and 100 't', again 400 bytes.
    std::string old = std::string(300, 'o') + std::string(100, 't');
    explicit SaveScene(bool viaLink) : viaLink(viaLink) {
        path = dir / "TARO.KX3";
        file = viaLink ? dir / "real.KX3" : path;
        writeFile(file, old);
        fs::permissions(file, fs::perms(0640));
        if (viaLink) fs::create_symlink("real.KX3", path);
    }
    std::string fresh() const { return std::string(268, 'R') + old.substr(268); }
    std::set<std::string> names() const {
        return viaLink ? std::set<std::string>{"TARO.KX3", "real.KX3"}
                       : std::set<std::string>{"TARO.KX3"};
    }
};

// Does one save without faults on a scene of its own and returns its calls. The length of the list
// tells the tests below how many positions to try.
std::vector<std::string> cleanCalls(bool viaLink) {
    SaveScene scene(viaLink);
    Faulty ops;
    EXPECT_TRUE(horomoa::SavePlayerFile(ops, scene.path, recordOf('R')));
    return ops.calls;
}

TEST(RecordsFile, AFailedStepLeavesTheOldFileOrTheWholeNewOne) {
    for (bool viaLink : {false, true}) {
        const std::vector<std::string> clean = cleanCalls(viaLink);
        // If no rename was made, find gives the end and the index equals the size, which the next
        // check rejects.
        const auto renamed = std::find(clean.begin(), clean.end(), "rename") - clean.begin();
        ASSERT_LT(renamed, static_cast<long>(clean.size()));
        for (int k = 0; k < static_cast<int>(clean.size()); ++k) {
            SCOPED_TRACE(std::string(viaLink ? "through a link, " : "") + "call " +
                         std::to_string(k) + ": " + clean[k]);
            SaveScene scene(viaLink);
            Faulty ops;
            ops.failAt = k;
            // A failure after the rename must be reported as well, although the new content is
            // already in place.
            EXPECT_FALSE(horomoa::SavePlayerFile(ops, scene.path, recordOf('R')));
            // Up to the rename the old file stands; after it (the folder's
            // flush) the new one, whole. Never a hidden file left behind.
            EXPECT_EQ(readFile(scene.file), k <= renamed ? scene.old : scene.fresh());
            EXPECT_EQ(modeOf(scene.file), 0640u);
            EXPECT_EQ(entries(scene.dir), scene.names());
            EXPECT_EQ(fs::is_symlink(scene.path), viaLink);
        }
    }
}

TEST(RecordsFile, AProcessStoppedDeadAtAnyStepLeavesOneWholeFile) {
    for (bool viaLink : {false, true}) {
        const std::vector<std::string> clean = cleanCalls(viaLink);
        for (int k = 0; k < static_cast<int>(clean.size()); ++k) {
            for (bool after : {false, true}) {
                SCOPED_TRACE(std::string(after ? "after" : "before") + " call " +
                             std::to_string(k) + ": " + clean[k]);
                SaveScene scene(viaLink);
                // The stop ends the whole process, so the save runs in a child while the parent
                // keeps the scene and inspects the same folder.
                pid_t child = fork();
                ASSERT_GE(child, 0);
                if (child == 0) {
                    Faulty ops;
                    ops.dieAt = k;
                    ops.dieAfter = after;
                    horomoa::SavePlayerFile(ops, scene.path, recordOf('R'));
                    _exit(1); // never reached: the save always makes call k
                }
                int status = 0;
                ASSERT_EQ(waitpid(child, &status, 0), child);
                // Status 0 proves that the planned stop was reached; 1 would mean that the save
                // returned without making call k.
                ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                std::string now = readFile(scene.file);
                // Either whole content is accepted. The folder's entries are not compared here, as
                // a process that has ended cannot remove its temporary file.
                EXPECT_TRUE(now == scene.old || now == scene.fresh()) << hexOf(now.substr(0, 8));
                EXPECT_EQ(fs::is_symlink(scene.path), viaLink);
            }
        }
    }
}

} // namespace

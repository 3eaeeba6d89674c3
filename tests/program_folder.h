/*
 * Builds a scratch directory under the system's temporary folder, starts it with the build's
 * design folder when there is one, and lets a test copy in, write or delete single files before it
 * uses their paths; the destructor removes the tree.
 */
#pragma once
// A program folder of a test's own, with only the files it is given, so that
// a test can leave files out or damage them.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

struct Folder {
    std::filesystem::path dir;
    // The name joins the tag and the process id, so two objects alive at once in one process need
    // different tags: the second would empty the directory of the first.
    explicit Folder(const std::string& tag)
        : dir(std::filesystem::temp_directory_path() /
              ("horomoa2-" + tag + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        if (std::filesystem::exists(bin() / "design"))
            std::filesystem::copy(bin() / "design", dir / "design",
                                  std::filesystem::copy_options::recursive);
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    static std::filesystem::path bin() { return HOROMOA2_BIN_DIR; }
    void copy(const std::string& name, const std::string& as = "") {
        std::filesystem::copy_file(bin() / name, dir / (as.empty() ? name : as),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    void remove(const std::string& name) { std::filesystem::remove(dir / name); }
    std::string path(const std::string& name) const { return (dir / name).string(); }
};

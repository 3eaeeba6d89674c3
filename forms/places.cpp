/*
 * Finds the player folder, creates folders and builds the list of places, from environment
 * variables and the file system. Failures show in the return value: an empty string or list,
 * false, or the path unchanged. CurrentFolders is keyed by Place::text, so a stored folder is
 * found again only while the place keeps its label and root.
 */
#include "forms/places.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>

namespace forms {

namespace {

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// The folders just below `parent`, sorted by name.
std::vector<std::string> subfolders(const std::string& parent) {
    std::vector<std::string> out;
    DIR* d = opendir(parent.c_str());
    // A parent that cannot be opened just adds no places.
    if (!d) return out;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        struct stat st {};
        std::string full = parent + "/" + n;
        // stat follows symbolic links, so a link to a folder counts as one.
        if (stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) out.push_back(n);
    }
    closedir(d);
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

std::string playerFolderFromEnvironment() {
    std::string data = env("XDG_DATA_HOME");
    // A relative value is invalid by the convention and is ignored.
    if (data.empty() || data.front() != '/') {
        data = env("HOME");
        // The empty test comes first because back() needs at least one character.
        if (data.empty() || data.back() != '/') data.push_back('/');
        data.append(".local/share");
    }
    if (data.back() != '/') data.push_back('/');
    data.append("horomoa2");
    return data;
}

std::string makeTemporaryFolder(const std::string& prefix) {
    std::error_code ec;
    // mkdtemp replaces the last six characters, which must be X.
    std::string pattern =
        (std::filesystem::temp_directory_path(ec) / prefix).string() + std::string(6, 'X');
    // mkdtemp writes the name it chose into pattern, which is why the next line can return it.
    if (!mkdtemp(pattern.data())) return {};
    return canonicalOrSame(pattern);
}

bool makeFolders(const std::string& path) {
    if (path.empty()) return false;
    // "/a/b" is made as "/a", then "/a/b"; starting at 1 skips the leading slash, and the pass at
    // size() takes the full path.
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at != path.size() && path[at] != '/') continue;
        std::string part = path.substr(0, at);
        if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    // EEXIST is also what mkdir reports for a plain file, so the end result is checked to be a
    // folder.
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string canonicalOrSame(const std::string& path) {
    char buf[PATH_MAX];
    if (realpath(path.c_str(), buf)) return buf;
    return path;
}

std::vector<Place> desktopPlaces(const std::string& playerFolder) {
    std::vector<Place> out;
    if (!playerFolder.empty()) out.push_back({"ﾌﾟﾚｲﾔｰ", canonicalOrSame(playerFolder)});
    std::string home = env("HOME");
    if (!home.empty()) out.push_back({"ﾎｰﾑ", canonicalOrSame(home)});
    std::string user = env("USER");
    // USER becomes one path component below, so a value that would name some other level is passed
    // over.
    if (!user.empty() && user.find('/') == std::string::npos && user != "." && user != "..") {
        for (const char* base : {"/media/", "/run/media/"}) {
            std::string parent = base + user;
            for (const std::string& name : subfolders(parent))
                out.push_back({name, canonicalOrSame(parent + "/" + name)});
        }
    }
    out.push_back({"ﾙｰﾄ", "/"});
    return out;
}

std::string CurrentFolders::of(const Place& p) const {
    // find adds no entry, so a place that was never set falls back to its root.
    auto it = folders_.find(p.text());
    return it == folders_.end() ? p.folder : it->second;
}

} // namespace forms

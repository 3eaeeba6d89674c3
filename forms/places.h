#pragma once
// Places are this port's drives: the player folder, the home folder, each
// mounted medium and the root. Each keeps a current folder, its root at first,
// that a list's Path goes to when it is written the place's text.
#include <map>
#include <string>
#include <vector>

namespace forms {

struct Place {
    std::string label;  // "ﾌﾟﾚｲﾔｰ", "ﾎｰﾑ", a medium's name, "ﾙｰﾄ"
    std::string folder; // its root, canonical where it exists
    // "LABEL (FOLDER)", as the drive list shows it.
    std::string text() const { return label + " (" + folder + ")"; }
};

// The player folder: $XDG_DATA_HOME/horomoa2, else ~/.local/share/horomoa2.
std::string playerFolderFromEnvironment();
// Makes a folder and its parents as needed; false when it cannot be made.
bool makeFolders(const std::string& path);
// The canonical form of a path, or the path as given when it does not resolve.
std::string canonicalOrSame(const std::string& path);
// A new empty folder in the system's temporary folder, named `prefix` and six
// random characters: its canonical path, or "" when none can be made.
std::string makeTemporaryFolder(const std::string& prefix);
// The places of a desktop: the player folder (when given), home, every medium under
// /media/$USER and /run/media/$USER, and the root.
std::vector<Place> desktopPlaces(const std::string& playerFolder);

// The current folder of each place, kept for the whole run.
class CurrentFolders {
  public:
    // The current folder of a place (its root until it is moved).
    std::string of(const Place& p) const;
    void set(const Place& p, const std::string& folder) { folders_[p.text()] = folder; }

  private:
    std::map<std::string, std::string> folders_;
};

} // namespace forms

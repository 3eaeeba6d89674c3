/*
 * Three list controls, for files, folders and places, share one base that turns points, wheel and
 * keys into scrolling and row picks. A path written to the file or folder list is first made
 * canonical, then the folder is read, and only then are the stored path and rows replaced, so a
 * failed read leaves the old list standing. Events fire as the last step of a change, when the new
 * state can already be read. The base keeps the top row within range, while each list keeps its
 * own selected index and decides what that index means.
 */
#include "forms/lists.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <optional>

#include "forms/application.h"
#include "forms/form.h"

namespace forms {

namespace {

// Folds ASCII letters only, without the locale; bytes of multi-byte characters pass unchanged.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Matches the name n..ne against the pattern p..pe, where `?` takes exactly one byte. On a
// mismatch the last star swallows one more byte and matching restarts behind it. With "abab" and
// "*ab", the first "ab" uses up the pattern too early, so the star grows to "a", then to "ab", and
// the second "ab" matches.
bool globMatch(const char* n, const char* ne, const char* p, const char* pe) {
    // Iterative * with one backtrack point: linear enough for file names.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (n != ne) {
        if (p != pe && *p == '*') {
            star = p++;
            resume = n;
        } else if (p != pe && (*p == '?' || lower(*p) == lower(*n))) {
            ++p;
            ++n;
        } else if (star) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // The name is used up, so what is left of the pattern may only be stars, which match nothing
    // at all.
    while (p != pe && *p == '*')
        ++p;
    return p == pe;
}

std::string joinPath(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The root is its own parent, so a loop that climbs with this must stop at "/" itself.
std::string parentOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return "/";
    return path.substr(0, slash);
}

std::string lastPart(const std::string& path) {
    if (path == "/") return "/";
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The entries of a folder that are regular files (or folders), dot names left out.
std::vector<std::string> readEntries(const std::string& folder, bool folders) {
    DIR* d = opendir(folder.c_str());
    if (!d) throw FileError("cannot read the folder " + folder + ": " + std::strerror(errno));
    std::vector<std::string> out;
    // The descriptor belongs to `d` and is valid only until closedir. Looking names up through it
    // avoids building a full path for each entry.
    int fd = dirfd(d);
    int err = 0;
    for (;;) {
        // Only readdir's own errno tells a failed read from the end.
        errno = 0;
        dirent* e = readdir(d);
        if (!e) {
            // Saved at once, because closedir may change errno before the error is reported.
            err = errno;
            break;
        }
        // This also drops "." and "..", which would otherwise be listed as folders.
        if (e->d_name[0] == '.') continue;
        struct stat st {};
        // Links count as what they point at; a dangling one is nothing.
        if (fstatat(fd, e->d_name, &st, 0) != 0) continue;
        if (folders ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode)) out.emplace_back(e->d_name);
    }
    closedir(d);
    if (err != 0) throw FileError("cannot read the folder " + folder + ": " + std::strerror(err));
    // readdir gives no useful order; list indexes rely on this sort.
    std::sort(out.begin(), out.end(), caseFreeLess);
    return out;
}

// What a written Path names: a place's current folder, or a folder (relative
// ones from `from`), made canonical. Throws FileError when it is no folder.
std::string resolveFolder(const Application& app, const std::string& text,
                          const std::string& from) {
    std::string path = text;
    // A place's name wins over a folder of the same name, and gives that place's current folder,
    // not its root.
    if (auto place = app.placeNamed(text))
        path = app.CurrentFolder(*place);
    else if (path.front() != '/')
        path = joinPath(from.empty() ? "/" : from, path);
    char buf[PATH_MAX];
    // Links, "." and ".." are resolved here, so two spellings of one folder give the same text.
    // The setters rely on that when they compare the result with the current path.
    if (!realpath(path.c_str(), buf))
        throw FileError("cannot open the folder " + path + ": " + std::strerror(errno));
    struct stat st {};
    // realpath also succeeds on plain files, so the kind has to be checked separately.
    if (stat(buf, &st) != 0 || !S_ISDIR(st.st_mode))
        throw FileError(std::string(buf) + " is not a folder");
    return buf;
}

// Reads names such as "List(12)": the word takes 4 characters, so the digits start at 5 and are 8
// - 6 = 2 long. The shortest form, "List(1)", has 7 characters, which is the word plus 3. `index`
// is left alone when the answer is false.
bool parseIndex(std::string_view n, std::string_view word, int& index) {
    if (n.size() < word.size() + 3 || n.substr(0, word.size()) != word || n[word.size()] != '(' ||
        n.back() != ')')
        return false;
    std::string digits(n.substr(word.size() + 1, n.size() - word.size() - 2));
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(digits.c_str(), &end, 10);
    // `*end` rejects trailing text such as "1x", errno a number too big for long, and the last two
    // tests one that fits long but not int.
    if (digits.empty() || *end != '\0' || errno != 0 || v < INT_MIN || v > INT_MAX) return false;
    index = static_cast<int>(v);
    return true;
}

// A list index or row written by a script; out of range is an error, not a wrap.
int indexFrom(const Value& v) {
    long long i = v.whole();
    if (i < INT_MIN || i > INT_MAX) throw std::out_of_range("list index out of range");
    return static_cast<int>(i);
}

// Where a caret key moves a selection within first .. last; nothing for other keys.
std::optional<int> movedBy(Key k, int from, int first, int last) {
    // A `from` of -1, nothing selected, goes to row 0 with either Up or Down when `first` is 0. On
    // an empty range Home still returns `first`, so the caller must check that there are rows.
    switch (k) {
    case Key::Up:
        return std::max(first, from - 1);
    case Key::Down:
        return std::min(last, from + 1);
    case Key::Home:
        return first;
    case Key::End:
        return last;
    default:
        return std::nullopt;
    }
}

// Where a list opens: the first place (the player folder) at its current
// folder, else at its root, else the root of everything; never the working folder.
std::string startFolder(const Application& app) {
    auto places = app.Places();
    if (!places.empty()) {
        // Both candidates are tried in order; a folder that cannot be resolved only moves the
        // search on to the next.
        for (const std::string& f : {app.CurrentFolder(places.front()), places.front().folder}) {
            try {
                return resolveFolder(app, f, "/");
            } catch (const FileError&) {
                // The next one, then.
            }
        }
    }
    return "/";
}

} // namespace

// Range-checks the script's value first, then goes through the assignment from a plain int.
LiveInt& LiveInt::operator=(const Value& v) {
    return *this = indexFrom(v);
}

int ListMetrics::rowHeight(const Font& f) {
    // Points become pixels at 4/3, plus one pixel of spacing: size 12 gives 16 + 1 = 17 pixels.
    // The clamp keeps the result at 2 pixels or more, so dividing by a row height is possible for
    // any font size.
    long px = std::lround(std::clamp(f.size, 1.0, 200.0) * 4.0 / 3.0) + 1;
    return static_cast<int>(px) * TwipsPerPixel;
}

ScrollBarLayout scrollBarLayout(Rect bar, int rows, int visible, int top) {
    ScrollBarLayout l;
    l.bar = bar;
    // On a very short bar the two arrows share the height equally and the track shrinks to
    // nothing.
    int arrow = std::min(ListMetrics::scrollBar, bar.height / 2);
    l.up = {bar.left, bar.top, bar.width, arrow};
    l.down = {bar.left, bar.bottom() - arrow, bar.width, arrow};
    l.track = {bar.left, bar.top + arrow, bar.width, std::max(0, bar.height - 2 * arrow)};
    // At least 1, because the thumb position is divided by it even when all rows fit.
    int span = std::max(1, rows - visible);
    // The thumb takes the visible share of the track. With a track of 1000, 40 rows and 10
    // visible, it is 250 high before the clamp; that leaves 750 to move in over 30 steps, so a top
    // row of 15 puts it 375 down. The products are made in long long so that long lists don't
    // overflow.
    int thumb = rows > 0 ? static_cast<int>(static_cast<long long>(l.track.height) * visible / rows)
                         : l.track.height;
    // The lower bound is itself limited to the track, since std::clamp needs its low bound not
    // above its high one.
    thumb = std::clamp(thumb, std::min(ListMetrics::minThumb, l.track.height), l.track.height);
    int room = l.track.height - thumb;
    int y = l.track.top +
            static_cast<int>(static_cast<long long>(room) * std::clamp(top, 0, span) / span);
    l.thumb = {bar.left, y, bar.width, thumb};
    return l;
}

// The pattern is a list split at semicolons, as in "*.bmp; *.wav", with blanks around each piece
// ignored. An empty piece matches nothing, so an empty pattern hides every file.
bool matchesPattern(const std::string& name, const std::string& pattern) {
    std::size_t at = 0;
    for (;;) {
        std::size_t end = pattern.find(';', at);
        if (end == std::string::npos) end = pattern.size();
        std::string_view one(pattern.data() + at, end - at);
        while (!one.empty() && one.front() == ' ')
            one.remove_prefix(1);
        while (!one.empty() && one.back() == ' ')
            one.remove_suffix(1);
        // "*.*" is every file, also one without a point.
        if (one == "*.*" || one == "*") return true;
        if (!one.empty() &&
            globMatch(name.data(), name.data() + name.size(), one.data(), one.data() + one.size()))
            return true;
        if (end == pattern.size()) return false;
        at = end + 1;
    }
}

bool caseFreeLess(const std::string& a, const std::string& b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(lower(a[i]));
        unsigned char y = static_cast<unsigned char>(lower(b[i]));
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    // Names that differ only in case are ordered by their raw bytes, so "A" comes before "a" and
    // the order doesn't depend on how the folder was read.
    return a < b;
}

// --- ListBase -------------------------------------------------------------------------------

ListBase::ListBase(FormBase& form, std::string name, ControlKind kind, const ListDesign& d)
    : Control(form, std::move(name), kind, d.Container, d.Left, d.Top, d.Width, d.Height, d.Visible,
              d.Enabled),
      BackColor(d.BackColor), ForeColor(d.ForeColor), Font(d.Font) {
    TabIndex = d.TabIndex;
    TabStop = d.TabStop;
}

Rect ListBase::rowsArea() const {
    int b = ListMetrics::border;
    Rect r{b, b, std::max(0, Width - 2 * b), std::max(0, Height - 2 * b)};
    // The bar takes width and never height, so the number of rows that fit is the same before and
    // after it is taken off.
    int fit = r.height / rowHeight();
    if (rowCount() > fit) r.width = std::max(0, r.width - ListMetrics::scrollBar);
    return r;
}

Rect ListBase::scrollBarArea() const {
    Rect rows = rowsArea();
    // An empty rectangle means that there is no bar; scrollPress then lets the point through to
    // the rows.
    if (rowCount() <= visibleRows()) return {};
    return {rows.right(), rows.top, ListMetrics::scrollBar, rows.height};
}

int ListBase::visibleRows() const {
    return rowsArea().height / rowHeight();
}

void ListBase::scrollTo(int row) {
    // The last allowed top row shows a full page: 40 rows with 10 visible stop at 30. Callers may
    // therefore pass any sum unchecked, and pass the current top again to correct it after the
    // list has shrunk.
    top_ = std::clamp(row, 0, std::max(0, rowCount() - visibleRows()));
    form().app().invalidate();
}

void ListBase::scrollIntoView(int row) {
    if (row < 0) return;
    // Scrolls no further than needed. With top 0 and 10 visible, row 12 gives a top of 3, so that
    // it becomes the last row shown. Counting at least one visible row keeps this working in a box
    // lower than a row.
    int v = std::max(1, visibleRows());
    if (row < top_)
        scrollTo(row);
    else if (row >= top_ + v)
        scrollTo(row - v + 1);
}

int ListBase::rowAt(Point local) const {
    Rect r = rowsArea();
    int v = visibleRows();
    // Only whole rows count; the strip left over at the bottom belongs to no row, and neither does
    // the space below the last entry.
    Rect shown{r.left, r.top, r.width, v * rowHeight()};
    if (!shown.contains(local)) return -1;
    int row = top_ + (local.y - r.top) / rowHeight();
    return row < rowCount() ? row : -1;
}

// Gives a point that rowAt maps back to the same row, provided that the row is scrolled into view;
// nothing here scrolls. It lies just past the indent at mid-height, pulled back inside when the
// indent is wider than the list.
Point ListBase::rowPoint(int row) const {
    Rect r = rowsArea();
    int indent = rowIndent(row) * ListMetrics::indent;
    int x = std::min(r.left + indent + 2 * TwipsPerPixel, r.right() - 1);
    return {std::max(x, r.left), r.top + (row - top_) * rowHeight() + rowHeight() / 2};
}

void ListBase::fire(const std::function<void()>& handler) {
    // An event without a handler does nothing. Callers in these lists do no work after this call,
    // because a handler may change the list again.
    if (handler) form().app().raise([&] { handler(); });
}

void ListBase::press(Point local) {
    (void)local;
    armed_ = true;
}

// True means that the bar took the press, also on the thumb itself, where nothing moves. Beside
// the thumb the list moves by a whole page.
bool ListBase::scrollPress(Point local) {
    Rect bar = scrollBarArea();
    if (!bar.contains(local)) return false;
    ScrollBarLayout l = scrollBarLayout(bar, rowCount(), visibleRows(), top_);
    int v = std::max(1, visibleRows());
    if (l.up.contains(local))
        scrollTo(top_ - 1);
    else if (l.down.contains(local))
        scrollTo(top_ + 1);
    else if (local.y < l.thumb.top)
        scrollTo(top_ - v);
    else if (local.y >= l.thumb.bottom())
        scrollTo(top_ + v);
    return true;
}

void ListBase::click(Point local) {
    // A release that follows a double click (which may have refilled the list) picks nothing.
    if (!armed_) return;
    // One press allows one click, so this is cleared before any handler can run.
    armed_ = false;
    if (scrollPress(local)) return;
    int row = rowAt(local);
    if (row >= 0) rowClicked(row);
}

void ListBase::doubleClick(Point local) {
    armed_ = false;
    int row = rowAt(local);
    if (row >= 0) rowDoubleClicked(row);
}

void ListBase::wheel(int notches) {
    // Three rows for each notch; the limit keeps the product and the sum from overflowing.
    scrollTo(top_ + 3 * std::clamp(notches, -1000, 1000));
}

std::string ListBase::property(std::string_view n) const {
    int i = 0;
    // The index is the list's own, so in the folder list "List(-1)" names the open folder. An
    // index out of range reads as empty text and doesn't throw.
    if (parseIndex(n, "List", i)) return item(i);
    if (n == "BackColor") return toText(BackColor);
    if (n == "ForeColor") return toText(ForeColor);
    if (n == "FontSize") return Value(Font.size).text();
    if (n == "FontName") return Font.name;
    if (n == "FontBold") return Font.bold ? "True" : "False";
    return Control::property(n);
}

// --- FileListBox -----------------------------------------------------------------------------

FileListBox::FileListBox(FormBase& form, std::string name, const ListDesign& d)
    : ListBase(form, std::move(name), ControlKind::FileListBox, d),
      Path([this] { return path_; }, [this](const std::string& s) { setPath(s); }),
      Pattern([this] { return pattern_; }, [this](const std::string& s) { setPattern(s); }),
      ListIndex([this] { return index_; }, [this](int i) { select(i); }),
      TopIndex([this] { return topRow(); }, [this](int i) { scrollTo(i); }), pattern_(d.Pattern) {
    path_ = startFolder(form.app());
    try {
        // The pattern and the path must both be set by now, since reading filters by the one and
        // opens the other.
        files_ = read(path_);
    } catch (const FileError&) {
        // An empty list on a folder that went away; a later Path reads again.
    }
}

std::vector<std::string> FileListBox::read(const std::string& folder) const {
    std::vector<std::string> out;
    for (std::string& n : readEntries(folder, false))
        if (matchesPattern(n, pattern_)) out.push_back(std::move(n));
    return out;
}

void FileListBox::setPath(const std::string& text) {
    if (text.empty()) return;
    std::string folder = resolveFolder(form().app(), text, path_);
    if (folder == path_) return;
    // Read before anything is changed: if this throws, the path, files and selection stay as they
    // were and no event fires.
    files_ = read(folder);
    path_ = folder;
    index_ = -1;
    scrollTo(0);
    fire(PathChange);
}

void FileListBox::setPattern(const std::string& p) {
    if (p == pattern_) return;
    std::string old = pattern_;
    // The filter reads the member, so the new pattern has to be stored before the read and put
    // back if that fails.
    pattern_ = p;
    try {
        files_ = read(path_);
    } catch (...) {
        pattern_ = old;
        throw;
    }
    index_ = -1;
    scrollTo(0);
    fire(PatternChange);
}

void FileListBox::Refresh() {
    // The selection follows the name and not the position: with the second file selected, deleting
    // the first moves the index from 1 to 0. If the file itself is gone, nothing is selected. No
    // event fires either way.
    std::string keep = FileName();
    files_ = read(path_);
    auto it = std::find(files_.begin(), files_.end(), keep);
    index_ = keep.empty() || it == files_.end() ? -1 : static_cast<int>(it - files_.begin());
    scrollTo(topRow());
}

std::string FileListBox::FileName() const {
    return item(index_);
}

std::string FileListBox::item(int index) const {
    if (index < 0 || index >= ListCount()) return "";
    return files_[static_cast<std::size_t>(index)];
}

void FileListBox::select(int index) {
    // -1 is allowed and clears the selection, which also fires Click. Setting the index it already
    // has fires nothing, unlike a mouse click.
    if (index < -1 || index >= ListCount()) throw std::out_of_range("list index out of range");
    if (index == index_) return;
    index_ = index;
    scrollIntoView(index);
    fire(Click);
}

void FileListBox::rowClicked(int row) {
    // Every click on a file is a Click, also on the one already selected.
    index_ = row;
    scrollIntoView(row);
    fire(Click);
}

void FileListBox::rowDoubleClicked(int row) {
    index_ = row;
    fire(DblClick);
}

bool FileListBox::key(Key k) {
    auto to = movedBy(k, index_, 0, ListCount() - 1);
    if (!to) return false;
    // On an empty list the key still counts as handled, but Home would ask for row 0, which
    // doesn't exist.
    if (ListCount() > 0) select(*to);
    return true;
}

std::string FileListBox::property(std::string_view n) const {
    if (n == "Path") return path_;
    if (n == "Pattern") return pattern_;
    if (n == "FileName") return FileName();
    if (n == "ListIndex") return std::to_string(index_);
    if (n == "ListCount") return std::to_string(ListCount());
    if (n == "TopIndex") return std::to_string(topRow());
    return ListBase::property(n);
}

bool FileListBox::setProperty(std::string_view n, const Value& v) {
    if (n == "Path")
        setPath(v.text());
    else if (n == "Pattern")
        setPattern(v.text());
    else if (n == "ListIndex")
        select(indexFrom(v));
    else if (n == "TopIndex")
        scrollTo(indexFrom(v));
    else
        return Control::setProperty(n, v);
    return true;
}

// --- DirListBox ------------------------------------------------------------------------------

DirListBox::DirListBox(FormBase& form, std::string name, const ListDesign& d)
    : ListBase(form, std::move(name), ControlKind::DirListBox, d),
      Path([this] { return path_; }, [this](const std::string& s) { setPath(s); }),
      ListIndex([this] { return index_; },
                [this](int i) {
                    // Negative indexes count back through the open folder and its parents. In
                    // "/a/b", -1 is "/a/b", -2 is "/a", -3 is "/", and 0 is the first subfolder.
                    if (i < -ancestors() || i >= ListCount())
                        throw std::out_of_range("list index out of range");
                    if (i == index_) return;
                    index_ = i;
                    scrollIntoView(selectedRow());
                    fire(Click);
                }),
      TopIndex([this] { return topRow(); }, [this](int i) { scrollTo(i); }) {
    path_ = startFolder(form.app());
    Refresh();
}

void DirListBox::Refresh() {
    std::vector<std::string> subs;
    try {
        subs = folders(path_);
    } catch (const FileError&) {
        // A list just made on a folder that went away starts empty.
        if (!chain_.empty()) throw;
    }
    // This puts the selection back on the open folder, so a refresh doesn't keep a selected
    // subfolder. No Change fires.
    show(path_, std::move(subs));
    scrollTo(topRow());
}

std::vector<std::string> DirListBox::folders(const std::string& folder) {
    std::vector<std::string> out;
    for (const std::string& n : readEntries(folder, true))
        out.push_back(joinPath(folder, n));
    return out;
}

void DirListBox::show(const std::string& folder, std::vector<std::string> subs) {
    path_ = folder;
    subs_ = std::move(subs);
    chain_.clear();
    // Climbs from the open folder and inserts each parent at the front, so "/a/b" gives "/", "/a",
    // "/a/b". The path must be absolute for the walk to end at the root.
    for (std::string p = path_;; p = parentOf(p)) {
        chain_.insert(chain_.begin(), p);
        if (p == "/") break;
    }
    index_ = -1;
}

void DirListBox::setPath(const std::string& text) {
    if (text.empty()) return;
    std::string folder = resolveFolder(form().app(), text, path_);
    if (folder == path_) return;
    // The subfolders are read before show changes any member, so an unreadable folder leaves the
    // list intact.
    show(folder, folders(folder));
    scrollTo(0);
    // Starts at the top and moves down only if the parents are so many that the open folder's row
    // would be out of sight.
    scrollIntoView(ancestors() - 1);
    fire(Change);
}

std::string DirListBox::item(int index) const {
    if (index >= 0) return index < ListCount() ? subs_[static_cast<std::size_t>(index)] : "";
    int row = ancestors() + index;
    return row >= 0 ? chain_[static_cast<std::size_t>(row)] : "";
}

int DirListBox::rowCount() const {
    return ancestors() + ListCount();
}

std::string DirListBox::rowText(int row) const {
    return lastPart(item(row - ancestors()));
}

int DirListBox::rowIndent(int row) const {
    // Each parent is one step deeper than the last, and the subfolders share one depth. With three
    // rows of parents the indents run 0, 1, 2 and then 3 for every subfolder.
    return std::min(row, ancestors());
}

void DirListBox::rowClicked(int row) {
    // A single click only selects; opening takes a double click or Enter.
    index_ = row - ancestors();
    scrollIntoView(row);
    fire(Click);
}

void DirListBox::rowDoubleClicked(int row) {
    open(row - ancestors());
}

// A folder the player opens may have gone since the list was read: the list
// then shows what is there now, and nothing else happens.
void DirListBox::open(int index) {
    // A copy is needed, as opening replaces the lists that the text comes from. For the open
    // folder itself setPath finds no difference and does nothing.
    std::string to = item(index);
    if (to.empty()) return;
    try {
        setPath(to);
    } catch (const FileError&) {
        try {
            // If the open folder can't be read either, the old rows stay.
            Refresh();
        } catch (const FileError&) {
        }
    }
}

bool DirListBox::key(Key k) {
    if (k == Key::Enter) {
        open(index_);
        return true;
    }
    // Home reaches the root. Without subfolders the last index is -1, the open folder, so the
    // range always holds a row and needs no check for an empty list.
    auto to = movedBy(k, index_, -ancestors(), ListCount() - 1);
    if (!to) return false;
    // Assigned through the property, so the range check, the scrolling and the Click are those of
    // any other change.
    ListIndex = *to;
    return true;
}

std::string DirListBox::property(std::string_view n) const {
    if (n == "Path") return path_;
    if (n == "ListIndex") return std::to_string(index_);
    if (n == "ListCount") return std::to_string(ListCount());
    if (n == "TopIndex") return std::to_string(topRow());
    return ListBase::property(n);
}

bool DirListBox::setProperty(std::string_view n, const Value& v) {
    if (n == "Path")
        setPath(v.text());
    else if (n == "ListIndex")
        ListIndex = v;
    else if (n == "TopIndex")
        scrollTo(indexFrom(v));
    else
        return Control::setProperty(n, v);
    return true;
}

// --- DriveListBox ----------------------------------------------------------------------------

DriveListBox::DriveListBox(FormBase& form, std::string name, const ListDesign& d)
    : ListBase(form, std::move(name), ControlKind::DriveListBox, d),
      Drive([this] { return item(index_); }, [this](const std::string& s) { setDrive(s); }),
      ListIndex([this] { return index_; },
                [this](int i) {
                    // Unlike the file list, -1 is refused: a place can be replaced by another but
                    // not cleared.
                    if (i < 0 || i >= ListCount())
                        throw std::out_of_range("list index out of range");
                    choose(i);
                }),
      places_(form.app().Places()) {
    if (!places_.empty()) index_ = 0;
}

const Place* DriveListBox::selectedPlace() const {
    // The pointer leads into the list of places, which dropDown replaces, so it must not be kept
    // across an opening.
    return index_ >= 0 && index_ < ListCount() ? &places_[static_cast<std::size_t>(index_)]
                                               : nullptr;
}

std::string DriveListBox::item(int index) const {
    if (index < 0 || index >= ListCount()) return "";
    return places_[static_cast<std::size_t>(index)].text();
}

void DriveListBox::choose(int index) {
    // The index isn't checked here; callers pass one that is already in range.
    if (index == index_) return;
    index_ = index;
    fire(Change);
}

void DriveListBox::setDrive(const std::string& text) {
    if (text.empty()) return;
    for (int i = 0; i < ListCount(); ++i) {
        const Place& p = places_[static_cast<std::size_t>(i)];
        // Either the shown text or the bare folder selects a place, and the first match wins. An
        // unknown one throws and leaves the choice alone.
        if (p.text() == text || p.folder == text) {
            choose(i);
            return;
        }
    }
    throw FileError("no such place: " + text);
}

void DriveListBox::dropDown() {
    // Media come and go: the list is read again each time it opens.
    std::string keep = Drive.str();
    places_ = form().app().Places();
    index_ = -1;
    for (int i = 0; i < ListCount(); ++i)
        if (item(i) == keep) index_ = i;
    if (index_ < 0 && !keep.empty()) {
        // The chosen medium went away; it stays shown until another is chosen.
        Place gone{keep, ""};
        // Takes the shown text apart again. "USB (/media/usb)" has " (" at 3 and 16 characters, so
        // the name is the first 3 and the folder the 10 from position 5. Searching from the end
        // keeps brackets inside the name.
        auto at = keep.rfind(" (");
        if (at != std::string::npos && keep.back() == ')')
            gone = {keep.substr(0, at), keep.substr(at + 2, keep.size() - at - 3)};
        places_.push_back(gone);
        index_ = ListCount() - 1;
    }
    if (index_ < 0 && ListCount() > 0) index_ = 0;
    dropped_ = true;
    // The highlight starts on the choice and then moves by itself; the choice changes only when a
    // row is taken.
    hot_ = index_;
    scrollTo(0);
    scrollIntoView(hot_);
    form().app().invalidate();
}

void DriveListBox::closeUp() {
    if (!dropped_) return;
    dropped_ = false;
    form().app().invalidate();
}

int DriveListBox::dropRows(bool* above) const {
    int rh = rowHeight();
    int want = std::min(std::max(1, ListCount()), ListMetrics::dropRows);
    Point o = form().absoluteOrigin(*this);
    // Rows that fit between the box and the form's edge, with two pixels kept free. The list opens
    // upward only when it doesn't fit below and there is more room above: wanting 4 with room for
    // 2 below and 3 above gives 3 rows above. At least one row is given even without room.
    int below = (form().ScaleHeight() - (o.y + Height) - 2 * TwipsPerPixel) / rh;
    int over = (o.y - 2 * TwipsPerPixel) / rh;
    *above = below < want && over > below;
    return std::max(1, std::min(want, *above ? over : below));
}

Rect DriveListBox::rowsArea() const {
    bool above = false;
    int n = dropRows(&above);
    int h = n * rowHeight();
    // Measured from the closed box's own corner, so a list that opens upward has a negative top.
    // One pixel separates it from the box.
    int top = above ? -h - TwipsPerPixel : Height + TwipsPerPixel;
    Rect r{TwipsPerPixel, top, std::max(0, Width - 2 * TwipsPerPixel), h};
    if (ListCount() > n) r.width = std::max(0, r.width - ListMetrics::scrollBar);
    return r;
}

bool DriveListBox::holds(Point local) const {
    if (!dropped_) return false;
    Rect r = rowsArea();
    // The open list with its one-pixel frame and scroll bar, but not the closed box.
    Rect all{0, r.top - TwipsPerPixel, Width, r.height + 2 * TwipsPerPixel};
    return all.contains(local);
}

void DriveListBox::click(Point local) {
    if (!dropped_) {
        if (Rect{0, 0, Width, Height}.contains(local)) dropDown();
        return;
    }
    if (Rect{0, 0, Width, Height}.contains(local)) {
        closeUp();
        return;
    }
    if (scrollPress(local)) return;
    int row = rowAt(local);
    if (row >= 0) rowClicked(row);
}

void DriveListBox::rowClicked(int row) {
    // Closed first, so a Change handler finds the list already shut.
    closeUp();
    choose(row);
}

bool DriveListBox::hover(Point local) {
    int row = dropped_ ? rowAt(local) : -1;
    // True only when the highlight moved. Leaving the rows keeps the last one highlighted.
    if (row < 0 || row == hot_) return false;
    hot_ = row;
    return true;
}

void DriveListBox::wheel(int notches) {
    if (dropped_) ListBase::wheel(notches);
}

bool DriveListBox::key(Key k) {
    if (ListCount() == 0) return false;
    if (dropped_ && (k == Key::Enter || k == Key::Escape)) {
        if (k == Key::Enter)
            rowClicked(hot_);
        else
            closeUp();
        return true;
    }
    // In an open list the keys move just the highlight, and Enter takes it or Escape drops it. In
    // a closed one each move is a choice at once and fires Change.
    auto to = movedBy(k, dropped_ ? hot_ : index_, 0, ListCount() - 1);
    if (!to) return false;
    if (dropped_) {
        hot_ = *to;
        scrollIntoView(*to);
        // Needed because scrollIntoView redraws only when it scrolls.
        form().app().invalidate();
    } else {
        choose(*to);
    }
    return true;
}

std::string DriveListBox::property(std::string_view n) const {
    if (n == "Drive") return Drive.str();
    if (n == "ListIndex") return std::to_string(index_);
    if (n == "ListCount") return std::to_string(ListCount());
    return ListBase::property(n);
}

bool DriveListBox::setProperty(std::string_view n, const Value& v) {
    if (n == "Drive")
        setDrive(v.text());
    else if (n == "ListIndex")
        ListIndex = v;
    else
        return Control::setProperty(n, v);
    return true;
}

} // namespace forms

#pragma once
// The file, folder and drive lists. They read the folders themselves; a
// folder that cannot be read throws FileError and leaves the list as it was.
// Names are bytes, sorted without regard to (ASCII) case. Both hosts use one
// row height per font size and the same scroll bar, so a point hits the same
// row on the desktop and headless.
#include <functional>
#include <string>
#include <vector>

#include "forms/control.h"
#include "forms/picture.h"
#include "forms/places.h"

namespace forms {

// A property whose reads and writes go through its list (a write may move the
// list and raise its events).
class LiveText {
  public:
    LiveText(std::function<std::string()> get, std::function<void(const std::string&)> set)
        : get_(std::move(get)), set_(std::move(set)) {}
    LiveText(const LiveText&) = delete;
    LiveText& operator=(const LiveText& o) { return *this = o.str(); }
    LiveText& operator=(const std::string& s) {
        set_(s);
        return *this;
    }
    LiveText& operator=(const char* s) { return *this = std::string(s); }
    LiveText& operator=(const Value& v) { return *this = v.text(); }
    std::string str() const { return get_(); }
    operator std::string() const { return get_(); }
    friend std::string operator+(const LiveText& a, const std::string& b) { return a.str() + b; }
    friend std::string operator+(const std::string& a, const LiveText& b) { return a + b.str(); }
    friend std::string operator+(const LiveText& a, const char* b) { return a.str() + b; }
    friend bool operator==(const LiveText& a, const std::string& b) { return a.str() == b; }

  private:
    std::function<std::string()> get_;
    std::function<void(const std::string&)> set_;
};

class LiveInt {
  public:
    LiveInt(std::function<int()> get, std::function<void(int)> set)
        : get_(std::move(get)), set_(std::move(set)) {}
    LiveInt(const LiveInt&) = delete;
    LiveInt& operator=(const LiveInt& o) { return *this = o.get(); }
    LiveInt& operator=(int v) {
        set_(v);
        return *this;
    }
    LiveInt& operator=(const Value& v);
    int get() const { return get_(); }
    operator int() const { return get_(); }

  private:
    std::function<int()> get_;
    std::function<void(int)> set_;
};

// Sizes shared by both hosts, in twips.
struct ListMetrics {
    static constexpr int border = 2 * TwipsPerPixel;     // the sunken edge
    static constexpr int scrollBar = 16 * TwipsPerPixel; // width, and the arrows' height
    static constexpr int minThumb = 8 * TwipsPerPixel;
    static constexpr int indent = 8 * TwipsPerPixel; // per level of the folder list
    static constexpr int dropRows = 8;               // rows a drive list shows dropped
    // One row: the font's size in pixels at 96 dots per inch, plus one.
    static int rowHeight(const Font& f);
};

// Where the parts of a vertical scroll bar lie.
struct ScrollBarLayout {
    Rect bar, up, down, track, thumb;
};
ScrollBarLayout scrollBarLayout(Rect bar, int rows, int visible, int top);

// Whether a name matches a pattern such as "*.KX3" or "*.bmp;*.jpg": * and ?,
// without regard to ASCII case.
bool matchesPattern(const std::string& name, const std::string& pattern);
// Ordering of names without regard to ASCII case (ties by their bytes).
bool caseFreeLess(const std::string& a, const std::string& b);

struct ListDesign {
    PictureBox* Container = nullptr;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = true, Enabled = true;
    int TabIndex = 0;
    bool TabStop = true;
    Color BackColor = Color::sys(SystemColor::Window);
    Color ForeColor = Color::sys(SystemColor::WindowText);
    forms::Font Font = {};
    std::string Pattern = "*.*"; // the file list's
};

// What the three lists share: rows of text, a selection, scrolling and the mouse.
class ListBase : public Control {
  public:
    ListBase(FormBase& form, std::string name, ControlKind kind, const ListDesign& d);
    Color BackColor, ForeColor;
    forms::Font Font;

    // The rows as drawn, top to bottom.
    virtual int rowCount() const = 0;
    virtual std::string rowText(int row) const = 0;
    virtual int rowIndent(int row) const {
        (void)row;
        return 0;
    }
    virtual int selectedRow() const = 0;
    // Where the rows lie, in the control's own twips (inside the border, less the scroll bar).
    virtual Rect rowsArea() const;
    Rect scrollBarArea() const; // empty when every row fits
    int rowHeight() const { return ListMetrics::rowHeight(Font); }
    int visibleRows() const;
    int topRow() const { return top_; }
    void scrollTo(int row);
    void scrollIntoView(int row);
    // The row under a point of the control, or -1.
    int rowAt(Point local) const;
    // The middle of a row's text, where a player would click it (the row in view).
    Point rowPoint(int row) const;
    // List(i) for i from firstIndex() up to endIndex(), and the row it is drawn in.
    virtual int firstIndex() const { return 0; }
    int endIndex() const { return firstIndex() + rowCount(); }
    int rowOfIndex(int index) const { return index - firstIndex(); }
    std::string itemText(int index) const { return item(index); }

    void press(Point local) override;
    void click(Point local) override;
    void doubleClick(Point local) override;
    void wheel(int notches) override;

    std::string property(std::string_view name) const override;

  protected:
    // A row was clicked, or chosen by a key.
    virtual void rowClicked(int row) = 0;
    virtual void rowDoubleClicked(int row) { (void)row; }
    // List(i) of the kind, "" outside.
    virtual std::string item(int index) const = 0;
    // Raises a handler the way the runtime raises events.
    void fire(const std::function<void()>& handler);
    // The bar's rows and visible count for the area it scrolls.
    bool scrollPress(Point local);

  private:
    int top_ = 0;
    bool armed_ = false; // a press of the button on the control, not yet released
};

class FileListBox : public ListBase {
  public:
    FileListBox(FormBase& form, std::string name, const ListDesign& d);
    LiveText Path;
    LiveText Pattern;
    LiveInt ListIndex;
    LiveInt TopIndex;
    std::function<void()> PathChange, PatternChange;

    // The selected file's name, or "".
    std::string FileName() const;
    std::string List(int i) const { return item(i); }
    int ListCount() const { return static_cast<int>(files_.size()); }
    // Reads the folder again; the selected file stays selected while it exists.
    void Refresh();

    int rowCount() const override { return ListCount(); }
    std::string rowText(int row) const override { return item(row); }
    int selectedRow() const override { return index_; }
    bool key(Key k) override;
    std::string property(std::string_view name) const override;
    bool setProperty(std::string_view name, const Value& v) override;

  protected:
    void rowClicked(int row) override;
    void rowDoubleClicked(int row) override;
    std::string item(int index) const override;

  private:
    void setPath(const std::string& text);
    void setPattern(const std::string& p);
    void select(int index);
    std::vector<std::string> read(const std::string& folder) const;
    std::string path_, pattern_;
    std::vector<std::string> files_;
    int index_ = -1;
};

class DirListBox : public ListBase {
  public:
    DirListBox(FormBase& form, std::string name, const ListDesign& d);
    LiveText Path;
    LiveInt ListIndex;
    LiveInt TopIndex;
    std::function<void()> Change;

    // -1 the open folder, -2 its parent and so on up to "/", 0 .. ListCount() − 1 its folders.
    std::string List(int i) const { return item(i); }
    int ListCount() const { return static_cast<int>(subs_.size()); }
    // Reads the open folder again.
    void Refresh();

    int rowCount() const override;
    std::string rowText(int row) const override;
    int rowIndent(int row) const override;
    int selectedRow() const override { return index_ + ancestors(); }
    int firstIndex() const override { return -ancestors(); }
    bool key(Key k) override;
    std::string property(std::string_view name) const override;
    bool setProperty(std::string_view name, const Value& v) override;

  protected:
    void rowClicked(int row) override;
    void rowDoubleClicked(int row) override;
    std::string item(int index) const override;

  private:
    int ancestors() const { return static_cast<int>(chain_.size()); }
    void setPath(const std::string& text);
    static std::vector<std::string> folders(const std::string& folder);
    void show(const std::string& folder, std::vector<std::string> subs);
    void open(int index);
    std::string path_;
    std::vector<std::string> chain_; // "/" down to the open folder
    std::vector<std::string> subs_;  // full paths
    int index_ = -1;
};

class DriveListBox : public ListBase {
  public:
    DriveListBox(FormBase& form, std::string name, const ListDesign& d);
    // The selected place's text, "LABEL (FOLDER)"; written a place's text or folder.
    LiveText Drive;
    LiveInt ListIndex;
    std::function<void()> Change;

    std::string List(int i) const { return item(i); }
    int ListCount() const { return static_cast<int>(places_.size()); }
    const Place* selectedPlace() const;

    // The list of places below (or above) the box, open or not.
    bool dropped() const { return dropped_; }
    void dropDown();
    void closeUp();
    // The rows of the open list lie outside the box.
    Rect rowsArea() const override;
    bool holds(Point local) const override;
    void dismiss() override { closeUp(); }
    // The row marked in the open list (the mouse or the caret keys move it).
    int hotRow() const { return hot_; }

    int rowCount() const override { return ListCount(); }
    std::string rowText(int row) const override { return item(row); }
    int selectedRow() const override { return dropped_ ? hot_ : index_; }
    void click(Point local) override;
    void wheel(int notches) override;
    bool hover(Point local) override;
    bool key(Key k) override;
    std::string property(std::string_view name) const override;
    bool setProperty(std::string_view name, const Value& v) override;

  protected:
    void rowClicked(int row) override;
    std::string item(int index) const override;

  private:
    void choose(int index);
    void setDrive(const std::string& text);
    int dropRows(bool* above) const;
    std::vector<Place> places_;
    int index_ = -1;
    int hot_ = -1;
    bool dropped_ = false;
};

} // namespace forms

#pragma once
// The help viewer: our own window showing the game's help file. The file is
// UTF-8 text: "# " starts a topic (the first topic is the contents page),
// "## " a sub-heading, "- " a list item, and blank lines part paragraphs; a
// line that begins with a number, a bullet or a blank stays a line of its
// own. A list item that names a topic is a link to it.
#include <string>
#include <string_view>
#include <vector>

#include "desktop/scene.h"

namespace desktop {

struct HelpBlock {
    enum Kind { Topic, Heading, Item, Paragraph, Notice };
    Kind kind = Paragraph;
    std::string text;
    friend bool operator==(const HelpBlock&, const HelpBlock&) = default;
};

std::vector<HelpBlock> parseHelp(std::string_view text);

class HelpViewer {
  public:
    // Reads the file; a missing one shows a notice with its path.
    void open(const std::string& path);
    const std::string& path() const { return path_; }
    std::string title = "ヘルプ";
    const std::vector<HelpBlock>& blocks() const { return blocks_; }

    // The window's size at a scale, and its parts once laid out.
    static PxRect windowSize(int scale);
    void layout(Fonts& fonts, int scale);
    const FrameLayout& frame() const { return frame_; }

    void paint(Painter& p, bool closePressed) const;

    // Scrolling, in surface pixels; kept within the text.
    void scrollBy(int dy);
    void scrollTo(int y);
    void scrollLines(int n) { scrollBy(n * lineStep_); }
    void scrollPages(int n) { scrollBy(n * (page_.h - lineStep_)); }
    int scroll() const { return scroll_; }
    int maxScroll() const;

    // A click on the page or its scroll bar; true when something changed.
    bool click(PxPoint p);
    // The topic a link under p leads to, or -1.
    int linkAt(PxPoint p) const;
    // The top of a topic's title in the text, in pixels.
    int topicTop(int topic) const;

  private:
    PxRect thumb() const;
    struct Line {
        int block = 0;
        int x = 0, y = 0; // y in the text, from its top
        std::string text;
        const FontFace* font = nullptr;
        Rgb color = 0;
        int link = -1; // topic index it leads to
        bool rule = false;
    };

    std::string path_;
    std::vector<HelpBlock> blocks_;
    std::vector<Line> lines_;
    std::vector<int> topicY_;
    FrameLayout frame_;
    PxRect page_, bar_, up_, down_;
    int scale_ = 1;
    int height_ = 0;
    int lineStep_ = 16;
    int scroll_ = 0;
};

} // namespace desktop

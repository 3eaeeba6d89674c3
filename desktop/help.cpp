/*
 * Turns help text into blocks, lays these out as positioned lines, and scrolls, hit-tests and
 * paints them. open() fills the blocks, and layout() must follow before painting or clicking,
 * since it sets the rectangles, the line list and the text height. Line positions count from the
 * top of the text; painting and link lookup both subtract the scroll offset. The lines keep
 * pointers to faces owned by Fonts, which must therefore outlive them.
 */
#include "desktop/help.h"

#include "desktop/line_break.h"

#include <algorithm>
#include <cstdint>

#include "forms/run_file.h"

namespace desktop {

namespace {

// Sizes at scale 1; each use multiplies them by the scale.
constexpr int windowW = 460, windowH = 400, margin = 10, barW = 16;

bool startsWith(std::string_view s, std::string_view p) {
    return s.substr(0, p.size()) == p;
}

// Dropping the carriage return lets CRLF files parse like LF ones, and a line of only spaces or
// tabs becomes empty and so parts paragraphs.
std::string trimEnd(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return std::string(s);
}

// A source line that begins with a number, a bullet or a blank is a line of
// its own: numbered steps and lists must not run into one paragraph.
bool ownLine(const std::string& line) {
    // Four bytes hold the longest UTF-8 character, and a second one cut off here does not change
    // the first. The line must not be empty, or front() has nothing to return.
    char32_t c = decodeUtf8(line.substr(0, 4)).front();
    if ((c >= U'0' && c <= U'9') || (c >= U'０' && c <= U'９')) return true;
    if (c >= 0x2460 && c <= 0x24FF) return true; // circled numbers
    return std::u32string_view(U" \t\u3000・●○◎◆◇■□★☆※＊*•‣▪▶▷→").find(c) !=
           std::u32string_view::npos;
}

// Lines of one paragraph join with a blank between Latin words, directly in Japanese.
void joinLine(std::string& para, const std::string& line) {
    if (para.empty()) {
        para = line;
        return;
    }
    // A plain line after a numbered one continues it: "1. Open the" and "door" become "1. Open the
    // door".
    if (ownLine(line)) {
        para += "\n" + line;
        return;
    }
    bool latin = static_cast<unsigned char>(para.back()) < 0x80 &&
                 static_cast<unsigned char>(line.front()) < 0x80;
    para += latin ? " " + line : line;
}

} // namespace

std::vector<HelpBlock> parseHelp(std::string_view raw) {
    std::vector<HelpBlock> out;
    // A byte order mark left in place would keep a "# " on the first line from being recognised.
    if (startsWith(raw, "\xEF\xBB\xBF")) raw.remove_prefix(3);
    // Damage (NUL bytes, broken UTF-8) shows as U+FFFD and is laid out like any text.
    const std::string clean = sanitizeUtf8(raw);
    // This is a view into the cleaned string, which has to live as long as the loop.
    std::string_view text = clean;
    std::string para;
    auto flush = [&] {
        if (!para.empty()) out.push_back({HelpBlock::Paragraph, para});
        para.clear();
    };
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string line = trimEnd(text.substr(at, end - at));
        at = end + 1;
        if (line.empty()) {
            flush();
        } else if (startsWith(line, "## ")) {
            flush();
            out.push_back({HelpBlock::Heading, line.substr(3)});
        } else if (startsWith(line, "# ")) {
            flush();
            out.push_back({HelpBlock::Topic, line.substr(2)});
        } else if (startsWith(line, "- ")) {
            flush();
            out.push_back({HelpBlock::Item, line.substr(2)});
        } else {
            // The markers need their blank, so "#x" and "### x" both end up here as ordinary text.
            joinLine(para, line);
        }
        if (end == text.size()) break;
    }
    // The last paragraph may have no blank line after it to close it.
    flush();
    return out;
}

void HelpViewer::open(const std::string& path) {
    path_ = path;
    // A new file starts at its top; the laid-out lines still show the previous blocks until
    // layout() runs.
    scroll_ = 0;
    std::vector<std::uint8_t> bytes;
    try {
        bytes = forms::readRunFile(path, forms::FileKind::Help);
    } catch (const forms::FileError&) {
        // Missing or damaged alike: the viewer says so and the game goes on.
        blocks_ = {{HelpBlock::Notice, "ヘルプファイルが見つかりません。"},
                   {HelpBlock::Paragraph, path}};
        return;
    }
    blocks_ =
        parseHelp(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

PxRect HelpViewer::windowSize(int scale) {
    return {0, 0, windowW * scale, windowH * scale};
}

void HelpViewer::layout(Fonts& fonts, int s) {
    scale_ = s;
    PxRect size = windowSize(s);
    frame_ = dialogLayout(s, {0, 0}, size.w - 6 * s, size.h - 6 * s - 19 * s, true);
    const PxRect& c = frame_.client;
    bar_ = {c.right() - barW * s, c.y, barW * s, c.h};
    up_ = {bar_.x, bar_.y, bar_.w, barW * s};
    down_ = {bar_.x, bar_.bottom() - barW * s, bar_.w, barW * s};
    page_ = {c.x, c.y, c.w - bar_.w, c.h};

    forms::Font body{"ＭＳ Ｐゴシック", 10, false, false};
    forms::Font topic{"ＭＳ Ｐゴシック", 14, true, false};
    forms::Font heading{"ＭＳ Ｐゴシック", 11, true, false};
    const FontFace* bodyF = fonts.face(body, s);
    const FontFace* topicF = fonts.face(topic, s);
    const FontFace* headF = fonts.face(heading, s);
    lineStep_ = bodyF ? bodyF->height : 16 * s;

    // Titles are gathered in block order, the same order in which topicY_ is filled, so one index
    // serves both. They are gathered first because an item may name a topic further down.
    std::vector<std::string> titles;
    for (auto& b : blocks_)
        if (b.kind == HelpBlock::Topic) titles.push_back(b.text);

    lines_.clear();
    topicY_.clear();
    int y = margin * s;
    int width = page_.w - 2 * margin * s;
    // Wraps the text to w and moves y down one line height per piece. Without a face it adds
    // nothing and leaves y alone.
    auto add = [&](int block, const FontFace* f, const std::string& text, int x, int w, Rgb color,
                   int link) {
        if (!f) return;
        for (auto& piece : wrapText(fonts, f, text, w)) {
            lines_.push_back({block, x, y, piece, f, color, link, false});
            y += f->height;
        }
    };
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        const HelpBlock& b = blocks_[i];
        int bi = static_cast<int>(i);
        switch (b.kind) {
        case HelpBlock::Topic:
            if (i > 0) y += 14 * s;
            // Taken after the gap and before the title, so a link lands on the title itself.
            topicY_.push_back(y);
            add(bi, topicF, b.text, margin * s, width, classic::black, -1);
            // The rule under a title carries no font; paint() draws it as a bar.
            lines_.push_back({bi, margin * s, y + 2 * s, "", nullptr, classic::shadow, -1, true});
            y += 8 * s;
            break;
        case HelpBlock::Heading:
            y += 6 * s;
            add(bi, headF, b.text, margin * s, width, classic::black, -1);
            y += 2 * s;
            break;
        case HelpBlock::Item: {
            // An item naming the first topic stays plain text, because that is the contents page.
            // With topics "Contents" and "Rules", the item "Rules" gets link 1. Of two topics with
            // the same title, the first is the target.
            auto it = std::find(titles.begin(), titles.end(), b.text);
            int link = it == titles.end() || it == titles.begin()
                           ? -1
                           : static_cast<int>(it - titles.begin());
            int top = y;
            add(bi, bodyF, b.text, margin * s + 14 * s, width - 14 * s,
                link >= 0 ? classic::link : classic::black, link);
            // Text and bullet start at the same height, and the next block goes below the lower of
            // the two. With 13-pixel lines from y 100, three lines of text end at 139 and the
            // bullet at 113, so 139 counts.
            int yy = y;
            y = top;
            add(bi, bodyF, "・", margin * s, 14 * s, classic::black, -1);
            y = std::max(y, yy) + 2 * s;
            break;
        }
        case HelpBlock::Paragraph:
            add(bi, bodyF, b.text, margin * s, width, classic::black, -1);
            y += 6 * s;
            break;
        case HelpBlock::Notice:
            add(bi, headF, b.text, margin * s, width, rgb(128, 0, 0), -1);
            y += 6 * s;
            break;
        }
    }
    height_ = y + margin * s;
    // The new height may be smaller than the old one, so the offset is clamped again.
    scrollBy(0);
}

int HelpViewer::maxScroll() const {
    return std::max(0, height_ - page_.h);
}

void HelpViewer::scrollTo(int y) {
    // std::clamp needs its lower bound not above its upper one, which maxScroll() ensures by never
    // going below zero.
    scroll_ = std::clamp(y, 0, maxScroll());
}

void HelpViewer::scrollBy(int dy) {
    scrollTo(scroll_ + dy);
}

int HelpViewer::topicTop(int topic) const {
    if (topic < 0 || topic >= static_cast<int>(topicY_.size())) return 0;
    // Keeps the page margin visible above the title.
    return topicY_[static_cast<std::size_t>(topic)] - margin * scale_;
}

int HelpViewer::linkAt(PxPoint p) const {
    // Lines scrolled out of view still have rectangles, so points outside the page are turned away
    // first.
    if (!page_.contains(p)) return -1;
    for (const Line& l : lines_) {
        if (l.link < 0 || !l.font) continue;
        // The target runs from the start of the text to the page's right edge, wider than the
        // underlined words.
        PxRect r{page_.x + l.x, page_.y + l.y - scroll_, page_.w - l.x, l.font->height};
        if (r.contains(p)) return l.link;
    }
    return -1;
}

bool HelpViewer::click(PxPoint p) {
    int before = scroll_;
    // The arrows lie inside the bar's rectangle, so they are tested before it; otherwise a click
    // on one would scroll a page.
    if (int link = linkAt(p); link >= 0)
        scrollTo(topicTop(link));
    else if (up_.contains(p))
        scrollLines(-1);
    else if (down_.contains(p))
        scrollLines(1);
    else if (bar_.contains(p)) {
        // Above or below the thumb: a page at a time.
        scrollPages(p.y < thumb().y ? -1 : 1);
    }
    // False also when the text was already at the end it was asked to move towards.
    return scroll_ != before;
}

PxRect HelpViewer::thumb() const {
    int track = std::max(0, bar_.h - up_.h - down_.h);
    // The thumb's share of the track is the page's share of the text: a track of 300, a page of
    // 332 and a text of 996 give 100. It stays at least 8 units long while the track allows, and
    // the 1 prevents division by zero.
    int h =
        std::min(track, std::max(8 * scale_, track * page_.h / std::max({height_, page_.h, 1})));
    // The thumb travels over what the track has left: in that example, offset 332 of 664 puts it
    // 100 pixels below the up arrow.
    int y = up_.bottom() + (maxScroll() ? (track - h) * scroll_ / maxScroll() : 0);
    return {bar_.x, y, bar_.w, h};
}

void HelpViewer::paint(Painter& p, bool closePressed) const {
    int s = scale_;
    Decorations d;
    d.title = title;
    d.closePressed = closePressed;
    paintDecorations(p, frame_, d);
    PxRect old = p.clip();
    p.setClip(intersect(old, page_));
    p.fill(page_, classic::white);
    for (const Line& l : lines_) {
        int y = page_.y + l.y - scroll_;
        // Rules come before the font test, which would skip them.
        if (l.rule) {
            p.fill({page_.x + l.x, y, page_.w - 2 * l.x, s}, l.color);
            continue;
        }
        if (!l.font || y + l.font->height < page_.y || y > page_.bottom()) continue;
        p.text({page_.x + l.x, y}, l.font, l.text, l.color);
        if (l.link >= 0)
            p.fill({page_.x + l.x, y + l.font->ascent + s, p.fonts().width(l.font, l.text), s},
                   l.color);
    }
    // Starts again from the caller's clip, because the page's clip would hide the bar.
    p.setClip(intersect(old, bar_));
    // The scroll bar: a dotted track, two arrows, and a thumb as long as the page is.
    p.fill(bar_, rgb(224, 224, 224));
    for (const PxRect& r : {up_, down_, thumb()}) {
        p.fill(r, classic::face);
        p.raised(r);
    }
    p.glyph(Glyph::ArrowUp, up_, classic::black);
    p.glyph(Glyph::ArrowDown, down_, classic::black);
    p.setClip(old);
}

} // namespace desktop

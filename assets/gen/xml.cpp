/*
 * Reads XML text into a tree of nodes by recursive descent in a single forward pass. One position
 * moves through the text, and each reading method starts where the last one stopped and leaves it
 * just past what it consumed. Errors throw at once with the line of that position, so a caller
 * gets either a whole tree or an exception.
 */
#include "xml.h"

#include <cctype>
#include <stdexcept>

namespace assetgen {

namespace {

// Holds only a reference to the text, which must outlive the reader.
class Reader {
  public:
    explicit Reader(const std::string& t) : t_(t) {}

    std::unique_ptr<XmlNode> document() {
        std::unique_ptr<XmlNode> root;
        while (true) {
            // Runs before and after the root, so comments and blank space may follow it, while a
            // second element or stray text is an error.
            skipMisc();
            if (pos_ >= t_.size()) break;
            if (t_[pos_] != '<') fail("text outside the root element");
            auto node = element();
            if (root) fail("more than one root element");
            root = std::move(node);
        }
        if (!root) fail("no root element");
        return root;
    }

  private:
    // Counts the line breaks before the current position, so the line is where reading stopped;
    // for an unclosed attribute that is where its value begins.
    [[noreturn]] void fail(const std::string& why) const {
        int line = 1;
        for (std::size_t i = 0; i < pos_ && i < t_.size(); ++i)
            if (t_[i] == '\n') ++line;
        throw std::runtime_error("xml line " + std::to_string(line) + ": " + why);
    }
    bool starts(const char* s) const {
        return t_.compare(pos_, std::char_traits<char>::length(s), s) == 0;
    }
    void skipSpace() {
        while (pos_ < t_.size() && std::isspace(static_cast<unsigned char>(t_[pos_])))
            ++pos_;
    }
    // Leaves the position just after the end mark; without one, the rest of the text cannot be
    // read and it fails.
    void skipTo(const char* end) {
        auto at = t_.find(end, pos_);
        if (at == std::string::npos) fail(std::string("missing ") + end);
        pos_ = at + std::char_traits<char>::length(end);
    }
    // Comments, declarations and processing instructions between elements.
    void skipMisc() {
        // The comment test must precede the one for "<!", which would stop at the first '>' inside
        // a comment.
        while (true) {
            skipSpace();
            if (starts("<!--"))
                skipTo("-->");
            else if (starts("<?"))
                skipTo("?>");
            else if (starts("<!"))
                skipTo(">");
            else
                return;
        }
    }
    std::string name() {
        auto b = pos_;
        while (pos_ < t_.size() &&
               (std::isalnum(static_cast<unsigned char>(t_[pos_])) || t_[pos_] == '-' ||
                t_[pos_] == '_' || t_[pos_] == ':' || t_[pos_] == '.'))
            ++pos_;
        if (b == pos_) fail("name expected");
        return t_.substr(b, pos_ - b);
    }
    // Goes through the text once and does not look at its own output again, so "&amp;lt;" becomes
    // "&lt;" and not "<". Unknown and numeric entities stay as written, as does an ampersand with
    // no semicolon after it.
    static std::string unescape(const std::string& s) {
        std::string out;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] != '&') {
                out += s[i];
                continue;
            }
            auto semi = s.find(';', i);
            if (semi == std::string::npos) {
                out += s[i];
                continue;
            }
            auto ent = s.substr(i + 1, semi - i - 1);
            if (ent == "lt")
                out += '<';
            else if (ent == "gt")
                out += '>';
            else if (ent == "amp")
                out += '&';
            else if (ent == "quot")
                out += '"';
            else if (ent == "apos")
                out += '\'';
            else
                out += "&" + ent + ";";
            i = semi;
        }
        return out;
    }
    // Expects the position on '<' and returns with it after the element's end, whether that is
    // "/>" or the closing tag. Children are read by calling itself.
    std::unique_ptr<XmlNode> element() {
        ++pos_; // '<'
        auto node = std::make_unique<XmlNode>();
        node->name = name();
        while (true) {
            skipSpace();
            if (pos_ >= t_.size()) fail("unterminated tag");
            if (starts("/>")) {
                pos_ += 2;
                return node;
            }
            if (t_[pos_] == '>') {
                ++pos_;
                break;
            }
            auto key = name();
            skipSpace();
            if (pos_ >= t_.size() || t_[pos_] != '=') fail("'=' expected after " + key);
            ++pos_;
            skipSpace();
            if (pos_ >= t_.size() || (t_[pos_] != '"' && t_[pos_] != '\'')) fail("quote expected");
            // Only the same kind of quote ends the value, so the other kind may appear inside it.
            char q = t_[pos_++];
            auto end = t_.find(q, pos_);
            if (end == std::string::npos) fail("unterminated attribute");
            // If an attribute is repeated, the last value wins.
            node->attrs[key] = unescape(t_.substr(pos_, end - pos_));
            pos_ = end + 1;
        }
        // Content: child elements; text is skipped.
        while (true) {
            // Jumping to the next '<' is what drops the text content.
            auto lt = t_.find('<', pos_);
            if (lt == std::string::npos) fail("missing </" + node->name + ">");
            pos_ = lt;
            // Comments, CDATA, instructions and closing tags must be ruled out first, since
            // element() would fail to find a name after their '<'.
            if (starts("<!--"))
                skipTo("-->");
            else if (starts("<![CDATA["))
                skipTo("]]>");
            else if (starts("<?"))
                skipTo("?>");
            else if (starts("</")) {
                pos_ += 2;
                auto n = name();
                // Names must match exactly, including case, so wrongly nested tags are caught
                // here.
                if (n != node->name) fail("</" + n + "> closes <" + node->name + ">");
                skipSpace();
                if (pos_ >= t_.size() || t_[pos_] != '>') fail("'>' expected");
                ++pos_;
                return node;
            } else
                node->children.push_back(element());
        }
    }

    const std::string& t_;
    std::size_t pos_ = 0;
};

} // namespace

// The nodes hold their own copies of names and values, so the tree stays valid after the text is
// gone.
std::unique_ptr<XmlNode> parseXml(const std::string& text) {
    return Reader(text).document();
}

} // namespace assetgen

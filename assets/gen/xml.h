#pragma once
// A very small XML reader: elements, attributes and comments. Enough for the
// pictures we keep as SVG; text content and entities beyond the basic five are
// ignored.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace assetgen {

struct XmlNode {
    std::string name;
    std::map<std::string, std::string> attrs;
    std::vector<std::unique_ptr<XmlNode>> children;

    const std::string* attr(const std::string& key) const {
        auto it = attrs.find(key);
        return it == attrs.end() ? nullptr : &it->second;
    }
};

// Throws std::runtime_error with a line number on malformed input.
std::unique_ptr<XmlNode> parseXml(const std::string& text);

} // namespace assetgen

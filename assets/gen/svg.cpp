#include "svg.h"

#include "raster.h"
#include "xml.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <stdexcept>

namespace assetgen {

namespace {

using Rgb = std::array<float, 3>;

[[noreturn]] void fail(const std::string& why) {
    throw std::runtime_error("svg: " + why);
}

// ---- small parsing helpers ----

struct Scanner {
    const std::string& s;
    std::size_t p = 0;
    void skip() {
        while (p < s.size() && (std::isspace(static_cast<unsigned char>(s[p])) || s[p] == ','))
            ++p;
    }
    bool done() {
        skip();
        return p >= s.size();
    }
    bool number(double& out) {
        skip();
        if (p >= s.size()) return false;
        const char* b = s.c_str() + p;
        char* e = nullptr;
        out = std::strtod(b, &e);
        if (e == b) return false;
        p += static_cast<std::size_t>(e - b);
        return true;
    }
    double need() {
        double v;
        if (!number(v)) fail("number expected in '" + s + "'");
        return v;
    }
    // Arc flags may be written without separators ("a5 5 0 01 10 10").
    double flag() {
        skip();
        if (p < s.size() && (s[p] == '0' || s[p] == '1')) return s[p++] == '1' ? 1 : 0;
        fail("arc flag expected in '" + s + "'");
    }
};

double toNumber(const std::string& v) {
    const char* b = v.c_str();
    char* e = nullptr;
    double r = std::strtod(b, &e);
    if (e == b) fail("number expected, got '" + v + "'");
    return r;
}

std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

bool parseColor(const std::string& raw, Rgb& out) {
    std::string v = trim(raw);
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        fail(std::string("bad hex digit ") + c);
    };
    if (!v.empty() && v[0] == '#') {
        if (v.size() == 4) {
            for (int i = 0; i < 3; ++i)
                out[static_cast<std::size_t>(i)] =
                    static_cast<float>(hex(v[static_cast<std::size_t>(i) + 1]) * 17) / 255.0f;
            return true;
        }
        if (v.size() == 7) {
            for (int i = 0; i < 3; ++i)
                out[static_cast<std::size_t>(i)] =
                    static_cast<float>(hex(v[static_cast<std::size_t>(2 * i + 1)]) * 16 +
                                       hex(v[static_cast<std::size_t>(2 * i + 2)])) /
                    255.0f;
            return true;
        }
        fail("bad colour " + v);
    }
    if (v.rfind("rgb(", 0) == 0) {
        Scanner sc{v, 4};
        for (int i = 0; i < 3; ++i) {
            double c = sc.need();
            sc.skip();
            if (sc.p < v.size() && v[sc.p] == '%') {
                c *= 2.55;
                ++sc.p;
            }
            out[static_cast<std::size_t>(i)] =
                static_cast<float>(std::clamp(c, 0.0, 255.0) / 255.0);
        }
        return true;
    }
    static const std::pair<const char*, unsigned> named[] = {
        {"black", 0x000000},   {"white", 0xffffff},  {"red", 0xff0000},    {"lime", 0x00ff00},
        {"green", 0x008000},   {"blue", 0x0000ff},   {"yellow", 0xffff00}, {"cyan", 0x00ffff},
        {"magenta", 0xff00ff}, {"gray", 0x808080},   {"grey", 0x808080},   {"silver", 0xc0c0c0},
        {"maroon", 0x800000},  {"navy", 0x000080},   {"olive", 0x808000},  {"teal", 0x008080},
        {"purple", 0x800080},  {"orange", 0xffa500}, {"brown", 0xa52a2a},  {"pink", 0xffc0cb}};
    for (auto& [n, c] : named)
        if (v == n) {
            out = {static_cast<float>((c >> 16) & 255) / 255.0f,
                   static_cast<float>((c >> 8) & 255) / 255.0f,
                   static_cast<float>(c & 255) / 255.0f};
            return true;
        }
    return false;
}

std::string urlId(const std::string& v) {
    auto s = trim(v);
    if (s.rfind("url(", 0) != 0) return "";
    auto b = s.find('#'), e = s.find(')');
    if (b == std::string::npos || e == std::string::npos || e < b) fail("bad url " + s);
    return s.substr(b + 1, e - b - 1);
}

Mat parseTransform(const std::string& v) {
    Mat m;
    std::size_t p = 0;
    while (true) {
        while (p < v.size() && (std::isspace(static_cast<unsigned char>(v[p])) || v[p] == ','))
            ++p;
        if (p >= v.size()) break;
        auto open = v.find('(', p), close = v.find(')', p);
        if (open == std::string::npos || close == std::string::npos) fail("bad transform " + v);
        std::string name = trim(v.substr(p, open - p));
        std::string argText = v.substr(open + 1, close - open - 1);
        Scanner sc{argText};
        std::vector<double> a;
        double x;
        while (sc.number(x))
            a.push_back(x);
        Mat t;
        auto arg = [&](std::size_t i, double def) { return i < a.size() ? a[i] : def; };
        if (name == "matrix" && a.size() == 6)
            t = {a[0], a[1], a[2], a[3], a[4], a[5]};
        else if (name == "translate")
            t = {1, 0, 0, 1, arg(0, 0), arg(1, 0)};
        else if (name == "scale")
            t = {arg(0, 1), 0, 0, arg(1, arg(0, 1)), 0, 0};
        else if (name == "rotate") {
            double r = arg(0, 0) * std::numbers::pi / 180, cx = arg(1, 0), cy = arg(2, 0);
            Mat rot{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
            t = Mat{1, 0, 0, 1, cx, cy} * rot * Mat{1, 0, 0, 1, -cx, -cy};
        } else if (name == "skewX")
            t = {1, 0, std::tan(arg(0, 0) * std::numbers::pi / 180), 1, 0, 0};
        else if (name == "skewY")
            t = {1, std::tan(arg(0, 0) * std::numbers::pi / 180), 0, 1, 0, 0};
        else
            fail("unknown transform " + name);
        m = m * t;
        p = close + 1;
    }
    return m;
}

// ---- geometry: paths flattened to polylines ----

class PathBuilder {
  public:
    explicit PathBuilder(double scale) : scale_(std::max(scale, 1e-6)) {}
    std::vector<Subpath> paths;

    void moveTo(Pt p) {
        paths.push_back({{p}, false});
        cur_ = start_ = p;
    }
    void lineTo(Pt p) {
        ensure();
        paths.back().pts.push_back(p);
        cur_ = p;
    }
    void close() {
        if (paths.empty()) return;
        paths.back().closed = true;
        cur_ = start_;
    }
    void cubic(Pt c1, Pt c2, Pt p) {
        ensure();
        double len = dist(cur_, c1) + dist(c1, c2) + dist(c2, p);
        int n = std::clamp(static_cast<int>(std::ceil(len * scale_ / 2.0)), 2, 256);
        Pt p0 = cur_;
        for (int i = 1; i <= n; ++i) {
            double t = static_cast<double>(i) / n, u = 1 - t;
            paths.back().pts.push_back(
                {u * u * u * p0.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * p.x,
                 u * u * u * p0.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * p.y});
        }
        cur_ = p;
    }
    void quad(Pt c, Pt p) {
        Pt p0 = cur_;
        cubic({p0.x + 2.0 / 3 * (c.x - p0.x), p0.y + 2.0 / 3 * (c.y - p0.y)},
              {p.x + 2.0 / 3 * (c.x - p.x), p.y + 2.0 / 3 * (c.y - p.y)}, p);
    }
    // Elliptical arc from the current point, SVG endpoint parameters.
    void arc(double rx, double ry, double phiDeg, bool large, bool sweep, Pt p) {
        ensure();
        Pt p0 = cur_;
        if (rx == 0 || ry == 0 || (p0.x == p.x && p0.y == p.y)) {
            lineTo(p);
            return;
        }
        rx = std::fabs(rx);
        ry = std::fabs(ry);
        double phi = phiDeg * std::numbers::pi / 180, cs = std::cos(phi), sn = std::sin(phi);
        double dx = (p0.x - p.x) / 2, dy = (p0.y - p.y) / 2;
        double x1 = cs * dx + sn * dy, y1 = -sn * dx + cs * dy;
        double lam = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
        if (lam > 1) {
            rx *= std::sqrt(lam);
            ry *= std::sqrt(lam);
        }
        double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
        double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
        double k = std::sqrt(std::max(0.0, num / den)) * (large == sweep ? -1 : 1);
        double cxp = k * rx * y1 / ry, cyp = -k * ry * x1 / rx;
        double cx = cs * cxp - sn * cyp + (p0.x + p.x) / 2,
               cy = sn * cxp + cs * cyp + (p0.y + p.y) / 2;
        auto angle = [](double ux, double uy, double vx, double vy) {
            return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
        };
        double th1 = angle(1, 0, (x1 - cxp) / rx, (y1 - cyp) / ry);
        double dth = angle((x1 - cxp) / rx, (y1 - cyp) / ry, (-x1 - cxp) / rx, (-y1 - cyp) / ry);
        if (!sweep && dth > 0) dth -= 2 * std::numbers::pi;
        if (sweep && dth < 0) dth += 2 * std::numbers::pi;
        int n = std::clamp(
            static_cast<int>(std::ceil(std::fabs(dth) * std::max(rx, ry) * scale_ / 2.0)), 2, 256);
        for (int i = 1; i <= n; ++i) {
            double th = th1 + dth * i / n;
            double ex = rx * std::cos(th), ey = ry * std::sin(th);
            paths.back().pts.push_back({cs * ex - sn * ey + cx, sn * ex + cs * ey + cy});
        }
        paths.back().pts.back() = p;
        cur_ = p;
    }
    Pt current() const { return cur_; }

  private:
    static double dist(Pt a, Pt b) { return std::hypot(a.x - b.x, a.y - b.y); }
    void ensure() {
        if (paths.empty() || paths.back().closed) {
            Pt c = cur_;
            paths.push_back({{c}, false});
        }
    }
    double scale_;
    Pt cur_, start_;
};

void parsePathData(const std::string& d, PathBuilder& b) {
    Scanner sc{d};
    char cmd = 0;
    Pt lastCtrl;
    char prev = 0;
    while (true) {
        sc.skip();
        if (sc.p >= d.size()) break;
        char c = d[sc.p];
        if (std::isalpha(static_cast<unsigned char>(c)) && c != 'e' && c != 'E') {
            cmd = c;
            ++sc.p;
        } else if (cmd == 0)
            fail("path must start with a command: " + d);
        bool rel = std::islower(static_cast<unsigned char>(cmd)) != 0;
        Pt cur = b.current();
        auto pt = [&]() {
            double x = sc.need(), y = sc.need();
            return rel ? Pt{cur.x + x, cur.y + y} : Pt{x, y};
        };
        char up = static_cast<char>(std::toupper(static_cast<unsigned char>(cmd)));
        switch (up) {
        case 'M':
            b.moveTo(pt());
            cmd = rel ? 'l' : 'L'; // further pairs are lines
            break;
        case 'L':
            b.lineTo(pt());
            break;
        case 'H': {
            double x = sc.need();
            b.lineTo({rel ? cur.x + x : x, cur.y});
            break;
        }
        case 'V': {
            double y = sc.need();
            b.lineTo({cur.x, rel ? cur.y + y : y});
            break;
        }
        case 'C': {
            Pt c1 = pt(), c2 = pt(), p = pt();
            b.cubic(c1, c2, p);
            lastCtrl = c2;
            break;
        }
        case 'S': {
            Pt c1 = (prev == 'C' || prev == 'S')
                        ? Pt{2 * cur.x - lastCtrl.x, 2 * cur.y - lastCtrl.y}
                        : cur;
            Pt c2 = pt(), p = pt();
            b.cubic(c1, c2, p);
            lastCtrl = c2;
            break;
        }
        case 'Q': {
            Pt c = pt(), p = pt();
            b.quad(c, p);
            lastCtrl = c;
            break;
        }
        case 'T': {
            Pt c = (prev == 'Q' || prev == 'T') ? Pt{2 * cur.x - lastCtrl.x, 2 * cur.y - lastCtrl.y}
                                                : cur;
            Pt p = pt();
            b.quad(c, p);
            lastCtrl = c;
            break;
        }
        case 'A': {
            double rx = sc.need(), ry = sc.need(), rot = sc.need();
            bool large = sc.flag() != 0, sweep = sc.flag() != 0;
            Pt p = pt();
            b.arc(rx, ry, rot, large, sweep, p);
            break;
        }
        case 'Z':
            b.close();
            break;
        default:
            fail(std::string("unknown path command ") + cmd);
        }
        prev = up;
        if (up == 'Z') {
            // Z takes no arguments; a number after it would loop forever.
            sc.skip();
            if (sc.p < d.size() && !std::isalpha(static_cast<unsigned char>(d[sc.p])))
                fail("numbers after Z in path: " + d);
        }
    }
}

// ---- styles ----

struct Paint {
    enum Kind { None, Color, Ref } kind = None;
    Rgb color{0, 0, 0};
    std::string ref;
};

struct Style {
    Paint fill{Paint::Color, {0, 0, 0}, ""};
    Paint stroke;
    double strokeWidth = 1, fillOpacity = 1, strokeOpacity = 1, opacity = 1;
    bool evenOdd = false;
    Cap cap = Cap::Butt;
    Join join = Join::Miter;
    double miterLimit = 4;
    bool hidden = false;
};

Paint parsePaint(const std::string& v) {
    Paint p;
    auto s = trim(v);
    if (s == "none" || s == "transparent") return p;
    if (auto id = urlId(s); !id.empty()) {
        p.kind = Paint::Ref;
        p.ref = id;
        return p;
    }
    if (s == "currentColor") {
        p.kind = Paint::Color;
        return p;
    }
    if (!parseColor(s, p.color)) fail("bad paint '" + s + "'");
    p.kind = Paint::Color;
    return p;
}

// ---- the renderer ----

struct Stop {
    double offset;
    Rgb color;
    float opacity;
};

class Renderer {
  public:
    Renderer(const XmlNode& root, const Vars& vars) : root_(root), vars_(vars) {
        index(root);
        width_ = static_cast<int>(std::lround(number(root, "width", 0)));
        height_ = static_cast<int>(std::lround(number(root, "height", 0)));
        if (width_ <= 0 || height_ <= 0 || width_ > 4096 || height_ > 4096)
            fail("the svg element needs a width and height in pixels");
        img_.width = width_;
        img_.height = height_;
        img_.rgb.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3,
                        1.0f);
    }

    Image run() {
        Mat m;
        if (auto vb = get(root_, "viewBox")) {
            Scanner sc{*vb};
            double x = sc.need(), y = sc.need(), w = sc.need(), h = sc.need();
            m = Mat{width_ / w, 0, 0, height_ / h, -x * width_ / w, -y * height_ / h};
        }
        Style st;
        children(root_, m, st, nullptr, 0);
        return std::move(img_);
    }

  private:
    using Mask = std::shared_ptr<const std::vector<float>>;

    void index(const XmlNode& n) {
        if (auto id = n.attr("id")) ids_[*id] = &n;
        for (auto& c : n.children)
            index(*c);
    }
    // Attribute value with {expressions} worked out; style="" wins over attributes.
    std::optional<std::string> get(const XmlNode& n, const std::string& key) const {
        if (auto style = n.attr("style")) {
            std::size_t p = 0;
            while (p < style->size()) {
                auto semi = style->find(';', p);
                auto part =
                    style->substr(p, semi == std::string::npos ? std::string::npos : semi - p);
                auto colon = part.find(':');
                if (colon != std::string::npos && trim(part.substr(0, colon)) == key)
                    return expandBraces(trim(part.substr(colon + 1)), vars_);
                if (semi == std::string::npos) break;
                p = semi + 1;
            }
        }
        if (auto v = n.attr(key)) return expandBraces(*v, vars_);
        return std::nullopt;
    }
    double number(const XmlNode& n, const std::string& key, double def) const {
        auto v = get(n, key);
        return v ? toNumber(*v) : def;
    }
    const XmlNode* byId(const std::string& id) const {
        auto it = ids_.find(id);
        if (it == ids_.end()) fail("no element with id " + id);
        return it->second;
    }

    Style inherit(const XmlNode& n, Style st) const {
        if (auto v = get(n, "fill")) st.fill = parsePaint(*v);
        if (auto v = get(n, "stroke")) st.stroke = parsePaint(*v);
        if (auto v = get(n, "stroke-width")) st.strokeWidth = toNumber(*v);
        if (auto v = get(n, "fill-opacity")) st.fillOpacity = toNumber(*v);
        if (auto v = get(n, "stroke-opacity")) st.strokeOpacity = toNumber(*v);
        if (auto v = get(n, "opacity")) st.opacity *= toNumber(*v);
        if (auto v = get(n, "fill-rule")) st.evenOdd = trim(*v) == "evenodd";
        if (auto v = get(n, "stroke-linecap")) {
            auto s = trim(*v);
            st.cap = s == "round" ? Cap::Round : s == "square" ? Cap::Square : Cap::Butt;
        }
        if (auto v = get(n, "stroke-linejoin")) {
            auto s = trim(*v);
            st.join = s == "round" ? Join::Round : s == "bevel" ? Join::Bevel : Join::Miter;
        }
        if (auto v = get(n, "stroke-miterlimit")) st.miterLimit = toNumber(*v);
        if (auto v = get(n, "display"); v && trim(*v) == "none") st.hidden = true;
        if (auto v = get(n, "visibility"); v && trim(*v) == "hidden") st.hidden = true;
        return st;
    }

    Mask clipOf(const XmlNode& n, const Mat& m, Mask mask) {
        auto v = get(n, "clip-path");
        if (!v) return mask;
        auto id = urlId(*v);
        if (id.empty()) return mask;
        const XmlNode* clip = byId(id);
        auto out = std::make_shared<std::vector<float>>(
            static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0.0f);
        std::function<void(const XmlNode&, const Mat&)> walk = [&](const XmlNode& c,
                                                                   const Mat& cm) {
            for (auto& ch : c.children) {
                Mat mm = cm;
                if (auto t = get(*ch, "transform")) mm = cm * parseTransform(*t);
                if (ch->name == "g") {
                    walk(*ch, mm);
                    continue;
                }
                const XmlNode* shape = ch.get();
                Mat sm = mm;
                if (ch->name == "use") {
                    auto href = get(*ch, "href");
                    if (!href) href = get(*ch, "xlink:href");
                    if (!href || href->empty() || (*href)[0] != '#') fail("use needs href=\"#id\"");
                    shape = byId(href->substr(1));
                    sm = mm * Mat{1, 0, 0, 1, number(*ch, "x", 0), number(*ch, "y", 0)};
                    if (auto t = get(*shape, "transform")) sm = sm * parseTransform(*t);
                }
                auto geo = geometry(*shape, sm);
                if (geo.empty()) continue;
                std::vector<Poly> polys;
                for (auto& sp : geo)
                    polys.push_back(device(sp.pts, sm));
                bool eo = false;
                if (auto r = get(*shape, "clip-rule")) eo = trim(*r) == "evenodd";
                auto cov = rasterize(polys, eo, width_, height_);
                for (int y = cov.y0; y < cov.y1; ++y)
                    for (int x = cov.x0; x < cov.x1; ++x) {
                        auto i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                 static_cast<std::size_t>(x);
                        float a = cov.cover[i];
                        (*out)[i] = 1 - (1 - (*out)[i]) * (1 - a);
                    }
            }
        };
        walk(*clip, m);
        if (mask)
            for (std::size_t i = 0; i < out->size(); ++i)
                (*out)[i] *= (*mask)[i];
        return out;
    }

    void children(const XmlNode& n, const Mat& m, const Style& st, Mask mask, int depth) {
        for (auto& c : n.children)
            element(*c, m, st, mask, depth);
    }

    void element(const XmlNode& n, const Mat& parent, const Style& parentStyle, Mask mask,
                 int depth) {
        if (depth > 32) fail("elements nested too deep (a use that refers to itself?)");
        const std::string& tag = n.name;
        if (tag == "defs" || tag == "linearGradient" || tag == "radialGradient" ||
            tag == "clipPath" || tag == "title" || tag == "desc" || tag == "metadata" ||
            tag == "style" || tag == "symbol")
            return;
        if (tag.find(':') != std::string::npos) return; // editor-specific elements
        Style st = inherit(n, parentStyle);
        if (st.hidden) return;
        Mat m = parent;
        if (auto t = get(n, "transform")) m = parent * parseTransform(*t);
        mask = clipOf(n, m, mask);
        if (tag == "g" || tag == "svg" || tag == "a") {
            children(n, m, st, mask, depth + 1);
            return;
        }
        if (tag == "use") {
            auto href = get(n, "href");
            if (!href) href = get(n, "xlink:href");
            if (!href || href->empty() || (*href)[0] != '#') fail("use needs href=\"#id\"");
            Mat um = m * Mat{1, 0, 0, 1, number(n, "x", 0), number(n, "y", 0)};
            element(*byId(href->substr(1)), um, st, mask, depth + 1);
            return;
        }
        auto geo = geometry(n, m);
        if (geo.empty()) return;
        draw(geo, m, st, mask);
    }

    // The element's outline in its own user space.
    std::vector<Subpath> geometry(const XmlNode& n, const Mat& m) const {
        PathBuilder b(m.scale());
        const std::string& tag = n.name;
        if (tag == "rect") {
            double x = number(n, "x", 0), y = number(n, "y", 0), w = number(n, "width", 0),
                   h = number(n, "height", 0);
            double rx = number(n, "rx", -1), ry = number(n, "ry", -1);
            if (rx < 0) rx = ry;
            if (ry < 0) ry = rx;
            rx = std::clamp(rx, 0.0, w / 2);
            ry = std::clamp(ry, 0.0, h / 2);
            if (w <= 0 || h <= 0) return {};
            if (rx <= 0 || ry <= 0) {
                b.moveTo({x, y});
                b.lineTo({x + w, y});
                b.lineTo({x + w, y + h});
                b.lineTo({x, y + h});
            } else {
                b.moveTo({x + rx, y});
                b.lineTo({x + w - rx, y});
                b.arc(rx, ry, 0, false, true, {x + w, y + ry});
                b.lineTo({x + w, y + h - ry});
                b.arc(rx, ry, 0, false, true, {x + w - rx, y + h});
                b.lineTo({x + rx, y + h});
                b.arc(rx, ry, 0, false, true, {x, y + h - ry});
                b.lineTo({x, y + ry});
                b.arc(rx, ry, 0, false, true, {x + rx, y});
            }
            b.close();
        } else if (tag == "circle" || tag == "ellipse") {
            double cx = number(n, "cx", 0), cy = number(n, "cy", 0);
            double rx = tag == "circle" ? number(n, "r", 0) : number(n, "rx", 0);
            double ry = tag == "circle" ? rx : number(n, "ry", 0);
            if (rx <= 0 || ry <= 0) return {};
            b.moveTo({cx + rx, cy});
            b.arc(rx, ry, 0, false, true, {cx - rx, cy});
            b.arc(rx, ry, 0, false, true, {cx + rx, cy});
            b.close();
        } else if (tag == "line") {
            b.moveTo({number(n, "x1", 0), number(n, "y1", 0)});
            b.lineTo({number(n, "x2", 0), number(n, "y2", 0)});
        } else if (tag == "polyline" || tag == "polygon") {
            auto pts = get(n, "points");
            if (!pts) return {};
            Scanner sc{*pts};
            double x, y;
            bool first = true;
            while (sc.number(x)) {
                y = sc.need();
                if (first)
                    b.moveTo({x, y});
                else
                    b.lineTo({x, y});
                first = false;
            }
            if (tag == "polygon") b.close();
        } else if (tag == "path") {
            auto d = get(n, "d");
            if (!d) return {};
            parsePathData(*d, b);
        } else
            fail("unsupported element <" + tag + ">");
        return b.paths;
    }

    static Poly device(const std::vector<Pt>& pts, const Mat& m) {
        Poly p;
        p.reserve(pts.size());
        for (const Pt& q : pts)
            p.push_back(m.apply(q));
        return p;
    }

    void draw(const std::vector<Subpath>& geo, const Mat& m, const Style& st, const Mask& mask) {
        double bx0 = 1e300, by0 = 1e300, bx1 = -1e300, by1 = -1e300;
        for (auto& sp : geo)
            for (auto& p : sp.pts) {
                bx0 = std::min(bx0, p.x);
                by0 = std::min(by0, p.y);
                bx1 = std::max(bx1, p.x);
                by1 = std::max(by1, p.y);
            }
        Mat bbox{std::max(bx1 - bx0, 1e-9), 0, 0, std::max(by1 - by0, 1e-9), bx0, by0};
        if (st.fill.kind != Paint::None) {
            std::vector<Poly> polys;
            for (auto& sp : geo)
                polys.push_back(device(sp.pts, m));
            composite(rasterize(polys, st.evenOdd, width_, height_), st.fill,
                      st.fillOpacity * st.opacity, m, bbox, mask);
        }
        if (st.stroke.kind != Paint::None && st.strokeWidth > 0) {
            auto outline =
                strokeOutline(geo, st.strokeWidth, st.cap, st.join, st.miterLimit, m.scale());
            for (auto& p : outline)
                p = device(p, m);
            composite(rasterize(outline, false, width_, height_), st.stroke,
                      st.strokeOpacity * st.opacity, m, bbox, mask);
        }
    }

    // A gradient as a colour per device pixel.
    struct Gradient {
        bool radial = false;
        Mat toGradient; // device -> gradient space
        double x1 = 0, y1 = 0, x2 = 1, y2 = 0, cx = 0.5, cy = 0.5, r = 0.5;
        bool reflect = false, repeat = false;
        std::vector<Stop> stops;
        std::pair<Rgb, float> at(double px, double py) const {
            Pt g = toGradient.apply({px, py});
            double t;
            if (radial)
                t = std::hypot(g.x - cx, g.y - cy) / std::max(r, 1e-9);
            else {
                double dx = x2 - x1, dy = y2 - y1, l2 = dx * dx + dy * dy;
                t = l2 > 0 ? ((g.x - x1) * dx + (g.y - y1) * dy) / l2 : 0;
            }
            if (repeat)
                t -= std::floor(t);
            else if (reflect) {
                t = std::fmod(std::fabs(t), 2.0);
                if (t > 1) t = 2 - t;
            }
            if (stops.empty()) return {{0, 0, 0}, 0};
            if (t <= stops.front().offset) return {stops.front().color, stops.front().opacity};
            if (t >= stops.back().offset) return {stops.back().color, stops.back().opacity};
            for (std::size_t i = 1; i < stops.size(); ++i)
                if (t <= stops[i].offset) {
                    const Stop& a = stops[i - 1];
                    const Stop& b = stops[i];
                    double span = b.offset - a.offset;
                    float u = span > 0 ? static_cast<float>((t - a.offset) / span) : 1.0f;
                    Rgb c;
                    for (std::size_t k = 0; k < 3; ++k)
                        c[k] = a.color[k] + (b.color[k] - a.color[k]) * u;
                    return {c, a.opacity + (b.opacity - a.opacity) * u};
                }
            return {stops.back().color, stops.back().opacity};
        }
    };

    // Gradient attributes may come from the element it refers to with href.
    std::optional<std::string> gradAttr(const XmlNode* g, const std::string& key) const {
        for (int hops = 0; g && hops < 8; ++hops) {
            if (auto v = get(*g, key)) return v;
            auto href = get(*g, "href");
            if (!href) href = get(*g, "xlink:href");
            g = href && !href->empty() && (*href)[0] == '#' ? byId(href->substr(1)) : nullptr;
        }
        return std::nullopt;
    }

    Gradient gradient(const std::string& id, const Mat& m, const Mat& bbox) const {
        const XmlNode* g = byId(id);
        Gradient gr;
        gr.radial = g->name == "radialGradient";
        if (!gr.radial && g->name != "linearGradient") fail(id + " is not a gradient");
        auto num = [&](const char* key, double def) {
            auto v = gradAttr(g, key);
            if (!v) return def;
            auto s = trim(*v);
            double x = toNumber(s);
            return !s.empty() && s.back() == '%' ? x / 100 : x;
        };
        gr.x1 = num("x1", 0);
        gr.y1 = num("y1", 0);
        gr.x2 = num("x2", 1);
        gr.y2 = num("y2", 0);
        gr.cx = num("cx", 0.5);
        gr.cy = num("cy", 0.5);
        gr.r = num("r", 0.5);
        auto units = gradAttr(g, "gradientUnits");
        Mat space = m;
        if (!units || trim(*units) != "userSpaceOnUse") space = m * bbox;
        if (auto t = gradAttr(g, "gradientTransform")) space = space * parseTransform(*t);
        gr.toGradient = space.inverse();
        if (auto s = gradAttr(g, "spreadMethod")) {
            gr.reflect = trim(*s) == "reflect";
            gr.repeat = trim(*s) == "repeat";
        }
        // Stops: from the first element along the href chain that has any.
        const XmlNode* holder = g;
        for (int hops = 0; holder && hops < 8; ++hops) {
            bool any = false;
            for (auto& c : holder->children)
                any = any || c->name == "stop";
            if (any) break;
            auto href = get(*holder, "href");
            if (!href) href = get(*holder, "xlink:href");
            holder = href && !href->empty() && (*href)[0] == '#' ? byId(href->substr(1)) : nullptr;
        }
        if (holder)
            for (auto& c : holder->children) {
                if (c->name != "stop") continue;
                Stop s{0, {0, 0, 0}, 1};
                if (auto o = get(*c, "offset")) {
                    auto t = trim(*o);
                    s.offset = toNumber(t);
                    if (!t.empty() && t.back() == '%') s.offset /= 100;
                }
                if (auto col = get(*c, "stop-color"); col && !parseColor(*col, s.color))
                    fail("bad stop-color " + *col);
                if (auto op = get(*c, "stop-opacity"))
                    s.opacity = static_cast<float>(toNumber(*op));
                if (!gr.stops.empty()) s.offset = std::max(s.offset, gr.stops.back().offset);
                gr.stops.push_back(s);
            }
        return gr;
    }

    void composite(const Coverage& cov, const Paint& paint, double opacity, const Mat& m,
                   const Mat& bbox, const Mask& mask) {
        if (cov.x0 >= cov.x1) return;
        std::optional<Gradient> grad;
        if (paint.kind == Paint::Ref) grad = gradient(paint.ref, m, bbox);
        for (int y = cov.y0; y < cov.y1; ++y)
            for (int x = cov.x0; x < cov.x1; ++x) {
                auto i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                         static_cast<std::size_t>(x);
                float a = cov.cover[i] * static_cast<float>(opacity);
                if (mask) a *= (*mask)[i];
                if (a <= 0) continue;
                Rgb c = paint.color;
                if (grad) {
                    auto [gc, go] = grad->at(x + 0.5, y + 0.5);
                    c = gc;
                    a *= go;
                }
                float* px = &img_.rgb[i * 3];
                for (std::size_t k = 0; k < 3; ++k)
                    px[k] = px[k] * (1 - a) + c[k] * a;
            }
    }

    const XmlNode& root_;
    const Vars& vars_;
    std::map<std::string, const XmlNode*> ids_;
    int width_ = 0, height_ = 0;
    Image img_;
};

} // namespace

Image renderSvg(const std::string& text, const Vars& vars) {
    auto root = parseXml(text);
    if (root->name != "svg") fail("the root element must be <svg>");
    return Renderer(*root, vars).run();
}

} // namespace assetgen

// assetgen <source-dir> <out-dir>: rebuilds every picture, sound, piece of
// music and the help file of the game from the editable sources listed in
// <source-dir>/assets.list. assetgen icon ...: the desktop's icon files.
#include "bmpout.h"
#include "midi.h"
#include "pngout.h"
#include "sound.h"
#include "svg.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

// One parsed entry of assets.list. line is where the entry starts, outputs are paths below the
// output folder, and vars holds each key=value setting that is not depth, dither or count, for use
// in the source's {expressions}.
struct Job {
    int line = 0;
    std::string kind, source;
    Vars vars;
    int depth = 8, count = 1;
    double dither = 0.75;
    std::vector<std::string> outputs;
};

// Reads in binary mode so that line ends arrive unchanged; checkHelp depends on this to find a
// '\r'.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + p.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Creates missing parent folders, so a job may name an output in a folder that does not exist yet,
// and replaces an old file completely. The stream is tested once after the write, which catches a
// failed open as well.
void writeFile(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + p.string());
}

// Turns the list into jobs, one per logical line. A malformed entry throws and ends the whole
// reading, so no job runs from a partly understood list.
std::vector<Job> readManifest(const fs::path& file) {
    std::string text = readFile(file);
    std::vector<Job> jobs;
    std::istringstream in(text);
    std::string raw, pending;
    int line = 0, startLine = 0;
    while (std::getline(in, raw)) {
        ++line;
        if (auto h = raw.find('#'); h != std::string::npos) raw.resize(h);
        // Only the first physical line of a continued entry sets the number, so an error message
        // points to where the entry begins.
        if (pending.empty()) startLine = line;
        auto end = raw.find_last_not_of(" \t\r");
        if (end != std::string::npos && raw[end] == '\\') {
            // The backslash becomes a space, so a word cannot be split over two lines.
            pending += raw.substr(0, end) + " ";
            continue;
        }
        pending += raw;
        std::istringstream ls(pending);
        pending.clear();
        Job j;
        j.line = startLine;
        if (!(ls >> j.kind)) continue;
        auto where = " (assets.list line " + std::to_string(j.line) + ")";
        if (!(ls >> j.source)) throw std::runtime_error("source missing" + where);
        for (std::string tok; ls >> tok;) {
            // The '=' alone tells a setting from an output, so an output path cannot contain one.
            // Settings and outputs may be mixed in any order after the source.
            auto eq = tok.find('=');
            if (eq == std::string::npos) {
                j.outputs.push_back(tok);
                continue;
            }
            std::string k = tok.substr(0, eq), v = tok.substr(eq + 1);
            double d = std::stod(v);
            if (k == "depth")
                j.depth = static_cast<int>(d);
            else if (k == "dither")
                j.dither = d;
            else if (k == "count")
                j.count = static_cast<int>(d);
            else
                j.vars[k] = d;
        }
        if (j.kind != "picture" && j.kind != "frames" && j.kind != "sound" && j.kind != "music" &&
            j.kind != "help")
            throw std::runtime_error("unknown kind " + j.kind + where);
        if (j.outputs.empty()) throw std::runtime_error("no output named" + where);
        // run() indexes outputs by frame number, so this check keeps that index in range.
        if (j.kind == "frames" && static_cast<int>(j.outputs.size()) != j.count)
            throw std::runtime_error("frames: count and number of outputs differ" + where);
        jobs.push_back(std::move(j));
    }
    return jobs;
}

// The help file: UTF-8 text whose first topic lists every other topic.
std::vector<std::uint8_t> checkHelp(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the character: 0xE7, the first byte of 目, shifted
        // right by 4 is 14, so three bytes belong together. A continuation byte in lead position
        // matches no case and gives 0, which is refused below.
        std::size_t n = c < 0x80         ? 1
                        : (c >> 5) == 6  ? 2
                        : (c >> 4) == 14 ? 3
                        : (c >> 3) == 30 ? 4
                                         : 0;
        if (n == 0 || i + n > text.size()) throw std::runtime_error("help: not UTF-8");
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2)
                throw std::runtime_error("help: not UTF-8");
        i += n;
    }
    if (text.find('\r') != std::string::npos) throw std::runtime_error("help: use LF line ends");
    std::istringstream in(text);
    std::string line;
    std::vector<std::string> titles, contents;
    bool inContents = false;
    while (std::getline(in, line)) {
        if (line.rfind("# ", 0) == 0) {
            titles.push_back(line.substr(2));
            // True only below the first title; the second "# " line switches it off, so "- " lists
            // inside later topics are not taken for contents.
            inContents = titles.size() == 1;
        } else if (inContents && line.rfind("- ", 0) == 0)
            contents.push_back(line.substr(2));
    }
    if (titles.empty() || titles[0] != "目次")
        throw std::runtime_error("help: must begin with \"# 目次\"");
    std::vector<std::string> rest(titles.begin() + 1, titles.end());
    // Compares as sequences: the contents must give the other titles with the same spelling, in
    // the same order and equally often.
    if (rest != contents)
        throw std::runtime_error("help: the contents list differs from the topic titles");
    return {text.begin(), text.end()};
}

// Carries out one job and throws on failure. It changes nothing shared in memory, as several
// threads call it at once with different jobs.
void run(const Job& j, const fs::path& src, const fs::path& out) {
    std::string text = readFile(src / j.source);
    if (j.kind == "picture" || j.kind == "frames") {
        // Depth may be written as a number of colours: 16 becomes 4 bits and 256 becomes 8. Other
        // values pass through as they are.
        int depth = j.depth == 16 ? 4 : j.depth == 256 ? 8 : j.depth;
        for (int i = 0; i < j.count; ++i) {
            Vars v = j.vars;
            // Set after copying the entry's own variables, so these three names override settings
            // of the same name. With count=4, t takes 0, 0.25, 0.5 and 0.75; it does not reach 1,
            // so a cycle over t does not show its first frame twice.
            v["frame"] = i;
            v["frames"] = j.count;
            v["t"] = static_cast<double>(i) / j.count;
            auto img = renderSvg(text, v);
            auto bytes = encodeBmp(img, depth, j.dither);
            if (j.kind == "frames")
                writeFile(out / j.outputs[static_cast<std::size_t>(i)], bytes);
            else
                for (auto& o : j.outputs)
                    writeFile(out / o, bytes);
        }
        return;
    }
    std::vector<std::uint8_t> bytes = j.kind == "sound"   ? synthesizeWav(text)
                                      : j.kind == "music" ? compileScore(text)
                                                          : checkHelp(text);
    for (auto& o : j.outputs)
        writeFile(out / o, bytes);
}

} // namespace

// The desktop's icon, from the program icon's source without its grey ground:
// the source itself (scalable) and PNGs of 48 and 256 pixels, in the
// folders of an icon theme.
int makeIcon(const fs::path& source, const fs::path& out, const std::string& name) {
    try {
        std::string text = readFile(source);
        // Both the written SVG and the rendered PNGs get this variable, so they show the same
        // variant of the source.
        Vars vars{{"desktop", 1}};
        std::string svg = expandSvg(text, vars);
        writeFile(out / "scalable" / "apps" / (name + ".svg"), {svg.begin(), svg.end()});
        for (int size : {48, 256}) {
            // Gives the theme's folder name, such as 48x48/apps/NAME.png; writeFile creates the
            // folders.
            std::string dir = std::to_string(size) + "x" + std::to_string(size);
            writeFile(out / dir / "apps" / (name + ".png"),
                      encodePng(renderSvg(text, vars, false, size, size)));
        }
    } catch (const std::exception& e) {
        std::cerr << "assetgen: " << source.string() << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "icon") return makeIcon(argv[2], argv[3], argv[4]);
    if (argc != 3) {
        std::cerr << "usage: assetgen <source-dir> <out-dir>\n"
                     "       assetgen icon <source.svg> <icon-theme-dir> <name>\n";
        return 2;
    }
    fs::path src = argv[1], out = argv[2];
    std::vector<Job> jobs;
    try {
        jobs = readManifest(src / "assets.list");
    } catch (const std::exception& e) {
        std::cerr << "assetgen: " << e.what() << "\n";
        return 1;
    }
    // One slot per job, sized before the threads start. A worker writes only the slot of the job
    // it took, so no lock is needed, and an empty text means success.
    std::vector<std::string> errors(jobs.size());
    std::atomic<std::size_t> next{0};
    auto worker = [&]() {
        // The atomic increment hands each index to exactly one worker. A thread that draws an
        // index past the end stops, so long jobs do not hold up the rest of the queue.
        for (std::size_t i; (i = next++) < jobs.size();) {
            // Catching here keeps one bad source from ending the others: an exception that left
            // the thread function would terminate the program.
            try {
                run(jobs[i], src, out);
            } catch (const std::exception& e) {
                errors[i] = jobs[i].source + ": " + e.what();
            }
        }
    };
    // hardware_concurrency may return 0 when the number is unknown, hence the lower bound of one
    // thread.
    unsigned n = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < n; ++i)
        pool.emplace_back(worker);
    for (auto& t : pool)
        t.join();
    // Read only after all threads have joined, so the messages come out in the order of the list,
    // whichever job finished first.
    int failed = 0;
    for (auto& e : errors)
        if (!e.empty()) {
            std::cerr << "assetgen: " << e << "\n";
            ++failed;
        }
    return failed ? 1 : 0;
}

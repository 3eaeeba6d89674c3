/*
 * Compiles a text score into the bytes of a MIDI file. The text is first split into header values,
 * macros and track bodies; each body then has its macros and repeats written out before a single
 * pass turns it into events with absolute ticks. Tempo changes from every track are gathered in
 * one shared conductor list, which becomes the first chunk. Sorting and the change to delta times
 * happen last, so events may be produced out of order, but all tracks must be compiled before the
 * conductor chunk is written. Errors in the score are thrown as exceptions.
 */
#include "midi.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <stdexcept>

namespace assetgen {

namespace {

// Ticks per quarter note, also written into the file header. A whole note is 1920 ticks, which
// divides evenly by 3, 5 and powers of two up to 128, so triplets such as c12 (160 ticks) are
// exact.
constexpr int kPpq = 480;
constexpr int kWhole = kPpq * 4;

[[noreturn]] void fail(const std::string& why) {
    throw std::runtime_error("score: " + why);
}

// A message with its absolute tick. The bytes include the status byte even where chunk() later
// leaves it out. An order of -1 marks names and header values that must come before everything
// else at tick 0.
struct Event {
    long tick;
    int order; // at one tick: set-up, then note-offs, then note-ons
    std::vector<std::uint8_t> bytes;
};

// The settings of a "track" line with their defaults, and its notes as one long text. channel
// counts from 1 to 16 here; the compiler subtracts 1 for the status bytes.
struct TrackDef {
    std::string name;
    int channel = 1, program = 0, volume = 100, pan = 64, reverb = 40, chorus = 0;
    std::string body;
};

struct Score {
    std::string title;
    double tempo = 120;
    int beats = 4, beatUnit = 4;
    std::map<std::string, std::string> macros;
    std::vector<TrackDef> tracks;
};

std::string stripComment(const std::string& line) {
    auto p = line.find_first_of("#;");
    return p == std::string::npos ? line : line.substr(0, p);
}

// Splits the score by the first word of each line. Header words count only before the first
// "track"; after it, every line that does not start a new track is notes, even if it begins with a
// word like "tempo".
Score parseScore(const std::string& text) {
    Score s;
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    TrackDef* cur = nullptr;
    while (std::getline(in, raw)) {
        ++line;
        std::string l = stripComment(raw);
        std::istringstream ls(l);
        std::string key;
        if (!(ls >> key)) continue;
        auto where = [&]() { return " (line " + std::to_string(line) + ")"; };
        if (key == "track") {
            s.tracks.emplace_back();
            // Points into the vector, which may move its elements when it grows. It is set again
            // right after each emplace_back, so the old pointer is not used afterwards.
            cur = &s.tracks.back();
            if (!(ls >> cur->name)) fail("track needs a name" + where());
            for (std::string kv; ls >> kv;) {
                auto eq = kv.find('=');
                if (eq == std::string::npos) fail("expected key=value, got " + kv + where());
                std::string k = kv.substr(0, eq);
                int v = std::stoi(kv.substr(eq + 1));
                if (k == "ch")
                    cur->channel = v;
                else if (k == "prog")
                    cur->program = v;
                else if (k == "vol")
                    cur->volume = v;
                else if (k == "pan")
                    cur->pan = v;
                else if (k == "rev")
                    cur->reverb = v;
                else if (k == "cho")
                    cur->chorus = v;
                else
                    fail("unknown track setting " + k + where());
            }
            if (cur->channel < 1 || cur->channel > 16) fail("channel must be 1 to 16" + where());
        } else if (!cur && key == "title") {
            std::getline(ls, s.title);
            s.title.erase(0, s.title.find_first_not_of(' '));
        } else if (!cur && key == "tempo")
            ls >> s.tempo;
        else if (!cur && key == "time") {
            char slash;
            ls >> s.beats >> slash >> s.beatUnit;
        } else if (!cur && key == "def") {
            std::string name, eq;
            ls >> name >> eq;
            if (eq != "=") fail("def NAME = notes" + where());
            std::string rest;
            std::getline(ls, rest);
            // Appends, so a long macro can be built from several def lines of the same name.
            s.macros[name] += " " + rest;
        } else if (cur)
            cur->body += " " + l;
        else
            fail("unknown header line " + key + where());
    }
    if (s.tracks.empty()) fail("no track");
    return s;
}

// Replaces each $NAME by its text, working through macros inside macros by recursion.
std::string expandMacros(const std::string& body, const Score& s, int depth = 0) {
    // A macro that refers to itself would recurse without end; the limit turns that into an error.
    if (depth > 16) fail("macros nested too deep");
    std::string out;
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] != '$') {
            out += body[i];
            continue;
        }
        std::string name;
        // Takes as many letters, digits and underscores as it can, so a note directly after a
        // macro needs a space: "$A c" plays A and then c, while "$Ac" looks for a macro named Ac.
        while (i + 1 < body.size() &&
               (std::isalnum(static_cast<unsigned char>(body[i + 1])) || body[i + 1] == '_'))
            name += body[++i];
        auto it = s.macros.find(name);
        if (it == s.macros.end()) fail("unknown macro $" + name);
        out += " " + expandMacros(it->second, s, depth + 1) + " ";
    }
    return out;
}

// [ ... ]n repeats; a ':' inside is where the last pass stops.
std::string expandRepeats(const std::string& t) {
    std::string out;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == ']') fail("']' without '['");
        if (t[i] != '[') {
            out += t[i];
            continue;
        }
        // Finds the matching bracket by counting levels. j ends one past it: for "[cd]3" j is 4,
        // and the inner text is the 2 characters from index 1. Nested repeats are written out by
        // the recursive call.
        int level = 1;
        std::size_t j = i + 1;
        for (; j < t.size() && level > 0; ++j) {
            if (t[j] == '[') ++level;
            if (t[j] == ']') --level;
        }
        if (level != 0) fail("'[' without ']'");
        std::string inner = expandRepeats(t.substr(i + 1, j - i - 2));
        int n = 0;
        while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j])))
            n = n * 10 + (t[j++] - '0');
        // Without a number, or with 0, the passage is played twice.
        if (n == 0) n = 2;
        // Only a ':' at the top of this repeat counts (inner ones are expanded).
        auto colon = inner.find(':');
        for (int k = 0; k < n; ++k)
            out += " " +
                   (k == n - 1 && colon != std::string::npos ? inner.substr(0, colon) : inner) +
                   " ";
        // j already stands behind the count, and the loop's own ++i follows.
        i = j - 1;
    }
    std::string clean;
    for (char c : out)
        if (c != ':') clean += c;
    return clean;
}

// Reads one track's text from left to right, with p_ as the reading position and tick_ as the
// musical time. Octave, default length, velocity, gate and transposition stay in force until
// changed. An object serves for one compile(), and the track definition and tempo list it refers
// to must outlive it.
class TrackCompiler {
  public:
    TrackCompiler(const TrackDef& def, std::vector<Event>& tempoEvents)
        : def_(def), tempo_(tempoEvents) {}

    std::vector<Event> compile(const Score& s) {
        text_ = expandRepeats(expandMacros(def_.body, s));
        int ch = def_.channel - 1;
        // Queues a controller change at tick 0, limiting the value to the 7 bits a MIDI data byte
        // can hold.
        auto ctl = [&](int cc, int v) {
            ev_.push_back({0,
                           0,
                           {static_cast<std::uint8_t>(0xB0 | ch), static_cast<std::uint8_t>(cc),
                            static_cast<std::uint8_t>(std::clamp(v, 0, 127))}});
        };
        std::vector<std::uint8_t> name{0xFF, 0x03, static_cast<std::uint8_t>(def_.name.size())};
        name.insert(name.end(), def_.name.begin(), def_.name.end());
        ev_.push_back({0, -1, name});
        // Index 9 is MIDI channel 10, the percussion channel of General MIDI, so the track's
        // program setting is not sent there.
        if (ch != 9)
            ev_.push_back({0,
                           0,
                           {static_cast<std::uint8_t>(0xC0 | ch),
                            static_cast<std::uint8_t>(def_.program & 127)}});
        ctl(7, def_.volume);
        ctl(10, def_.pan);
        ctl(91, def_.reverb);
        ctl(93, def_.chorus);
        while (skip(), p_ < text_.size())
            step();
        // Kept apart from the events because a track may end in rests, which leave no event. end()
        // is therefore meaningful only after compile().
        end_ = tick_;
        return std::move(ev_);
    }
    long end() const { return end_; }

  private:
    // Passes over blanks and '|', so bar lines can be drawn anywhere between commands without
    // changing the music.
    void skip() {
        while (p_ < text_.size() &&
               (std::isspace(static_cast<unsigned char>(text_[p_])) || text_[p_] == '|'))
            ++p_;
    }
    bool peek(char c) {
        skip();
        return p_ < text_.size() && text_[p_] == c;
    }
    // Reads an optional number and returns def if none is there, in which case only blanks have
    // been consumed. A '-' counts as a sign only if a digit follows directly.
    int integer(int def) {
        skip();
        bool neg = false;
        if (p_ < text_.size() && text_[p_] == '-' && p_ + 1 < text_.size() &&
            std::isdigit(static_cast<unsigned char>(text_[p_ + 1]))) {
            neg = true;
            ++p_;
        }
        if (p_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[p_]))) return def;
        int v = 0;
        while (p_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[p_])))
            v = v * 10 + (text_[p_++] - '0');
        return neg ? -v : v;
    }
    // A note length: a divisor of the whole note and dots; none = the default.
    long length() {
        int d = integer(0);
        long base = d == 0 ? defaultLen_ : kWhole / d;
        if (d != 0 && kWhole % d != 0)
            fail("length " + std::to_string(d) + " does not divide a whole note");
        // Each dot adds half of what was added before: a length of 4 is 480 ticks, "4." is 480 +
        // 240 = 720 and "4.." is 840. Dots without a number extend the default length.
        long add = base / 2, total = base;
        while (p_ < text_.size() && text_[p_] == '.') {
            total += add;
            add /= 2;
            ++p_;
        }
        return total;
    }
    // Turns a letter from a to g, which the caller has checked, into a MIDI note number. In octave
    // 4, c is 0 + 12 * 5 = 60 and a is 69. Signs after the letter add up, and the range is tested
    // only after transposition and signs.
    int pitch(char letter) {
        static const int semis[] = {9, 11, 0, 2, 4, 5, 7}; // a b c d e f g
        int k = semis[letter - 'a'] + 12 * (octave_ + 1) + transpose_;
        while (p_ < text_.size() && (text_[p_] == '+' || text_[p_] == '#' || text_[p_] == '-')) {
            k += text_[p_] == '-' ? -1 : 1;
            ++p_;
        }
        if (k < 0 || k > 127) fail("note out of range in track " + def_.name);
        return k;
    }
    // Adds one note or chord that starts at tick_, then moves tick_ on by its full length.
    // Extensions are gathered first, so "c4&c8" gives a single note of 480 + 240 = 720 ticks and
    // not two strokes.
    void note(const std::vector<int>& keys, long len) {
        // '^' lengthens; '&' ties to a following note of the same pitch.
        while (true) {
            if (peek('^')) {
                ++p_;
                len += length();
            } else if (peek('&')) {
                ++p_;
                skip();
                if (p_ < text_.size() && text_[p_] >= 'a' && text_[p_] <= 'g') {
                    char letter = text_[p_++];
                    int k = pitch(letter);
                    if (keys.size() != 1 || k != keys[0]) fail("'&' ties only the same pitch");
                    len += length();
                } else
                    fail("note expected after '&'");
            } else
                break;
        }
        int ch = def_.channel - 1;
        // The sounding part in eighths of the length: a quarter at gate 7 sounds 480 * 7 / 8 = 420
        // ticks. Gate 8 stops 2 ticks early, at 478, leaving a small gap before the next note. At
        // least one tick remains for very short notes.
        long gate = std::max<long>(1, len * gate_ / 8 - (gate_ < 8 ? 0 : 2));
        for (int k : keys) {
            ev_.push_back({tick_,
                           2,
                           {static_cast<std::uint8_t>(0x90 | ch), static_cast<std::uint8_t>(k),
                            static_cast<std::uint8_t>(velocity_)}});
            // The note-off is sent as a note-on with velocity 0, which has the same meaning in
            // MIDI and keeps the status byte equal, so chunk() can leave it out.
            ev_.push_back(
                {tick_ + gate,
                 1,
                 {static_cast<std::uint8_t>(0x90 | ch), static_cast<std::uint8_t>(k), 0}});
        }
        tick_ += len;
    }
    // Executes one command. Letters are folded to lower case, and the caller has already skipped
    // blanks and made sure that a character is left.
    void step() {
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text_[p_++])));
        int ch = def_.channel - 1;
        if (c >= 'a' && c <= 'g') {
            int k = pitch(c);
            note({k}, length());
        } else if (c == 'r')
            tick_ += length();
        else if (c == 'n') {
            // The number is used as it stands: octave and transposition do not apply. A length
            // must follow a comma, as its digits would otherwise join the note number.
            int k = integer(-1);
            if (k < 0 || k > 127) fail("n needs a note number");
            long len = defaultLen_;
            if (peek(',')) {
                ++p_;
                len = length();
            }
            note({k}, len);
        } else if (c == '{') {
            std::vector<int> keys;
            // Octave shifts inside a chord hold only up to its closing brace, so the notes that
            // follow start from the octave before it.
            int saved = octave_;
            while (!peek('}')) {
                if (p_ >= text_.size()) fail("'{' without '}'");
                char d = static_cast<char>(std::tolower(static_cast<unsigned char>(text_[p_++])));
                if (d >= 'a' && d <= 'g')
                    keys.push_back(pitch(d));
                else if (d == '<')
                    --octave_;
                else if (d == '>')
                    ++octave_;
                else
                    fail(std::string("unexpected '") + d + "' in a chord");
            }
            ++p_;
            octave_ = saved;
            note(keys, length());
        } else if (c == 'o')
            octave_ = integer(4);
        else if (c == '<')
            --octave_;
        else if (c == '>')
            ++octave_;
        else if (c == 'l')
            defaultLen_ = length();
        else if (c == 'v')
            velocity_ = std::clamp(integer(100), 1, 127);
        else if (c == 'q')
            gate_ = std::clamp(integer(7), 1, 8);
        else if (c == 'k')
            transpose_ = integer(0);
        else if (c == 't') {
            int bpm = integer(0);
            if (bpm <= 0) fail("t needs a tempo");
            // MIDI stores tempo as microseconds per quarter note in three bytes: 120 gives 500000,
            // or 07 A1 20. The event goes to the shared list because tempo applies to all tracks.
            auto us = static_cast<std::uint32_t>(60000000 / bpm);
            tempo_.push_back({tick_,
                              0,
                              {0xFF, 0x51, 0x03, static_cast<std::uint8_t>(us >> 16),
                               static_cast<std::uint8_t>(us >> 8), static_cast<std::uint8_t>(us)}});
        } else if (c == 'p')
            ev_.push_back({tick_,
                           0,
                           {static_cast<std::uint8_t>(0xB0 | ch), 10,
                            static_cast<std::uint8_t>(std::clamp(integer(64), 0, 127))}});
        else if (c == '@')
            ev_.push_back({tick_,
                           0,
                           {static_cast<std::uint8_t>(0xC0 | ch),
                            static_cast<std::uint8_t>(std::clamp(integer(0), 0, 127))}});
        else if (c == 'y') {
            int cc = integer(-1);
            if (!peek(',')) fail("y needs cc,value");
            ++p_;
            int v = integer(-1);
            if (cc < 0 || cc > 127 || v < 0 || v > 127) fail("y needs cc,value");
            ev_.push_back({tick_,
                           0,
                           {static_cast<std::uint8_t>(0xB0 | ch), static_cast<std::uint8_t>(cc),
                            static_cast<std::uint8_t>(v)}});
        } else
            fail(std::string("unexpected '") + c + "' in track " + def_.name);
    }

    const TrackDef& def_;
    std::vector<Event>& tempo_;
    std::vector<Event> ev_;
    std::string text_;
    std::size_t p_ = 0;
    long tick_ = 0, end_ = 0;
    long defaultLen_ = kWhole / 4;
    int octave_ = 4, velocity_ = 100, gate_ = 7, transpose_ = 0;
};

void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        b.push_back(static_cast<std::uint8_t>(v >> s));
}
// Writes a MIDI variable-length number: 7 bits per byte, highest group first, with the top bit set
// on all but the last byte. The groups are collected from the low end and then output backwards,
// so 480 becomes 83 60.
void varLen(std::vector<std::uint8_t>& b, std::uint32_t v) {
    std::uint8_t tmp[5];
    int n = 0;
    tmp[n++] = static_cast<std::uint8_t>(v & 0x7F);
    while (v >>= 7)
        tmp[n++] = static_cast<std::uint8_t>((v & 0x7F) | 0x80);
    while (n)
        b.push_back(tmp[--n]);
}

// One track chunk; channel messages use running status.
std::vector<std::uint8_t> chunk(std::vector<Event> ev, long end) {
    // Needed because a note-off is queued before later events with smaller ticks, and delta times
    // must not be negative. Order puts a note-off before a note-on at the same tick, so a repeated
    // pitch is not cut off at once. The stable sort keeps controller changes at one tick in
    // written order.
    std::stable_sort(ev.begin(), ev.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<std::uint8_t> data;
    long last = 0;
    int status = -1;
    for (auto& e : ev) {
        varLen(data, static_cast<std::uint32_t>(e.tick - last));
        last = e.tick;
        if (e.bytes[0] == 0xFF) {
            data.insert(data.end(), e.bytes.begin(), e.bytes.end());
            status = -1; // meta events cancel running status
            continue;
        }
        if (e.bytes[0] != status) data.push_back(e.bytes[0]);
        status = e.bytes[0];
        data.insert(data.end(), e.bytes.begin() + 1, e.bytes.end());
    }
    // Holds the track open until the common end; the end-of-track mark follows as the last event.
    // The lower bound keeps the delta from going negative.
    varLen(data, static_cast<std::uint32_t>(std::max(0L, end - last)));
    data.insert(data.end(), {0xFF, 0x2F, 0x00});
    std::vector<std::uint8_t> out{'M', 'T', 'r', 'k'};
    // The length field counts only the data after it, so the events are built first.
    put32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

} // namespace

std::vector<std::uint8_t> compileScore(const std::string& source) {
    Score s = parseScore(source);
    std::vector<Event> conductor;
    std::vector<std::vector<Event>> tracks;
    long end = 0;
    for (auto& def : s.tracks) {
        TrackCompiler tc(def, conductor);
        tracks.push_back(tc.compile(s));
        end = std::max(end, tc.end());
    }
    // A note's end can lie past the tick reached by its track, as with the one-tick minimum, so
    // the events are searched too.
    for (auto& t : tracks)
        for (auto& e : t)
            end = std::max(end, e.tick);
    end += kPpq / 2; // let the last notes ring
    auto us = static_cast<std::uint32_t>(60000000 / s.tempo);
    std::vector<std::uint8_t> title{0xFF, 0x03, static_cast<std::uint8_t>(s.title.size())};
    title.insert(title.end(), s.title.begin(), s.title.end());
    int unitPow = 0;
    for (int u = s.beatUnit; u > 1; u /= 2)
        ++unitPow;
    // These entries are added after the tracks' tempo changes but have order -1, so a "t" command
    // at tick 0 comes after the header tempo and wins.
    conductor.push_back({0, -1, title});
    // The time signature stores its lower figure as a power of two: 8 is halved three times,
    // giving 3.
    conductor.push_back({0,
                         -1,
                         {0xFF, 0x58, 0x04, static_cast<std::uint8_t>(s.beats),
                          static_cast<std::uint8_t>(unitPow), 24, 8}});
    conductor.push_back({0,
                         -1,
                         {0xFF, 0x51, 0x03, static_cast<std::uint8_t>(us >> 16),
                          static_cast<std::uint8_t>(us >> 8), static_cast<std::uint8_t>(us)}});
    std::vector<std::uint8_t> out{'M', 'T', 'h', 'd'};
    put32(out, 6);
    out.insert(out.end(), {0, 1}); // format 1
    // One more than the tracks of the score, for the conductor chunk. MIDI numbers are written
    // high byte first.
    out.push_back(static_cast<std::uint8_t>((tracks.size() + 1) >> 8));
    out.push_back(static_cast<std::uint8_t>((tracks.size() + 1) & 255));
    out.push_back(static_cast<std::uint8_t>(kPpq >> 8));
    out.push_back(static_cast<std::uint8_t>(kPpq & 255));
    auto c = chunk(conductor, end);
    out.insert(out.end(), c.begin(), c.end());
    for (auto& t : tracks) {
        auto tc = chunk(t, end);
        out.insert(out.end(), tc.begin(), tc.end());
    }
    return out;
}

} // namespace assetgen

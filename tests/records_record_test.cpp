// The player file's record: where every variable lies, how values become
// bytes and come back, through a real file.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "records/player_file.h"
#include "records/player_record.h"
#include "records_util.h"

using forms::Value;
using horomoa::FileOps;
using horomoa::GameState;
using horomoa::PlayerRecord;

namespace {

// value is stored before the save, bytes is what the record must then hold from offset on, and
// loaded is what the variable holds after Apply. Padded texts need loaded because their blanks
// come back with them: "ｻﾒ" returns followed by eight blanks. RodName fills its ten bytes and
// needs none.
struct Row {
    const char* variable;
    std::optional<int> slot;
    Value value;
    int offset;
    // Read by hexBytes, so 20*12 is twelve blanks. The decoded length also serves as the field's
    // width: that many bytes are compared and counted as taken.
    std::string bytes; // hex
    Value loaded;      // what the load gives back; empty: the value itself
};

// Nothing checks the range: offset + n must stay inside r.bytes. Passing the length keeps zero
// bytes in the result.
std::string fieldBytes(const PlayerRecord& r, int offset, std::size_t n) {
    return std::string(reinterpret_cast<const char*>(r.bytes.data()) + offset, n);
}

// The reference leads into s, so the tests can assign through it. An unknown name throws with that
// name in the message instead of a null pointer being followed.
Value& variable(GameState& s, const Row& row) {
    const int* slot = row.slot ? &*row.slot : nullptr;
    Value* v = s.lookup(row.variable, slot);
    if (!v) throw std::logic_error(std::string("no variable ") + row.variable);
    return *v;
}

// Low byte first: 1000 is 0x03E8, so le(1000, 2) gives "E8 03".
std::string le(long long v, int size) {
    std::string out;
    for (int b = 0; b < size; ++b) {
        if (b) out += ' ';
        out += hexOf(std::string(1, static_cast<char>((v >> (8 * b)) & 0xFF)));
    }
    return out;
}

// Every field of the record once, with a value of its own.
std::vector<Row> everyField() {
    // These rows follow the file's order, which is not always the order of the slots: SpotVisits
    // lies as 1, 5, 2, 6, 4, 3 from offset 206. The negative numbers show two's complement at both
    // widths, -7 as F9 FF and -2 as FE FF FF FF.
    std::vector<Row> rows = {
        {"PlayerName", {}, "太郎", 0, "91 BE 98 59 20*12", "太郎            "},
        {"TotalScore", {}, 1234, 16, "D2 04"},
        {"Experience", {}, 35, 18, "23 00"},
        {"HighScore", {}, 77, 20, "4D 00"},
        {"RankName", 1, "ｸﾛﾀﾞｲ", 22, "B8 DB C0 DE B2 20*5", "ｸﾛﾀﾞｲ     "},
        {"RankName", 2, "ｱｲﾅﾒ", 32, "B1 B2 C5 D2 20*6", "ｱｲﾅﾒ      "},
        {"RankName", 3, "ｻﾒ", 42, "BB D2 20*8", "ｻﾒ        "},
        {"RankName", 4, "", 52, "20*10", "          "},
        {"RankName", 5, "太郎", 62, "91 BE 98 59 20*6", "太郎      "},
        {"RodColorBase1", {}, 255, 182, "FF 00 00 00"},
        {"RodColorBase2", {}, 0x123456, 186, "56 34 12 00"},
        {"RodColorBase3", {}, -2, 190, "FE FF FF FF"},
        {"AnglerLevel", {}, 5, 194, "05 00"},
        {"RodName", {}, "普通の釣竿", 196, "95 81 92 CA 82 CC 92 DE 8A C6"},
        {"SpotVisits", 1, 11, 206, "0B 00"},
        {"SpotVisits", 5, 15, 208, "0F 00"},
        {"SpotVisits", 2, 12, 210, "0C 00"},
        {"SpotVisits", 6, 16, 212, "10 00"},
        {"SpotVisits", 4, 14, 214, "0E 00"},
        {"SpotVisits", 3, 13, 216, "0D 00"},
        {"RodColorOffset1", {}, 3, 218, "03 00 00 00"},
        {"RodColorOffset2", {}, -1, 222, "FF FF FF FF"},
        {"Hits", {}, 21, 226, "15 00"},
        {"EarlyStrikes", {}, 22, 228, "16 00"},
        {"MissedStrikes", {}, 23, 230, "17 00"},
        {"LostFish", {}, 24, 232, "18 00"},
        {"BaitStolen", {}, 25, 234, "19 00"},
        {"ByCatch", {}, 26, 236, "1A 00"},
        {"FishCaught", {}, 27, 238, "1B 00"},
        {"FishKept", {}, 28, 240, "1C 00"},
        {"FishReleased", {}, 29, 242, "1D 00"},
        {"TimeSetting", {}, 60, 244, "3C 00"},
        {"SpareNumber", {}, -7, 246, "F9 FF"},
        {"SpareText1", {}, "a b", 248, "61 20 62 20*7", "a b       "},
        {"SpareText2", {}, "ｽﾍﾟｱ", 258, "BD CD DF B1 20*6"},
    };
    // Slots start at 1, hence k - 1: slot 5 lies at 80 and ends right before SpeciesCount at 82.
    for (int k = 1; k <= 5; ++k)
        rows.push_back({"RankSize", k, 60 + k, 72 + 2 * (k - 1), le(60 + k, 2)});
    // The six spare slots of each run too.
    for (int k = 0; k <= 24; ++k) {
        rows.push_back({"SpeciesCount", k, 100 + k, 82 + 2 * k, le(100 + k, 2)});
        // The largest value is 24000, below the 32767 at which a two-byte field saturates, so le
        // gives the exact bytes.
        rows.push_back({"SpeciesMaxSize", k, 1000 * k, 132 + 2 * k, le(1000 * k, 2)});
    }
    return rows;
}

// The values go all the way round: state, record, file, second record, second state, third record.
// Each leg is checked by itself, so a wrong offset shared by Fill and Apply would still show in
// the bytes.
TEST(RecordsRecord, EveryFieldLiesWhereTheFileKeepsItAndComesBack) {
    const std::vector<Row> rows = everyField();
    GameState s;
    for (const Row& row : rows)
        variable(s, row) = row.value;

    PlayerRecord filled;
    ASSERT_TRUE(filled.Fill(s, s.HighScore));
    // One counter per byte. A gap leaves a 0 and an overlap a 2, and either lowers the count of
    // ones; at() throws for a row that reaches past FieldsLength.
    std::vector<int> owners(PlayerRecord::FieldsLength, 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.variable) +
                     (row.slot ? "(" + std::to_string(*row.slot) + ")" : ""));
        std::string want = hexBytes(row.bytes);
        EXPECT_EQ(hexOf(fieldBytes(filled, row.offset, want.size())), hexOf(want));
        for (std::size_t i = 0; i < want.size(); ++i)
            ++owners.at(row.offset + i);
    }
    // The rows cover bytes 0 to 267, each once: no gap, no alignment.
    EXPECT_EQ(std::count(owners.begin(), owners.end(), 1), PlayerRecord::FieldsLength);

    TempFolder dir;
    FileOps ops;
    ASSERT_TRUE(horomoa::SavePlayerFile(ops, dir / "TARO.KX3", filled));
    std::string file = readFile(dir / "TARO.KX3");
    // The file is longer than the fields: 268 bytes and 98 zeros make 366. This must stop the test
    // on failure, because substr(268) throws on a shorter file.
    ASSERT_EQ(file.size(), PlayerRecord::Length);
    EXPECT_EQ(file.substr(0, 268), fieldBytes(filled, 0, 268));
    EXPECT_EQ(file.substr(268), std::string(98, '\0'));

    PlayerRecord read;
    ASSERT_TRUE(horomoa::ReadPlayerFile(ops, dir / "TARO.KX3", read));
    EXPECT_EQ(fieldBytes(read, 0, 268), fieldBytes(filled, 0, 268));

    GameState t;
    read.Apply(t);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.variable);
        const Value& got = variable(t, row);
        // Fill writes this field, as its row at 258 shows, but Apply leaves the variable empty.
        if (std::string(row.variable) == "SpareText2") {
            EXPECT_TRUE(got.isEmpty()) << "never loaded back";
            continue;
        }
        const Value& want = row.loaded.isEmpty() ? row.value : row.loaded;
        // The text alone would not tell the number 35 from the string "35".
        EXPECT_EQ(got.kind(), want.kind());
        EXPECT_EQ(got.text(), want.text());
    }
    // Saved from memory: with the file's text there, the fill gives the file again.
    t.SpareText2 = "ｽﾍﾟｱ";
    PlayerRecord again;
    ASSERT_TRUE(again.Fill(t, t.HighScore));
    EXPECT_EQ(hexOf(fieldBytes(again, 0, 268)), hexOf(fieldBytes(filled, 0, 268)));
}

TEST(RecordsRecord, ValuesBecomeBytesAsTheFieldHoldsThem) {
    struct Case {
        const char* variable;
        Value value;
        int offset;
        const char* bytes;
    };
    // Texts are cut by bytes of the code page, not by characters: RodName has ten bytes, so five
    // full-width characters fill it and a sixth is dropped. Numbers stop at the ends of their
    // width, and a text that reads as a number is stored as one, with the blanks around it
    // ignored.
    const Case cases[] = {
        {"PlayerName", "あいうえおかきく", 0, "82 A0 82 A2 82 A4 82 A6 82 A8 82 A9 82 AB 82 AD"},
        // 17 bytes: cut before the character that would not fit, a blank in its place.
        {"PlayerName", "aあいうえおかきく", 0, "61 82 A0 82 A2 82 A4 82 A6 82 A8 82 A9 82 AB 20"},
        {"PlayerName", "abcdefghijklmnopq", 0, "61 62 63 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F 70"},
        {"PlayerName", "é太", 0, "3F 91 BE 20*13"}, // what the code page lacks is "?"
        {"PlayerName", Value(), 0, "20*16"},
        {"PlayerName", 42, 0, "34 32 20*14"},
        {"RankName", "  ｱ ", 22, "20 20 B1 20*7"},
        {"RodName", "普通の釣竿", 196, "95 81 92 CA 82 CC 92 DE 8A C6"},
        {"RodName", "普通の釣竿だ", 196, "95 81 92 CA 82 CC 92 DE 8A C6"},
        {"TotalScore", 32767, 16, "FF 7F"},
        {"TotalScore", 32768, 16,
         "FF 7F"}, // saturated, where a failure would stop every later save
        {"TotalScore", 1000000, 16, "FF 7F"},
        {"TotalScore", -32768, 16, "00 80"},
        {"TotalScore", -32769, 16, "00 80"},
        {"TotalScore", Value(), 16, "00 00"},
        {"TotalScore", "12", 16, "0C 00"},
        {"TotalScore", " 12 ", 16, "0C 00"},
        {"RodColorBase1", 2147483647LL, 182, "FF FF FF 7F"},
        {"RodColorBase1", 2147483648LL, 182, "FF FF FF 7F"},
        {"RodColorBase1", -2147483648LL, 182, "00 00 00 80"},
        {"RodColorBase1", -2147483649LL, 182, "00 00 00 80"},
        {"RodColorOffset2", 65536, 222, "00 00 01 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + " = " + c.value.text());
        GameState s;
        // RankName is the one array among the cases and lies at 22, so the offset decides whether
        // slot 1 is asked for. The temporary Row may go after the call, since v refers into s.
        Value& v = variable(s, {c.variable, c.offset == 22 ? std::optional(1) : std::nullopt});
        v = c.value;
        PlayerRecord r;
        ASSERT_TRUE(r.Fill(s, s.HighScore));
        std::string want = hexBytes(c.bytes);
        EXPECT_EQ(hexOf(fieldBytes(r, c.offset, want.size())), hexOf(want));
        EXPECT_EQ(v.text(), c.value.text()) << "the variable keeps its value";
    }
}

// Fill reports such a value by returning false. HighScore is different because that field comes
// from the second argument: s holds "abc", yet 150 arrives as 96 00.
TEST(RecordsRecord, ATextThatIsNoNumberStopsTheFill) {
    for (const char* variable : {"TotalScore", "FishReleased", "SpareNumber"}) {
        SCOPED_TRACE(variable);
        GameState s;
        *s.lookup(variable) = "abc";
        PlayerRecord r;
        EXPECT_FALSE(r.Fill(s, s.HighScore));
    }
    GameState s;
    s.HighScore = "abc";
    PlayerRecord r;
    EXPECT_TRUE(r.Fill(s, 150)) << "the high score field takes what the save gives it";
    EXPECT_EQ(hexOf(fieldBytes(r, 20, 2)), "96 00");
}

// saved is given nothing of file but s, so the loaded bytes have to travel with the state. The
// text cannot replace them: 87 90 and 81 E0 both read as ≒, and every undecodable byte reads as
// U+FFFD.
TEST(RecordsRecord, LoadedTextsGoBackByteForByteUntilTheGameChangesThem) {
    // Bytes that do not decode, IBM and NEC duplicates of one character, a
    // lead byte cut off by the field's end.
    const std::string name = hexBytes("ED 40 87 90 FA 5C 81 20 FF 80 A0 FD 41 42 43 82");
    const std::string rank = hexBytes("87 90 81 E0 20*6");
    PlayerRecord file;
    std::copy(name.begin(), name.end(), file.bytes.begin());
    std::copy(rank.begin(), rank.end(), file.bytes.begin() + 22);
    GameState s;
    file.Apply(s);
    EXPECT_EQ(s.PlayerName.text(), "纊≒纊\uFFFD \uFFFD\uFFFD\uFFFD\uFFFDABC\uFFFD");
    EXPECT_EQ(s.RankName(1).text(), "≒≒      ");

    PlayerRecord saved;
    ASSERT_TRUE(saved.Fill(s, s.HighScore));
    EXPECT_EQ(hexOf(fieldBytes(saved, 0, 16)), hexOf(name));
    EXPECT_EQ(hexOf(fieldBytes(saved, 22, 10)), hexOf(rank));

    // A text the game changed is encoded afresh; changed back, the loaded bytes return.
    s.RankName(1) = "≒≒";
    ASSERT_TRUE(saved.Fill(s, s.HighScore));
    // Without the six trailing blanks the text differs from the loaded one, so both characters are
    // encoded as 81 E0 and the first loses its 87 90.
    EXPECT_EQ(hexOf(fieldBytes(saved, 22, 10)), "81 E0 81 E0 20 20 20 20 20 20");
    // What counts is whether the text equals the loaded one, not whether it was assigned since.
    s.RankName(1) = "≒≒      ";
    s.PlayerName = "花子";
    ASSERT_TRUE(saved.Fill(s, s.HighScore));
    EXPECT_EQ(hexOf(fieldBytes(saved, 22, 10)), hexOf(rank));
    EXPECT_EQ(hexOf(fieldBytes(saved, 0, 16)), "89 D4 8E 71 20 20 20 20 20 20 20 20 20 20 20 20");
}

// Apply must not trim: sixteen blanks stay a text of length 16, distinct from the empty text of a
// state without a name.
TEST(RecordsRecord, ABlankNameStillCountsAsAName) {
    PlayerRecord file;
    std::fill(file.bytes.begin(), file.bytes.begin() + 16, ' ');
    GameState s;
    file.Apply(s);
    EXPECT_EQ(s.PlayerName.text(), std::string(16, ' '));
    EXPECT_FALSE(s.PlayerName == "");
}

} // namespace

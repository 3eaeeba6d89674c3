// The loader against damaged player files: every length, and seeded
// mutations of good records. No crash and no stray read (the sanitizer
// build runs this too); whatever loads comes back unchanged on a save.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "records/player_file.h"
#include "records/player_record.h"
#include "records_util.h"

using horomoa::FileOps;
using horomoa::GameState;
using horomoa::PlayerRecord;

namespace {

std::string goodRecord() {
    GameState s;
    s.PlayerName = "釣り好きの太郎";
    s.TotalScore = -1234;
    s.Experience = 48;
    s.HighScore = 300;
    for (int k = 1; k <= 5; ++k) {
        s.RankName(k) = horomoa::SpeciesList[k];
        s.RankSize(k) = 50 - k;
    }
    for (int k = 0; k <= 24; ++k) {
        s.SpeciesCount(k) = k * 3;
        s.SpeciesMaxSize(k) = 70 - k;
    }
    s.RodColorBase1 = 0x00C0FFEE;
    s.RodColorOffset2 = -5;
    s.RodName = horomoa::DefaultRodName;
    s.TimeSetting = 240;
    s.SpareText1 = "ﾖﾋﾞ";
    PlayerRecord r;
    EXPECT_TRUE(r.Fill(s, s.HighScore));
    return std::string(r.bytes.begin(), r.bytes.end());
}

std::int64_t le(const std::string& b, std::size_t at, int size) {
    std::uint64_t u = 0;
    for (int i = 0; i < size; ++i)
        u |= std::uint64_t{static_cast<unsigned char>(b[at + i])} << (8 * i);
    return size == 2 ? std::int64_t{static_cast<std::int16_t>(u)}
                     : std::int64_t{static_cast<std::int32_t>(u)};
}

// Loads the file as a player would and checks what the game then holds.
void loadAndCheck(const TempFolder& dir, const std::string& content) {
    std::string path = dir / "FUZZ.KX3";
    writeFile(path, content);
    FileOps ops;
    PlayerRecord r;
    bool loaded = horomoa::ReadPlayerFile(ops, path, r);
    ASSERT_EQ(loaded, content.size() >= PlayerRecord::FieldsLength);
    if (!loaded) return;
    GameState s;
    r.Apply(s);
    EXPECT_EQ(s.TotalScore.num(), le(content, 16, 2));
    EXPECT_EQ(s.HighScore.num(), le(content, 20, 2));
    EXPECT_EQ(s.RankSize(5).num(), le(content, 80, 2));
    EXPECT_EQ(s.SpeciesMaxSize(24).num(), le(content, 180, 2));
    EXPECT_EQ(s.RodColorBase1.num(), le(content, 182, 4));
    EXPECT_EQ(s.RodColorOffset2.num(), le(content, 222, 4));
    EXPECT_EQ(s.SpotVisits(3).num(), le(content, 216, 2));
    EXPECT_EQ(s.TimeSetting.num(), le(content, 244, 2));
    // SpareText2 comes from memory, so its ten bytes are left out here.
    PlayerRecord back;
    ASSERT_TRUE(back.Fill(s, s.HighScore));
    EXPECT_EQ(hexOf(std::string(back.bytes.begin(), back.bytes.begin() + 258)),
              hexOf(content.substr(0, 258)));
}

TEST(RecordsFuzz, EveryLengthFrom0To400) {
    const std::string good = goodRecord() + std::string(34, '\x77');
    TempFolder dir;
    for (std::size_t n = 0; n <= 400; ++n) {
        SCOPED_TRACE(n);
        loadAndCheck(dir, good.substr(0, n));
        if (HasFatalFailure()) return;
    }
}

TEST(RecordsFuzz, SeededMutationsOfAGoodRecord) {
    const std::string good = goodRecord();
    TempFolder dir;
    std::mt19937 rng(20261226);
    auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    };
    for (int round = 0; round < 1500; ++round) {
        std::string bytes = good;
        switch (round % 4) {
        case 0: // a few bytes anywhere
            for (int i = 0, n = 1 + static_cast<int>(pick(8)); i < n; ++i)
                bytes[pick(bytes.size())] = static_cast<char>(pick(256));
            break;
        case 1: // lead bytes of double-byte characters, where texts end
            for (std::size_t at : {15u, 31u, 71u, 205u, 257u, 267u})
                if (pick(2)) bytes[at] = static_cast<char>(0x81 + pick(0x1F));
            break;
        case 2: // a run of noise
        {
            std::size_t at = pick(bytes.size()), n = std::min(bytes.size() - at, 1 + pick(40));
            for (std::size_t i = 0; i < n; ++i)
                bytes[at + i] = static_cast<char>(pick(256));
            break;
        }
        case 3: // noise, then cut or grown
            bytes[pick(bytes.size())] = static_cast<char>(pick(256));
            bytes.resize(pick(500), '\xFF');
            break;
        }
        SCOPED_TRACE(round);
        loadAndCheck(dir, bytes);
        if (HasFatalFailure()) return;
    }
}

} // namespace

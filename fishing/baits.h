#pragma once
// The twelve baits. Their names are the bait chooser's captions and the only
// way the game tells one bait from another, so they are compared exactly.

namespace horomoa::Bait {

inline constexpr const char* Aoisome = "ｱｵｲｿﾒ";
inline constexpr const char* Iwaisome = "ｲﾜｲｿﾒ";
inline constexpr const char* Erako = "ｴﾗｺ";
inline constexpr const char* Kawaebi = "川ｴﾋﾞ";
inline constexpr const char* Okiami = "ｵｷｱﾐ";
inline constexpr const char* Sanagi = "ｻﾅｷﾞ";
inline constexpr const char* Funamushi = "ﾌﾅﾑｼ";
inline constexpr const char* Magani = "ﾏｶﾞﾆ";
inline constexpr const char* Dojou = "ﾄﾞｼﾞｮｳ";
inline constexpr const char* Iwashi = "ｲﾜｼ";
inline constexpr const char* Tsubugai = "ﾂﾌﾞ貝";
inline constexpr const char* Sazae = "ｻｻﾞｴ";

} // namespace horomoa::Bait

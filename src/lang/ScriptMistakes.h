// What the checker knows of the mistakes stage writers make most, beyond what the dialects reject:
// a command word longer than the command it is read as, numbers outside the game's picture,
// sound and music tables, a loop whose literal bounds pass the statement limit. The game reads
// all of these as it always has; these say what it will do.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lang/DialectCatalogue.h"

// The numbered tables a script can name, with the numbers the game has in each. The picture
// tables are the game's (a test holds them to the picture loader's); music is the game's pieces.
struct NumberTable {
  std::string_view What;  // "bullet picture", "sound effect", ...
  int First = 0;
  int Last = 0;
};
inline constexpr NumberTable kSmallEnemyPictures{"small enemy picture", 0, 4};
inline constexpr NumberTable kBossPictures{"boss picture", 0, 30};
inline constexpr NumberTable kBulletPictures{"bullet picture", 0, 130};
inline constexpr NumberTable kElsePictures{"banner picture", 0, 169};
inline constexpr NumberTable kBackPictures{"background picture", 0, 61};
inline constexpr NumberTable kSoundEffects{"sound effect", 0, 20};
inline constexpr NumberTable kMusicPieces{"music", 0, 10};

// Which field of a command (1-based) names a number of which table; nothing for a command that
// names none. `dialect` is the one whose row matched.
struct NumberedField {
  int Field = 0;
  const NumberTable* Table = nullptr;
};
[[nodiscard]] std::optional<NumberedField> NumberedFieldOf(Dialect dialect, std::string_view keyword);

// Why a literal number is outside its table, or nothing when it is inside.
[[nodiscard]] std::optional<std::string> OutsideTable(const NumberTable& table, long long number);

// The edit distance of two words (insertions, deletions, substitutions, swaps of neighbours).
[[nodiscard]] std::size_t EditDistance(std::string_view a, std::string_view b);

// The commands nearest to `word` by edit distance, at most three, nearest first; none when even
// the nearest is more than a third of the word away.
[[nodiscard]] std::vector<std::string_view> NearestCommands(std::string_view word,
                                                            std::span<const DialectShape* const> dialects);

// The word a statement begins with: its letters and digits up to the first other character.
[[nodiscard]] std::string_view CommandWord(std::string_view statement);

// A statement whose command word is longer than the keyword it is read as: the finding, and
// whether the word is plainly meant as the keyword (CLEANBULLETS) or as another command.
struct LongWord {
  std::string Reason;
  bool MeantAsRead = false;
};
[[nodiscard]] std::optional<LongWord> LongCommandWord(std::string_view statement, std::string_view keyword,
                                                      std::span<const DialectShape* const> dialects);

// The plural a finding names a dialect's scripts by: "enemies", "bosses", ...
[[nodiscard]] std::string_view DialectPlural(Dialect dialect);

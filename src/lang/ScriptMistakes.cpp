/*
 * Recognises likely slips in script commands and words the findings about them. A fixed table
 * links commands to the numbered tables their fields refer to, and a number can then be tested
 * against such a table's range. For misspelt or overlong command words, EditDistance ranks the
 * known keywords, NearestCommands keeps the closest ones, and LongCommandWord builds its
 * suggestion from them. Nothing is remembered between calls, and the string views returned borrow
 * their text from the arguments, the catalogue or constants.
 */
#include "lang/ScriptMistakes.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace {

// Plain ASCII ranges, independent of the locale. A Shift-JIS lead byte is neither, so Japanese
// text ends a command word.
bool IsLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

struct NumberedRow {
  Dialect Kind;
  std::string_view Keyword;
  NumberedField Where;
};

// A command shared by several dialects needs a row for each, as SETMUSIC has. The row {3,
// &kBulletPictures} for BU01 says that its third field is a bullet picture number.
constexpr auto kNumberedRows = std::to_array<NumberedRow>({
    {Dialect::Stage, "SETBACKGRAPHIC1", {1, &kBackPictures}},
    {Dialect::Stage, "SETBACKGRAPHIC2", {1, &kBackPictures}},
    {Dialect::Stage, "SETBACKGRAPHIC3", {1, &kBackPictures}},
    {Dialect::Stage, "SETSTAGEOPENINGTEXTURE1", {1, &kElsePictures}},
    {Dialect::Stage, "SETSTAGEOPENINGTEXTURE2", {1, &kElsePictures}},
    {Dialect::Stage, "SETMUSIC", {1, &kMusicPieces}},
    {Dialect::Boss, "SETBACKGRAPHIC1", {1, &kBackPictures}},
    {Dialect::Boss, "SETBACKGRAPHIC2", {1, &kBackPictures}},
    {Dialect::Boss, "SETBACKGRAPHIC3", {1, &kBackPictures}},
    {Dialect::Enemy, "BU01", {3, &kBulletPictures}},
    {Dialect::Enemy, "BU02", {5, &kBulletPictures}},
    {Dialect::Enemy, "BU03", {4, &kBulletPictures}},
    {Dialect::Enemy, "BU17", {6, &kBulletPictures}},
    {Dialect::Enemy, "BU20", {9, &kBulletPictures}},
    {Dialect::Enemy, "BU21", {9, &kBulletPictures}},
    {Dialect::Enemy, "BU22", {6, &kBulletPictures}},
    {Dialect::Enemy, "LA01", {8, &kBulletPictures}},
    {Dialect::Enemy, "LA02", {8, &kBulletPictures}},
    {Dialect::Enemy, "SETSE", {1, &kSoundEffects}},
    {Dialect::Bullet, "SETPICTUREID", {1, &kBulletPictures}},
    {Dialect::Novel, "SETMUSIC", {1, &kMusicPieces}},
    {Dialect::Adventure, "SETMUSIC", {1, &kMusicPieces}},
    {Dialect::Adventure, "SETBACKPICTURE", {1, &kBackPictures}},
    {Dialect::Adventure, "SETSE", {1, &kSoundEffects}},
});

}  // namespace

std::optional<NumberedField> NumberedFieldOf(Dialect dialect, std::string_view keyword) {
  // A familiar runs the enemy's commands.
  if (dialect == Dialect::Familiar) dialect = Dialect::Enemy;
  // The comparison is exact, so the keyword must come in upper case and in full, as the table has
  // it.
  for (const NumberedRow& row : kNumberedRows)
    if (row.Kind == dialect && row.Keyword == keyword) return row.Where;
  return std::nullopt;
}

std::optional<std::string> OutsideTable(const NumberTable& table, long long number) {
  // Both ends belong to the table: sound effect 20 passes, while 21 is reported as outside 0–20.
  if (number >= table.First && number <= table.Last) return std::nullopt;
  return std::string(table.What) + " " + std::to_string(number) + " is outside the game's " +
         std::string(table.What) + "s, " + std::to_string(table.First) + "–" + std::to_string(table.Last);
}

std::size_t EditDistance(std::string_view a, std::string_view b) {
  // Optimal string alignment: a swap of two neighbours ("WTIH") counts once.
  const std::size_t n = a.size(), m = b.size();
  // Only three rows of the distance table are kept: previous is the row for i - 1 letters of a,
  // and before the one for i - 2, which a swap of neighbours has to look back to.
  std::vector<std::size_t> before(m + 1), previous(m + 1), current(m + 1);
  // Row zero: building the first j letters of b from nothing takes j insertions.
  std::iota(previous.begin(), previous.end(), std::size_t{0});
  for (std::size_t i = 1; i <= n; ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= m; ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
      // Without this step "WTIH" would be two substitutions away from "WITH"; with it the distance
      // is 1.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        current[j] = std::min(current[j], before[j - 2] + 1);
    }
    // Rotates the rows without copying: the newest becomes previous, and the oldest is reused as
    // current and overwritten.
    before.swap(previous);
    previous.swap(current);
  }
  return previous[m];
}

std::vector<std::string_view> NearestCommands(std::string_view word,
                                              std::span<const DialectShape* const> dialects) {
  std::vector<std::pair<std::size_t, std::string_view>> scored;
  for (const DialectShape* shape : dialects) {
    for (const CommandShape& command : shape->Commands) {
      // Keywords that begin with a symbol are not words, so they are no use as spelling
      // suggestions.
      if (command.Keyword.empty() || !IsLetterOrDigit(command.Keyword[0])) continue;
      const bool seen = std::any_of(scored.begin(), scored.end(),
                                    [&](const auto& entry) { return entry.second == command.Keyword; });
      if (!seen) scored.emplace_back(EditDistance(word, command.Keyword), command.Keyword);
    }
  }
  // A stable sort keeps keywords of equal distance in catalogue order, so the suggestions come out
  // the same each time.
  std::stable_sort(scored.begin(), scored.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<std::string_view> nearest;
  for (const auto& [distance, keyword] : scored) {
    // A word of 12 letters allows a distance of up to 4; an empty word gets no suggestions.
    if (distance * 3 > word.size() || nearest.size() == 3) break;
    // Only ties with the best are kept: distances 1, 1 and 2 give the first two keywords.
    if (!nearest.empty() && distance > scored.front().first) break;
    nearest.push_back(keyword);
  }
  return nearest;
}

std::string_view CommandWord(std::string_view statement) {
  std::size_t end = 0;
  while (end < statement.size() && IsLetterOrDigit(statement[end])) ++end;
  return statement.substr(0, end);
}

std::optional<LongWord> LongCommandWord(std::string_view statement, std::string_view keyword,
                                        std::span<const DialectShape* const> dialects) {
  // A keyword ending in a symbol already marks where its word stops, so the word cannot run on
  // past it.
  if (keyword.empty() || !IsLetterOrDigit(keyword.back())) return std::nullopt;
  const std::string_view word = CommandWord(statement);
  if (word.size() <= keyword.size()) return std::nullopt;
  // Cut by length alone, so the statement must really begin with the keyword.
  const std::string_view extra = word.substr(keyword.size());
  std::string reason = std::string(word) + " is read as " + std::string(keyword) + "; the letters " +
                       std::string(extra) + " are ignored";
  const std::vector<std::string_view> nearest = NearestCommands(word, dialects);
  // The keyword counts as meant when no command is near enough, or when it is itself among the
  // nearest, even if it ties with others.
  const bool meant = nearest.empty() || std::find(nearest.begin(), nearest.end(), keyword) != nearest.end();
  if (!nearest.empty() && !(nearest.size() == 1 && nearest.front() == keyword)) {
    reason += " — did you mean ";
    for (std::size_t k = 0; k < nearest.size(); ++k) {
      // Three names are joined as "A, B or C", two as "A or B".
      if (k > 0) reason += k + 1 == nearest.size() ? " or " : ", ";
      reason += std::string(nearest[k]);
    }
    reason += "?";
  } else if (meant) {
    reason += " (write " + std::string(keyword) + ")";
  }
  return LongWord{std::move(reason), meant};
}

std::string_view DialectPlural(Dialect dialect) {
  // The order must follow the values of Dialect, which index this array directly.
  static constexpr std::array<std::string_view, kDialectCount> names = {
      "stages", "enemies", "bosses", "familiars", "scripted bullets", "novel scenes", "adventure scenes"};
  return names[static_cast<std::size_t>(dialect)];
}

/*
 * Picks out the pictures that need an English version and checks that lettering fits its picture
 * in both languages. EnglishSet walks two equally ordered sets in step, keeps the table's pictures
 * that differ and moves them to a folder of their own. TextFitProblems expects the English paths
 * in that moved form, since it strips the language part to find each Japanese counterpart.
 * Problems come back as readable lines, while sets that don't correspond throw.
 */
#include "TextFit.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>

namespace {

// The kinds of the game's picture table: only these have a set per language.
constexpr const char* TableFolders[] = {"Graphic/Player", "Graphic/Enemy/small", "Graphic/Enemy/boss",
                                        "Graphic/Bullet", "Graphic/Else",        "Graphic/Effect",
                                        "Graphic/Back"};
constexpr std::string_view GraphicPrefix = "Graphic/";
constexpr double Tolerance = 0.5;  // pixels: anti-aliasing may reach the edge

// The title logo (its subtitle has words) is chosen by language like the table's pictures.
bool InTable(const Picture& p) {
  if (p.folder == "Graphic/Other") return p.name == "12";
  return std::find(std::begin(TableFolders), std::end(TableFolders), p.folder) != std::end(TableFolders);
}

std::string Describe(const Picture& p, const TextBox& box) {
  char where[96];
  // Only the figures go through the fixed buffer, which snprintf cuts at 95 characters; the text
  // is joined as a string, so its length doesn't matter.
  std::snprintf(where, sizeof where, " (ink %.1f,%.1f %.1f x %.1f in %d x %d)", box.x, box.y, box.width,
                box.height, p.width, p.height);
  return p.RelativePath() + ": \"" + box.text + "\"" + where;
}

void CheckPicture(const Picture& p, std::vector<std::string>& problems) {
  for (size_t i = 0; i < p.texts.size(); ++i) {
    const TextBox& a = p.texts[i];
    if (a.width <= 0) continue;  // an empty text draws nothing
    if (a.x < -Tolerance || a.y < -Tolerance || a.x + a.width > p.width + Tolerance ||
        a.y + a.height > p.height + Tolerance)
      problems.push_back(Describe(p, a) + " is cut off");
    // Starting at i + 1 reports a pair once. An empty b needs no skip of its own, as its overlap
    // width can't exceed 0.
    for (size_t j = i + 1; j < p.texts.size(); ++j) {
      const TextBox& b = p.texts[j];
      // Negative when the boxes lie apart: ink ending at 60 and ink starting at 64 give -4. Both
      // overlaps must pass the tolerance, so texts merely sharing a row or column are fine.
      const double w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
      const double h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
      if (w > Tolerance && h > Tolerance) problems.push_back(Describe(p, a) + " overlaps \"" + b.text + "\"");
    }
  }
}

}  // namespace

PictureSet EnglishSet(const PictureSet& japanese, const PictureSet& english) {
  if (japanese.size() != english.size()) throw std::runtime_error("the English set has other pictures");
  PictureSet out;
  for (size_t i = 0; i < japanese.size(); ++i) {
    const Picture& ja = japanese[i];
    const Picture& en = english[i];
    if (ja.RelativePath() != en.RelativePath())
      throw std::runtime_error("the English set is in another order");
    // Sizes are compared as well because equal pixel data could belong to different shapes, such
    // as 10 x 28 and 28 x 10.
    if (!InTable(ja) || (ja.rgb == en.rgb && ja.width == en.width && ja.height == en.height)) continue;
    Picture moved = en;
    // "Graphic/Else" becomes "Graphic/en/Else". InTable has let through only folders with the
    // prefix, so substr stays in range.
    moved.folder = std::string(GraphicPrefix) + "en/" + ja.folder.substr(GraphicPrefix.size());
    out.push_back(std::move(moved));
  }
  return out;
}

std::vector<std::string> TextFitProblems(const PictureSet& japanese, const PictureSet& english) {
  std::vector<std::string> problems;
  std::map<std::string, const Picture*> byPath;
  for (const Picture& p : japanese) {
    CheckPicture(p, problems);
    // The map points into the caller's set, which must stay unchanged meanwhile.
    byPath[p.RelativePath()] = &p;
  }
  for (const Picture& p : english) {
    CheckPicture(p, problems);
    const std::string path = p.RelativePath();
    // The 3 is the length of "en/", undoing EnglishSet's move.
    const std::string japanesePath = std::string(GraphicPrefix) + path.substr(GraphicPrefix.size() + 3);
    const auto found = byPath.find(japanesePath);
    if (found == byPath.end()) continue;
    const Picture& ja = *found->second;
    // With a Japanese width of 120 and room of 200, an English width of 190 passes and 210 is
    // reported; the height must match exactly.
    const int widest = std::max(ja.width, ja.room);
    if (p.width > widest || p.height != ja.height)
      problems.push_back(path + ": " + std::to_string(p.width) + " x " + std::to_string(p.height) +
                         ", its Japanese picture " + std::to_string(ja.width) + " x " +
                         std::to_string(ja.height) + " with room for " + std::to_string(widest));
  }
  return problems;
}

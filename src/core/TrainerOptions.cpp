// The practice trainer's options as text: see TrainerOptions.h.
#include "core/TrainerOptions.h"

#include <algorithm>
#include <iterator>

namespace {

// Pairs an option's word with a pointer to its bool, so Text and Parse work from one table and
// cannot disagree about a word.
struct Flag {
  const char* Word;
  bool TrainerOptions::*Member;
};

// Text writes the words in this order, while Parse takes them in any order. A new bool option
// needs a row here to be written or read.
constexpr Flag Flags[] = {
    {"invincible", &TrainerOptions::Invincible}, {"lives", &TrainerOptions::InfiniteLives},
    {"bombs", &TrainerOptions::InfiniteBombs},   {"power", &TrainerOptions::PowerLocked},
    {"circles", &TrainerOptions::HitCircles},    {"keys", &TrainerOptions::KeysShown},
    {"hitlog", &TrainerOptions::HitLog},
};

}  // namespace

std::string TrainerOptions::Text() const {
  std::string out;
  auto add = [&out](const std::string& word) {
    if (!out.empty()) out += ',';
    out += word;
  };
  for (const Flag& f : Flags)
    if (this->*f.Member) add(f.Word);
  // Comes after the flag words: InfiniteLives at half speed gives "lives,speed=50".
  if (Speed != 100) add("speed=" + std::to_string(Speed));
  return out;
}

std::optional<TrainerOptions> TrainerOptions::Parse(const std::string& text) {
  TrainerOptions options;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(',', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    at = end + 1;
    // Empty words are passed over, so "lives,,bombs," reads as two options.
    if (word.empty()) continue;
    if (word.rfind("speed=", 0) == 0) {
      const std::string value = word.substr(6);
      // The value is compared as text with the offered speeds, so "050" or "60" is refused and no
      // number is parsed that could overflow.
      const auto known = std::find_if(std::begin(Speeds), std::end(Speeds),
                                      [&value](int32_t s) { return std::to_string(s) == value; });
      if (known == std::end(Speeds)) return std::nullopt;
      options.Speed = *known;
      continue;
    }
    const auto flag =
        std::find_if(std::begin(Flags), std::end(Flags), [&word](const Flag& f) { return word == f.Word; });
    if (flag == std::end(Flags)) return std::nullopt;
    options.*(flag->Member) = true;
  }
  return options;
}

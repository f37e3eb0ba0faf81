/*
 * Turns input text into rules of a frame range and the keys held in it, and answers which keys are
 * down in a given frame. Load reads a file and hands its text to Parse, which refuses the first
 * malformed line; At then merges the rules that cover the frame. Parse replaces the earlier rules,
 * and a refusal leaves the ones read before the bad line.
 */
#include "SimInput.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>

namespace {

// The whole string must be a number: empty text, "5x" and values beyond int all fail.
bool parseInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// The game's meaning of each name: keys of the start-up key map, or pad buttons.
bool applyName(const std::string& name, InputState& state) {
  struct Named {
    const char* name;
    Key key;
  };
  static const Named named[] = {
      {"up", Key::Up},   {"down", Key::Down}, {"left", Key::Left},   {"right", Key::Right},
      {"shot", Key::Z},  {"bomb", Key::X},    {"slow", Key::Shift},  {"pause", Key::Escape},
      {"quit", Key::F1}, {"ctrl", Key::Ctrl}, {"shift", Key::Shift}, {"tab", Key::Tab},
      {"f3", Key::F3},   {"f4", Key::F4},     {"f5", Key::F5},       {"f6", Key::F6},
  };
  for (const Named& n : named) {
    if (name == n.name) {
      state.Press(n.key);
      return true;
    }
  }
  // Any other key by its own name ("c", "return", "kp7", …): what rebinding a key is tested with.
  if (const Key key = KeyFromName(name); key != Key::None) {
    state.Press(key);
    return true;
  }
  // Pad buttons run from button0 to button31; "button" alone fails in parseInt.
  if (name.rfind("button", 0) == 0) {
    int b = 0;
    if (!parseInt(name.substr(6), b) || b < 0 || b >= 32) return false;
    state.padButtons.set(size_t(b));
    return true;
  }
  return false;
}

}  // namespace

bool SimInputScript::Parse(const std::string& text, std::string& error) {
  rules_.clear();
  std::istringstream lines(text);
  std::string line;
  int lineNumber = 0;
  while (std::getline(lines, line)) {
    ++lineNumber;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string range, names, extra;
    // Blank and comment-only lines are skipped but counted, so messages give the line of the file.
    // A trailing carriage return counts as white space and does no harm.
    if (!(words >> range)) continue;
    auto fail = [&](const std::string& why) {
      error = "input line " + std::to_string(lineNumber) + ": " + why;
      return false;
    };
    if (!(words >> names)) return fail("a frame range needs key names");
    // Spaces around '-' or '+' end up here: "up + shot" after a range leaves "+" as extra text.
    if (words >> extra) return fail("unexpected text '" + extra + "'");
    SimInputRule rule;
    const auto dash = range.find('-');
    if (!parseInt(range.substr(0, dash), rule.from)) return fail("bad frame '" + range + "'");
    // A lone "7" covers frame 7 only; "5-10" covers both ends. "-5" is refused, as the text before
    // its dash is empty.
    rule.to = rule.from;
    if (dash != std::string::npos && !parseInt(range.substr(dash + 1), rule.to))
      return fail("bad frame range '" + range + "'");
    if (rule.from < 1 || rule.to < rule.from) return fail("empty frame range '" + range + "'");
    std::istringstream parts(names);
    std::string name;
    while (std::getline(parts, name, '+')) {
      for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
      if (!applyName(name, rule.keys)) return fail("unknown key name '" + name + "'");
    }
    rules_.push_back(rule);
  }
  return true;
}

bool SimInputScript::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open input file " + path;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), error);
}

InputState SimInputScript::At(int frame) const {
  InputState state;
  for (const SimInputRule& r : rules_) {
    if (frame < r.from || frame > r.to) continue;
    state.keys |= r.keys.keys;
    state.padButtons |= r.keys.padButtons;
  }
  return state;
}

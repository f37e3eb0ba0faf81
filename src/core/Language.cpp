/*
 * Converts between languages, their codes and locale strings, and settles which language a run
 * starts in. Codes and locale prefixes go through one comparison that ignores case, and the
 * environment is consulted only when nothing was forced or chosen.
 */
#include "core/Language.h"

#include <cctype>
#include <cstdlib>

namespace {

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // tolower is undefined for negative char values, so bytes of non-ASCII text are made unsigned
  // first.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

std::string_view LanguageCode(Language language) {
  return language == Language::English ? "en" : "ja";
}

std::string_view LanguageName(Language language) {
  return language == Language::English ? "English" : "日本語";
}

std::optional<Language> ParseLanguage(std::string_view code) {
  if (SameLetters(code, "ja")) return Language::Japanese;
  if (SameLetters(code, "en")) return Language::English;
  return std::nullopt;
}

Language LanguageFromLocale(const EnvironmentLookup& getenv) {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = getenv(name);
    if (!value || !*value) continue;
    const std::string_view locale(value);
    // substr stops at the end of a shorter value, so "C" stays one letter and fails on length,
    // while "ja_JP.UTF-8" is cut to "ja".
    return SameLetters(locale.substr(0, 2), "ja") ? Language::Japanese : Language::English;
  }
  return Language::English;
}

Language LanguageFromLocale() {
  return LanguageFromLocale([](const char* name) { return std::getenv(name); });
}

Language StartingLanguage(std::optional<Language> forced, std::optional<Language> chosen, bool followLocale,
                          const EnvironmentLookup& getenv) {
  if (forced) return *forced;
  if (chosen) return *chosen;
  return followLocale ? LanguageFromLocale(getenv) : Language::Japanese;
}

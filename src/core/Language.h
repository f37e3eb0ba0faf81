// The languages the game speaks: Japanese, the game as designed, and English beside it. The
// player's choice lives in section Options (Language=ja|en); a file without it follows the
// desktop's locale on the first start.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

enum class Language : uint8_t { Japanese, English };

// "ja" or "en": the value of the Language key and of orbweave_sim's --language.
[[nodiscard]] std::string_view LanguageCode(Language language);
// The language's own name for itself, as the options show it: "日本語", "English" (UTF-8).
[[nodiscard]] std::string_view LanguageName(Language language);
// The language of a code ("ja", "en", any case); nothing for anything else.
[[nodiscard]] std::optional<Language> ParseLanguage(std::string_view code);

// The language of the desktop's locale: the first of LC_ALL, LC_MESSAGES and LANG that is set
// and not empty decides, as the C library's message lookup does; one beginning with "ja" is
// Japanese, any other (or none, or "C") English. getenv is a parameter so that tests give their own.
using EnvironmentLookup = std::function<const char*(const char*)>;
[[nodiscard]] Language LanguageFromLocale(const EnvironmentLookup& getenv);
// The same from the process's own environment.
[[nodiscard]] Language LanguageFromLocale();

// The language a run starts in: the one forced (orbweave_sim's --language), else the player's
// choice in the settings file, else the desktop's locale when the run follows it, else Japanese.
[[nodiscard]] Language StartingLanguage(std::optional<Language> forced, std::optional<Language> chosen,
                                        bool followLocale, const EnvironmentLookup& getenv);

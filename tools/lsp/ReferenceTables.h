// The reference's tables read as entries: every row of docs/scripting.md whose first cell names
// a command, name, function or key in backticks becomes an entry for each name in that cell. The
// language server's hovers and completions come from here, so the reference is their one source.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ReferenceEntry {
  std::string Name;      // upper case, as scripts are read: "BU01", "TIME", "@"
  std::string Heading;   // the section it is under: "7.2 Enemy commands"
  std::string Column;    // the table's first column: "command", "name", "function", ...
  std::string Written;   // the first cell as written: "`BU01(speed, angle, picture)`"
  std::string Markdown;  // the whole row, for a hover
};

// Reads the reference's markdown text.
[[nodiscard]] std::vector<ReferenceEntry> ReadReferenceTables(std::string_view markdown);

// The reference as the build embedded it.
[[nodiscard]] std::string_view EmbeddedReference();

// The example blocks of the script reference (docs/scripting.md) and the stage files they stand
// for. A block fenced ```orbweave is a complete stage file; ```orbweave KIND holds complete
// procedures that a stage made around them uses as KIND says (the reference's section 15
// describes the wrapper; keep the two in step). Other blocks are prose.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace reference {

struct Example {
  int Line = 0;      // of the opening fence, 1-based
  std::string Kind;  // "" for a complete file; else stage, enemy, boss, familiar, bullet, novel, adventure
  std::string Text;  // the lines between the fences
};

// The ```orbweave blocks of a Markdown text, in order. Throws std::runtime_error on a block that is
// never closed or an orbweave block of an unknown kind.
[[nodiscard]] std::vector<Example> ExtractExamples(std::string_view markdown);

// The stage file (UTF-8) an example stands for.
[[nodiscard]] std::string StageFileOf(const Example& example);

// The upper-case names of the PROCEDURE headers of a text, in order.
[[nodiscard]] std::vector<std::string> ProcedureNames(std::string_view text);

// The repository and its files.
[[nodiscard]] std::filesystem::path RepositoryRoot();
[[nodiscard]] std::string ReadTextFile(const std::filesystem::path& path);
[[nodiscard]] std::filesystem::path ReferencePath();  // docs/scripting.md

// A name for a test case: "line_123_enemy".
[[nodiscard]] std::string ExampleName(const Example& example);

}  // namespace reference

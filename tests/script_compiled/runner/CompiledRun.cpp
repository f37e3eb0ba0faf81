// The differential campaign of the compiled statements against the texts (see CMakeLists.txt):
//   --seeds FROM:TO      generated scripts from these seeds (TO excluded), compiled road only
//   --workers N          worker processes for the generated scripts
//   --stage-frames N     frames each content stage and the tutorial is played (0: none)
//   --content DIR        the stage files (default: the repository's content/)
//   --game DIR           a built game folder, for its meshes (default: the build's)
// Prints scripts, procedures, frames and differences; exit 1 when any differs.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "GameDifferential.h"
#include "script/PreparedDifferential.h"

namespace {

struct Counts {
  long long Scripts = 0, Procedures = 0, Frames = 0, Differences = 0;
};

// The procedures a generated script holds, each walked as its own script for a few frames in
// each dialect: counted from the prepared table, as the differential run walks them.
long long ProceduresOf(const std::vector<std::uint8_t>& input) {
  differential::Choices choices(input.data() + 1, input.size() - 1);
  const std::string source = differential::Script(choices);
  TProcedureTable procedures;
  PrepareStageStatements(SplitScriptText(source), procedures, {}, "count.txt");
  long long count = 0;
  for (std::size_t p = 0; p < procedures.Count() && p < differential::kMaxProcedures; ++p)
    count += procedures.ProcedureAt(p) != nullptr;
  return count;
}

Counts RunSeeds(std::uint32_t from, std::uint32_t to, unsigned worker, unsigned workers) {
  Counts counts;
  SetScriptErrorSink([](const ScriptErrorReport&) {});
  for (std::uint32_t seed = from + worker; seed < to; seed += workers) {
    const std::vector<std::uint8_t> input = differential::SeededInput(seed);
    const std::string difference =
        differential::CheckInput(input.data(), input.size(), differential::Roads::CompiledOnly);
    const long long procedures = ProceduresOf(input);
    ++counts.Scripts;
    counts.Procedures += procedures;
    counts.Frames += procedures * differential::kFrames * 3;  // three dialects
    if (!difference.empty()) {
      ++counts.Differences;
      std::fprintf(stderr, "seed %u: %s\n", seed, difference.c_str());
    }
  }
  return counts;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint32_t from = 1, to = 1001;
  unsigned workers = 1;
  int stageFrames = 3000;
  std::string content = std::string(OW_TESTS_ROOT) + "/../content";
  std::string game = OW_GAME_DIR;
  for (int a = 1; a + 1 < argc; a += 2) {
    const std::string_view option = argv[a];
    const std::string value = argv[a + 1];
    if (option == "--seeds") {
      from = std::uint32_t(std::stoul(value.substr(0, value.find(':'))));
      to = std::uint32_t(std::stoul(value.substr(value.find(':') + 1)));
    } else if (option == "--workers") {
      workers = unsigned(std::max(1, std::stoi(value)));
    } else if (option == "--stage-frames") {
      stageFrames = std::stoi(value);
    } else if (option == "--content") {
      content = value;
    } else if (option == "--game") {
      game = value;
    } else {
      std::fprintf(stderr, "unknown option %s\n", argv[a]);
      return 2;
    }
  }

  Counts total;
  std::vector<std::pair<pid_t, int>> children;
  for (unsigned w = 0; w < workers; ++w) {
    int pipes[2];
    if (pipe(pipes) != 0) return 2;
    const pid_t child = fork();
    if (child == 0) {
      close(pipes[0]);
      const Counts counts = RunSeeds(from, to, w, workers);
      (void)!write(pipes[1], &counts, sizeof counts);
      _exit(0);
    }
    close(pipes[1]);
    children.emplace_back(child, pipes[0]);
  }
  bool failed = false;
  for (const auto& [child, pipe] : children) {
    Counts counts;
    if (read(pipe, &counts, sizeof counts) != ssize_t(sizeof counts)) failed = true;
    close(pipe);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = true;
    total.Scripts += counts.Scripts;
    total.Procedures += counts.Procedures;
    total.Frames += counts.Frames;
    total.Differences += counts.Differences;
  }
  std::printf("generated: %lld scripts, %lld procedures, %lld procedure frames compared, %lld differences\n",
              total.Scripts, total.Procedures, total.Frames, total.Differences);

  // The fixtures: every input of the two script fuzz corpora and every script file among the
  // test fixtures, as raw scripts in every dialect.
  long long fixtures = 0, fixtureDifferences = 0;
  const std::string tests = OW_TESTS_ROOT;
  for (const std::string& folder : {tests + "/script_fuzz/corpus", tests + "/script_prepared_fuzz/corpus",
                                    tests + "/script/fixtures", tests + "/sim/fixtures"}) {
    if (!std::filesystem::is_directory(folder)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      const bool corpus = folder.find("corpus") != std::string::npos;
      if (!corpus && entry.path().extension() != ".txt") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::string bytes = corpus && folder.find("prepared") != std::string::npos ? "" : "\x01";
      bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      const std::string difference =
          differential::CheckInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                   differential::Roads::CompiledOnly);
      ++fixtures;
      if (!difference.empty()) {
        ++fixtureDifferences;
        std::fprintf(stderr, "%s: %s\n", entry.path().c_str(), difference.c_str());
      }
    }
  }
  std::printf("fixtures: %lld inputs, %lld differences\n", fixtures, fixtureDifferences);

  long long stageDifferences = 0;
  if (stageFrames > 0) {
    for (const auto& file : gamediff::StageFiles(content)) {
      const std::string difference = gamediff::FirstDifference(game, file, stageFrames);
      std::printf("stage %s: %d frames on both roads, %s\n", file.filename().c_str(), stageFrames,
                  difference.empty() ? "no difference" : difference.c_str());
      stageDifferences += !difference.empty();
    }
  }
  return failed || total.Differences != 0 || fixtureDifferences != 0 || stageDifferences != 0 ? 1 : 0;
}

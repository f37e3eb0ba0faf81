// Script files on disk: stage files "data/Script/Stage<N>.txt" and the units named in USES lists.
// Names from scripts are upper-cased and use "\"; they are resolved case-insensitively, one path
// component at a time, relative to the working directory (or a given root).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "script/Prepare.h"
#include "script/ScriptValues.h"

// The existing file a script names, matching each component without regard to case (an exact
// match is preferred). Nothing when no such file exists.
[[nodiscard]] std::optional<std::filesystem::path> ResolvePathIgnoringCase(
    std::string_view path, const std::filesystem::path& root = {});

// The stage file of stage `stageNumber`, if it exists.
[[nodiscard]] std::optional<std::filesystem::path> FindStageScript(int stageNumber,
                                                                   const std::filesystem::path& root = {});

// Reads USES units from disk under `root`.
[[nodiscard]] UnitFileReader DiskUnitReader(const std::filesystem::path& root = {});

// Reads a unit file into the procedure table. False when the file does not exist.
bool LoadUnit(std::string_view fileName, TProcedureTable& procedures, const std::filesystem::path& root = {});

// The preparation part of loading a stage: reads the stage file into `statementStore` and fills
// `procedures` (its USES units, TYPE names, procedure bodies). Returns false, changing nothing,
// when the stage file does not exist; the caller then skips the rest of the load. `label`, when
// given, receives the file's name as error reports give it.
bool LoadStageScript(int stageNumber, TStatementList& statementStore, TProcedureTable& procedures,
                     const std::filesystem::path& root = {}, std::string* label = nullptr);

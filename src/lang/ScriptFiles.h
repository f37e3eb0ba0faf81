// Script files on disk: stage files "data/Script/Stage<N>.txt" and the units named in USES lists.
// Names from scripts are upper-cased and use "\"; they are resolved case-insensitively, one path
// component at a time, relative to the working directory (or a given root).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "lang/Prepare.h"
#include "lang/ScriptValues.h"

// The existing file a script names, matching each component without regard to case (an exact
// match is preferred). Nothing when no such file exists.
[[nodiscard]] std::optional<std::filesystem::path> ResolvePathIgnoringCase(
    std::string_view path, const std::filesystem::path& root = {});

// The stage file of stage `stageNumber`, if it exists.
[[nodiscard]] std::optional<std::filesystem::path> FindStageScript(int stageNumber,
                                                                   const std::filesystem::path& root = {});

// Reads USES units from disk under `root`.
[[nodiscard]] UnitFileReader DiskUnitReader(const std::filesystem::path& root = {});

// Whether the bytes are UTF-8 holding at least one character beyond ASCII. Shift-JIS text with
// Japanese in it practically never is.
[[nodiscard]] bool LooksLikeUtf8(std::string_view bytes);

// A script file as any editor may have saved it: UTF-8, with or without a byte-order mark, is
// turned into the game's Shift-JIS; Shift-JIS is read as it is.
[[nodiscard]] std::string ReadAnyScriptFile(const std::filesystem::path& file, const std::string& label);
// The same for bytes already read (an editor's unsaved text).
[[nodiscard]] std::string ReadAnyScriptText(std::string bytes, const std::string& label);

// USES units of a stage kept outside the game folder: each name is looked up under `root` as the
// game does, then in `folder` (the stage file's), as written and then by its file name alone.
// The units may be UTF-8 or Shift-JIS.
[[nodiscard]] UnitFileReader BesideFileUnitReader(const std::filesystem::path& root,
                                                  const std::filesystem::path& folder);

// The preparation part of loading a stage kept in any file (a modder's): as LoadStageScript, with
// the file read by ReadAnyScriptFile and its units by BesideFileUnitReader. The label is the
// path as given. False, changing nothing, when the file does not exist.
bool LoadStageFile(const std::filesystem::path& file, TStatementList& statementStore,
                   TProcedureTable& procedures, const std::filesystem::path& root = {},
                   std::string* label = nullptr);

// Reads a unit file into the procedure table. False when the file does not exist.
bool LoadUnit(std::string_view fileName, TProcedureTable& procedures, const std::filesystem::path& root = {});

// The preparation part of loading a stage: reads the stage file into `statementStore` and fills
// `procedures` (its USES units, TYPE names, procedure bodies). Returns false, changing nothing,
// when the stage file does not exist; the caller then skips the rest of the load. `label`, when
// given, receives the file's name as error reports give it.
bool LoadStageScript(int stageNumber, TStatementList& statementStore, TProcedureTable& procedures,
                     const std::filesystem::path& root = {}, std::string* label = nullptr);

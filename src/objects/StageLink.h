// What the enemies, bosses, familiars and bullets reach of the stage being played: its procedure
// table, its named values and RANK, whether its scripts run, and its dialogue scenes. Nothing more
// of the stage runner: an object cannot unload a stage, walk MAIN or touch the dialogue window.
// The play world links the stage runner to it; tests may provide their own.
#pragma once

#include <string_view>

#include "core/GameValues.h"

class TProcedureTable;

class StageLink {
 public:
  virtual ~StageLink() = default;

  // The procedures of the stage file: what CREATEBULLET and CREATETUKAIMA find by name, and what
  // the objects' walkers call. Its Generation tells an object that its procedure is gone.
  [[nodiscard]] virtual const TProcedureTable& Procedures() const = 0;
  // Whether a stage is loaded and its scripts run (not after the last ship is lost).
  [[nodiscard]] virtual bool ScriptsRun() const = 0;

  // The stage's names as its own dialect answers them: a variable of the procedure its walk is
  // calling just now, TIME, GETPLAYERX, GETPLAYERY, TRUE, FALSE, then RANK.
  virtual bool GetValue(std::string_view name, float& value) = 0;
  // RANK alone.
  virtual bool RankValue(std::string_view name, float& value) const = 0;
  // The named values above by number (-1: not one of them), each exactly as GetValue answers it.
  [[nodiscard]] virtual int NamedValueIndex(std::string_view name) = 0;
  [[nodiscard]] virtual float NamedValue(int index) = 0;
  // A variable of the procedure the stage's walk is calling just now.
  virtual bool CallLocalValue(std::string_view name, float& value) const = 0;

  // Starts the dialogue scene of the named procedure in this mode; false, changing nothing, when
  // there is no such procedure.
  virtual bool StartScene(std::string_view procedureName, RunnerMode mode) = 0;
};

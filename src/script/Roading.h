// The script engine's public face: text preparation, the procedure table, the evaluator and the
// statement walker shared by the stage, enemy, boss and bullet dialects, and the game's one
// random generator. Include this to run scripts; the pieces live in the headers below.
#pragma once

#include "core/Random.h"
#include "script/Evaluate.h"
#include "script/Prepare.h"
#include "script/ScriptErrors.h"
#include "script/ScriptFiles.h"
#include "script/ScriptNumbers.h"
#include "script/ScriptText.h"
#include "script/ScriptValues.h"
#include "script/Walker.h"

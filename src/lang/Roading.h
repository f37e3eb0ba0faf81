// The script engine's public face: text preparation, the procedure table, the evaluator and the
// statement walker shared by the stage, enemy, boss and bullet dialects, and the game's one
// random generator. Include this to run scripts; the pieces live in the headers below.
#pragma once

#include "core/Random.h"
#include "lang/Evaluate.h"
#include "lang/Prepare.h"
#include "lang/ScriptErrors.h"
#include "lang/ScriptFiles.h"
#include "lang/ScriptNumbers.h"
#include "lang/ScriptText.h"
#include "lang/ScriptValues.h"
#include "lang/Walker.h"

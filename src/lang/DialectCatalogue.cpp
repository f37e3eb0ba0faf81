/*
 * Holds constant tables describing the script dialects and hands them out through small lookups.
 * Each command table lists keywords with their argument counts; the shape table joins one of them
 * with a dialect's function names and parsing flags, and ShapeOf picks a row by the dialect's enum
 * value. The shapes hold spans into the tables above them, which live as long as the program, so
 * callers may keep the references.
 */
#include "lang/DialectCatalogue.h"

#include <array>

namespace {

using R = ArgumentRead;
using D = Dialect;

constexpr std::array<std::string_view, 4> kCommonFunctions = {"RANDOM", "SIN", "COS", "TAN"};
constexpr std::array<std::string_view, 3> kEnemyFunctions = {"RSIN", "RCOS", "GETANGLETOPLAYERFLOMOBJECT"};
constexpr std::array<std::string_view, 1> kBulletFunctions = {"GETANGLETOPLAYERFLOMOBJECT"};

// Keywords are matched by prefix in this order, so CLEANENEMYWITHOUTBOSS has to stand before
// CLEANENEMY, which would otherwise match first. The last two rows pass an empty Runs to reach
// OpeningOnly.
constexpr auto kStageCommands = std::to_array<CommandShape>({
    {"CREATEENEMY", 1, 1, R::ProcedureName, D::Enemy},
    {"CREATEBOSS", 1, 1, R::ProcedureName, D::Boss},
    {"CREATETUKAIMA", 1, 1, R::ProcedureName, D::Familiar},
    {"NOVELMODE", 1, 1, R::ProcedureName, D::Novel},
    {"ADVMODE", 1, 1, R::ProcedureName, D::Adventure},
    {"SETSTAGEOPENINGTEXTURE1", 1, 1, R::Literals},
    {"SETSTAGEOPENINGTEXTURE2", 1, 1, R::Literals},
    {"SETMUSIC", 1, 2, R::Literals},
    {"SETBACKGRAPHIC1", 3, 3, R::Expressions},
    {"SETBACKGRAPHIC2", 3, 3, R::Expressions},
    {"SETBACKGRAPHIC3", 3, 3, R::Expressions},
    {"CLEANBULLET", 0, 0},
    {"CLEANENEMYWITHOUTBOSS", 0, 0},
    {"CLEANENEMY", 0, 0},
    {"STAGEADJUSTMENT", 0, 0},
    {"SETMAINCOUNT", 1, 1, R::Literals},
    {"SETLOOP", 1, 1, R::Text, {}, true},
    {"SETSHOTMODE", 1, 1, R::Text, {}, true},
});

// Serves both enemies and familiars. Because of the prefix test, MOVETOWITHTIME stands before
// MOVETO, and MOVE after all its longer forms.
constexpr auto kEnemyCommands = std::to_array<CommandShape>({
    {"BU01", 3, 3},
    {"BU02", 5, 5},
    {"BU03", 4, 4},
    {"BU17", 6, 6},
    {"BU20", 9, 9},
    {"BU21", 9, 9},
    {"BU22", 6, 6},
    {"LA01", 8, 8},
    {"LA02", 10, 10},
    {"CREATEBULLET", 1, 4, R::ProcedureName, D::Bullet},
    {"MOVETOWITHTIME", 3, 3},
    {"MOVETO", 3, 3},
    {"MOVEON", 3, 3},
    {"MOVE", 2, 2},
    {"SETX", 1, 1},
    {"SETY", 1, 1},
    {"CREATETUKAIMA", 1, 1, R::ProcedureName, D::Familiar},
    {"DESTROY", 0, 0},
    {"SETSE", 1, 1, R::Literals},
});

// Holds what a boss adds to the enemy table, which it reaches through AlsoKnows. The -1 for
// SETSPELLNAME leaves the upper count open, so commas in a name do not make too many arguments.
constexpr auto kBossCommands = std::to_array<CommandShape>({
    {"SPELLADJUSTMENT", 0, 0},
    {"SETSPELLNAME", 1, -1, R::Text},
    {"SETSPELLPICTURE", 1, 1, R::Literals},
    {"SETBACKGRAPHIC1", 3, 3},
    {"SETBACKGRAPHIC2", 3, 3},
    {"SETBACKGRAPHIC3", 3, 3},
    {"FREEBACKGRAPHIC", 0, 0},
    {"SETSPELLTIME", 1, 1},
    {"SETSPELLMAXSCORE", 1, 1},
    {"SETHP", 1, 1},
    {"CLEANBULLET", 0, 0},
    {"CLEANENEMYWITHOUTBOSS", 0, 0},
    {"CLEANENEMY", 0, 0},
    {"BLAST", 0, 0},
    {"STAGEADJUSTMENT", 0, 0},
    {"NOVELMODE", 1, 1, R::ProcedureName, D::Novel},
});

constexpr auto kBulletCommands = std::to_array<CommandShape>({
    {"SETX", 1, 1},
    {"SETY", 1, 1},
    {"SETANGLE", 1, 1},
    {"SETSPEED", 1, 1},
    {"SETIDOUX", 1, 1},
    {"SETIDOUY", 1, 1},
    {"SETPICTUREID", 1, 1},
    {"NOMORESCRIPT", 0, 0},
});

// A text page ("@...") and the adventure's clearing "\;" are statements of their own.
constexpr auto kNovelCommands = std::to_array<CommandShape>({
    {"SETPICTURECNTER", 1, 1, R::Literals},
    {"SETPICTURELEFT", 1, 1, R::Literals},
    {"SETPICTURERIGHT", 1, 1, R::Literals},
    {"SETTEXTCOLOR", 1, 1, R::Literals},
    {"@", 0, -1, R::Text},
    {"SETMUSIC", 1, 2, R::Literals},
    {"SETSE", 1, 1, R::Text},
    {"CLEANBULLET", 0, 0},
    {"CLEANENEMY", 0, 0},  // CLEANENEMYWITHOUTBOSS lands here too
    {"GAMEMODE", 0, 0},
    {"STAGEADJUSTMENT", 0, 0},
});

// SETSE reads integer literals here but text in a novel scene, so the two tables cannot share that
// row.
constexpr auto kAdventureCommands = std::to_array<CommandShape>({
    {"SETBACKPICTURE", 1, 1, R::Literals},
    {"SETPICTURECNTER", 1, 1, R::Literals},
    {"SETPICTURELEFT", 1, 1, R::Literals},
    {"SETPICTURERIGHT", 1, 1, R::Literals},
    {"SETTEXTCOLOR", 1, 1, R::Literals},
    {"@", 0, -1, R::Text},
    {"\\;", 0, 0, R::Text},
    {"SETMUSIC", 1, 2, R::Literals},
    {"SETSE", 1, 1, R::Literals},
    {"GAMETERMINATE", 0, 0},
});

// Rows must follow the order of the Dialect enum, since ShapeOf indexes by its value without
// looking at Kind. The flags are BalancedArguments, then after the functions
// UnknownFunctionZeroes, Walks, RunsLoops and HasOpeningBlock.
const std::array<DialectShape, kDialectCount> kShapes = {{
    {D::Stage, kStageCommands, false, {}, false, true, false, false, {}},
    {D::Enemy, kEnemyCommands, true, kEnemyFunctions, false, true, true, true, {}},
    {D::Boss, kBossCommands, true, kEnemyFunctions, false, true, true, true, D::Enemy},
    {D::Familiar, kEnemyCommands, true, kEnemyFunctions, false, true, true, true, {}},
    {D::Bullet, kBulletCommands, true, kBulletFunctions, true, true, true, false, {}},
    {D::Novel, kNovelCommands, false, {}, false, false, false, false, {}},
    {D::Adventure, kAdventureCommands, false, {}, false, false, false, false, {}},
}};

}  // namespace

// The names follow the enum's order too; a new dialect needs a name here, a row in kShapes and a
// higher kDialectCount.
std::string_view DialectName(Dialect dialect) {
  static constexpr std::array<std::string_view, kDialectCount> names = {
      "stage", "enemy", "boss", "familiar", "scripted bullet", "novel scene", "adventure scene"};
  return names[static_cast<std::size_t>(dialect)];
}

const DialectShape& ShapeOf(Dialect dialect) {
  return kShapes[static_cast<std::size_t>(dialect)];
}

std::span<const std::string_view> CommonFunctions() {
  return kCommonFunctions;
}

/*
 * Update turns the explosion's age into a cell number, and Draw cuts that cell from the sheet and
 * places it relative to the play field's origin.
 */
#include "bullets/EnemyExplosion.h"

#include "backgrounds/TextureList.h"
#include "objects/Sprites.h"

TEnemyExplosion::TEnemyExplosion(const FieldPictures& context, float angle, float x, float y)
    : Angle(angle), Context(context) {
  X = x;
  Y = y;
}

void TEnemyExplosion::Update() {
  Age += 1;
  Cell = Age / FramesPerCell;
  // Age 48 gives Cell 16, already past the sheet's two rows, and sets the flag in that same
  // update.
  if (Cell > LastCell) ExplosionDone = true;
}

void TEnemyExplosion::Draw() {
  TKitTexture* sheet = Context.Texture(TextureKind::Effect, SheetPicture);
  TSXScene* scene = Context.Scene();
  if (!sheet || !scene) return;
  const float cellU = sheet->MaxU / SheetColumns;
  const float cellV = sheet->MaxV / SheetRows;
  // Cells run row by row: cell 11 is column 3, row 1.
  const int column = Cell % SheetColumns;
  const int row = Cell / SheetColumns;
  PushSprite(*scene, *sheet, float(Context.Field.PlayFieldOriginX) + X,
             float(Context.Field.PlayFieldOriginY) + Y, Size, Size, Angle,
             SpriteLook{OpaqueWhite, /*Bilinear=*/false, BlendAdd},
             TextureRect{cellU * float(column), cellV * float(row), cellU * float(column + 1),
                         cellV * float(row + 1)});
}

#include "script/StageOverlays.h"

#include "platform/Graphics.h"

TStageOverlays::TStageOverlays() = default;

TStageOverlays::~TStageOverlays() = default;

void TStageOverlays::Reset() {
  AdvLineCount = -1;
  TextColour = OpaqueWhite;
  WindowFrames = -1;
  BackPicture = -1;
  PortraitCentre = -1;
  PortraitLeft = -1;
  PortraitRight = -1;
  MusicBannerTimer = -1;
  MusicBannerX = 0;  // so the first banner after a reset starts at the left edge
  MusicBannerColour = OpaqueWhite;
  StageBannerTimer = -1;
  StageBannerPicture1 = 0;
  StageBannerPicture2 = 0;
}

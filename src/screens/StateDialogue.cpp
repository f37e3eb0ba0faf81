// The dialogue pages the play state draws over the play field while the stage runner shows a
// novel or adventure scene: the window, portraits and text lines set by the dialogue walkers.
// Update calls each at its place (the sideways novel page instead of the panel, the vertical
// novel and adventure pages last, on top of everything).
#include "screens/State.h"

void TState::DrawNovelPageVertical() {}

void TState::DrawNovelPageSideways() {}

void TState::DrawAdventurePage() {}

// Fast-forward renders one frame in 10, 30 or 200 and keeps the quads of the others queued for
// that render, so every picture must outlive the quads queued for it. These helpers note the
// pictures of the queued quads with their sizes, and check later that each still has its size:
// a picture freed meanwhile reads as freed memory (a report under the sanitizer build, a wrong
// size or another picture's size otherwise).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/Graphics.h"

namespace testsupport {

struct QueuedPicture {
  const TKitTexture* Texture = nullptr;
  int Width = 0, Height = 0;
};

// Every picture the scene's queued quads point at, once each, while all of them are alive.
inline std::vector<QueuedPicture> NoteQueuedPictures(const TSXScene& scene) {
  std::vector<QueuedPicture> noted;
  for (const std::vector<QueuedQuad>* queue : {&scene.ScreenQueue(), &scene.WorldQueue()}) {
    for (const QueuedQuad& quad : *queue) {
      const bool known = std::any_of(noted.begin(), noted.end(),
                                     [&](const QueuedPicture& p) { return p.Texture == quad.texture; });
      if (!known) noted.push_back({quad.texture, quad.texture->Width, quad.texture->Height});
    }
  }
  return noted;
}

inline void ExpectQueuedPicturesAlive(const std::vector<QueuedPicture>& noted) {
  for (const QueuedPicture& picture : noted) {
    EXPECT_EQ(picture.Texture->Width, picture.Width) << "a picture with queued quads was freed";
    EXPECT_EQ(picture.Texture->Height, picture.Height) << "a picture with queued quads was freed";
  }
}

}  // namespace testsupport

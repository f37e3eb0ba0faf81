// The OpenGL entry points the renderer calls, and the few facts about the context it asks: on
// the desktop OpenGL 3.3 core (or OpenGL ES 3.0 with ORBWEAVE_GL=es) through libepoxy's loader; in
// the browser OpenGL ES 3.0, which is
// WebGL2, from SDL's context and the toolchain's own headers. Private to src/platform.
#pragma once

// Desktop sources include libepoxy's <epoxy/gl.h> before this header (no header may include it,
// so that game code never sees OpenGL).
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#define ORBWEAVE_GLES 1
inline void glClearDepth(double depth) {
  glClearDepthf(float(depth));
}
#endif

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gl {

// Whether the context is OpenGL ES 3.0 (WebGL2's API): always in the browser; on the desktop when
// ORBWEAVE_GL=es asked for it (GraphicsDevice.cpp), so the browser's path runs and is tested here.
[[nodiscard]] inline bool IsEs() {
#if defined(ORBWEAVE_GLES)
  return true;
#else
  return !epoxy_is_desktop_gl();
#endif
}

// The context's version times ten (33 for 3.3, 30 for ES 3.0), and what the renderer needs.
[[nodiscard]] inline int ContextVersion() {
#if defined(ORBWEAVE_GLES)
  return 30;
#else
  return epoxy_gl_version();
#endif
}
[[nodiscard]] inline int NeededVersion() {
  return IsEs() ? 30 : 33;
}

// Whether the context can report a GPU reset: desktop OpenGL with robustness (OpenGL ES reports
// them through an extension of its own, WebGL a lost context through the page).
[[nodiscard]] inline bool CanReportResets() {
#if defined(ORBWEAVE_GLES)
  return false;
#else
  return !IsEs() && (epoxy_has_gl_extension("GL_ARB_robustness") || epoxy_gl_version() >= 45);
#endif
}

// The first line of every shader: GLSL 3.30 on desktop OpenGL 3.3, GLSL ES 3.00 on OpenGL ES 3.0.
// The shader bodies are written for both (their precisions, colours swizzled in the shader).
[[nodiscard]] inline const char* ShaderVersionLine() {
  return IsEs() ? "#version 300 es\n" : "#version 330 core\n";
}

// Uploads ARGB words (B, G, R, A bytes in memory) as an RGBA8 texture image. Desktop GL takes
// them as they are (BGRA with the reversed packed type); OpenGL ES takes only R, G, B, A bytes, so
// they are reordered on the way.
inline void TexImageArgb(int width, int height, const uint32_t* argb) {
  if (!IsEs()) {
#if !defined(ORBWEAVE_GLES)
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb);
#endif
    return;
  }
  std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
  for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
    const uint32_t c = argb[i];
    rgba[i * 4] = uint8_t(c >> 16);
    rgba[i * 4 + 1] = uint8_t(c >> 8);
    rgba[i * 4 + 2] = uint8_t(c);
    rgba[i * 4 + 3] = uint8_t(c >> 24);
  }
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

}  // namespace gl

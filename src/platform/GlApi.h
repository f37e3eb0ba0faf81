// The OpenGL entry points the renderer calls, and the few facts about the context it asks: on
// the desktop OpenGL 3.3 core through libepoxy's loader; in the browser OpenGL ES 3.0, which is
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

// The context's version times ten (33 for 3.3); a GLES 3.0 context counts as what the
// renderer needs.
[[nodiscard]] inline int ContextVersion() {
#if defined(ORBWEAVE_GLES)
  return 33;
#else
  return epoxy_gl_version();
#endif
}

// Whether the context can report a GPU reset (WebGL reports a lost context through the page).
[[nodiscard]] inline bool CanReportResets() {
#if defined(ORBWEAVE_GLES)
  return false;
#else
  return epoxy_has_gl_extension("GL_ARB_robustness") || epoxy_gl_version() >= 45;
#endif
}

// The first lines of every shader: the GLSL of the context, with default precisions on GLES, and
// VERTEX_BGRA(c), which turns a colour attribute of ARGB words (B, G, R, A bytes) into RGBA.
// Desktop GL reads such attributes in that order itself (size GL_BGRA); GLES has no such size.
inline constexpr const char* ShaderVersionLine =
#if defined(ORBWEAVE_GLES)
    "#version 300 es\nprecision highp float;\nprecision highp int;\n#define VERTEX_BGRA(c) ((c).bgra)\n";
#else
    "#version 330 core\n#define VERTEX_BGRA(c) (c)\n";
#endif

// The attribute size that reads an ARGB word's bytes as B, G, R, A.
inline constexpr GLint ArgbAttributeSize =
#if defined(ORBWEAVE_GLES)
    4;
#else
    GL_BGRA;
#endif

// Uploads ARGB words (B, G, R, A bytes in memory) as an RGBA8 texture image. Desktop GL takes
// them as they are; GLES takes only R, G, B, A bytes, so they are reordered on the way.
inline void TexImageArgb(int width, int height, const uint32_t* pixels) {
#if defined(ORBWEAVE_GLES)
  std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
  const auto* bytes = reinterpret_cast<const uint8_t*>(pixels);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = bytes[i + 2];
    rgba[i + 1] = bytes[i + 1];
    rgba[i + 2] = bytes[i];
    rgba[i + 3] = bytes[i + 3];
  }
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
#else
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
#endif
}

}  // namespace gl

// Compiling and linking the back end's GLSL 3.30 programs. Private to the OpenGL back end; needs
// a current context.
#pragma once

#include <cstdint>

namespace gl {

// A linked program, or 0 after printing the compiler's log to standard error. Attribute
// locations are fixed in the sources with layout qualifiers.
uint32_t BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource);
// The same for sources without a version line: the context's own is put first (GLSL 3.30 on
// desktop OpenGL, GLSL ES 3.00 on OpenGL ES), so that one source serves both.
uint32_t BuildVersionedProgram(const char* name, const char* vertexBody, const char* fragmentBody);

}  // namespace gl

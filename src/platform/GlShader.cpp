// GLSL program building with readable failure logs.
#include "platform/GlShader.h"

#include <algorithm>
#include <cstdio>
#include <string>

#if !defined(__EMSCRIPTEN__)
#include <epoxy/gl.h>
#endif
#include "platform/GlApi.h"

namespace gl {

namespace {

// Returns a shader the caller must delete, or 0 once the log is printed and the failed object is
// gone. GL joins the source strings in array order, so the version line lands ahead of the body,
// where GLSL demands it.
GLuint Compile(const char* name, GLenum type, const char* source, const char* versionLine) {
  GLuint shader = glCreateShader(type);
  if (versionLine) {
    const char* parts[] = {versionLine, source};
    glShaderSource(shader, 2, parts, nullptr);
  } else {
    glShaderSource(shader, 1, &source, nullptr);
  }
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the closing null and is 0 when there is no log. At least one
    // character keeps the buffer non-empty, and the message then prints as an empty string.
    std::string log(size_t(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    std::fprintf(stderr, "Graphics: %s %s shader: %s\n", name,
                 type == GL_VERTEX_SHADER ? "vertex" : "fragment", log.c_str());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

uint32_t Link(const char* name, const char* vertexSource, const char* fragmentSource,
              const char* versionLine) {
  // Both stages are compiled before either result is tested, so one attempt prints the errors of
  // both.
  GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource, versionLine);
  GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource, versionLine);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Deleting an attached shader only marks it. GL frees it together with the program, so neither
  // the failure path below nor the program's later owner has to handle the shaders.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(size_t(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    std::fprintf(stderr, "Graphics: %s program: %s\n", name, log.c_str());
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace

// With a null version line the sources go to GL unchanged and must carry their own.
uint32_t BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource) {
  return Link(name, vertexSource, fragmentSource, nullptr);
}

uint32_t BuildVersionedProgram(const char* name, const char* vertexBody, const char* fragmentBody) {
  return Link(name, vertexBody, fragmentBody, ShaderVersionLine());
}

}  // namespace gl

// Lit, textured meshes. Lighting is per vertex, from world-space directional lights.
//
// The game's lights use grey levels far above 1 (diffuse up to 6, specular 4, ambient 2), as if
// the material scaled them down. So does this pipeline, with fixed material factors chosen so
// that the brightest face of the game's two-light set-up just reaches twice the vertex colour
// (vertex colours are kept moderate in the data, so a lit face shows its texture near full):
//   light  = min(kAmbient × Σ ambient + kDiffuse × Σ diffuse × max(0, N·L), 2)
//   colour = texel × vertex diffuse × light + vertex specular × kSpecular × Σ specular × (N·H)^kShininess
// where L points towards the light (against the way it travels) and H is the half vector
// between L and the direction to the eye. Faces are not culled; texels with alpha below 1/4
// are not drawn (colour-keyed holes let the meshes behind show through).
#include "platform/GlMeshPipeline.h"

#include <algorithm>
#include <cstdio>

#if !defined(__EMSCRIPTEN__)
#include <epoxy/gl.h>
#endif
#include "platform/GlApi.h"
#include "platform/GlRenderer.h"
#include "platform/GlShader.h"
#include "platform/GraphicsMath.h"
#include "platform/GraphicsVertexFormat.h"

namespace gl {

namespace {

constexpr float kAmbient = 0.30f;
constexpr float kDiffuse = 0.16f;
constexpr float kSpecular = 0.04f;
constexpr int kMaxLights = 8;  // enabled lights beyond this are ignored

// Attribute locations.
enum : GLuint { kPosition = 0, kNormal = 1, kDiffuseColour = 2, kSpecularColour = 3, kTexCoord = 4 };

// Bodies for GLSL 3.30 and GLSL ES 3.00 alike (the version line is the context's). Colours
// arrive as the bytes of ARGB words (B, G, R, A) and are swizzled here, as GLES has no BGRA
// vertex format.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aDiffuse;
layout(location = 3) in vec4 aSpecular;
layout(location = 4) in vec2 aTexCoord;
uniform mat4 uWorld;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform int uLightCount;
uniform vec3 uToLight[8];
uniform vec2 uLightLevels[8];  // diffuse, specular, material factors applied
uniform float uAmbient;        // material factor applied
out vec4 vColour;
out vec3 vSpecular;
out vec2 vTexCoord;
const float kShininess = 12.0;
void main() {
  vec4 world = uWorld * vec4(aPosition, 1.0);
  gl_Position = uViewProjection * world;
  vec3 n = mat3(uWorld) * aNormal;
  float len = length(n);
  n = len > 0.0 ? n / len : vec3(0.0);
  vec3 toEye = uEye - world.xyz;
  toEye = length(toEye) > 0.0 ? normalize(toEye) : vec3(0.0, 0.0, -1.0);
  float diffuse = 0.0;
  float specular = 0.0;
  for (int i = 0; i < uLightCount; ++i) {
    float d = dot(n, uToLight[i]);
    if (d > 0.0) {
      diffuse += uLightLevels[i].x * d;
      vec3 h = normalize(uToLight[i] + toEye);
      specular += uLightLevels[i].y * pow(max(dot(n, h), 0.0), kShininess);
    }
  }
  vec4 diffuseColour = aDiffuse.bgra;
  vColour = vec4(min(diffuseColour.rgb * min(uAmbient + diffuse, 2.0), vec3(1.0)), diffuseColour.a);
  vSpecular = aSpecular.bgr * specular;
  vTexCoord = aTexCoord;
}
)";

constexpr const char* kFragmentShader = R"(
precision highp float;
precision highp sampler2D;
in vec4 vColour;
in vec3 vSpecular;
in vec2 vTexCoord;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() {
  vec4 c = texture(uTexture, vTexCoord) * vColour;
  if (c.a < 0.25) discard;
  fragColour = vec4(min(c.rgb + vSpecular, vec3(1.0)), c.a);
}
)";

// The attributes of the mesh's format that fit inside its vertex size. An unknown position
// type still has its position in the first twelve bytes.
SXVertexLayout UsableLayout(const TSXMesh& mesh) {
  SXVertexLayout layout = DecodeVertexFormat(mesh.formatCode);
  if (!layout.valid) layout = SXVertexLayout{true, 12};
  const auto fits = [&](int offset, int bytes) {
    return offset >= 0 && uint32_t(offset + bytes) <= mesh.vertexSize;
  };
  if (!fits(layout.normal, 12)) layout.normal = -1;
  if (!fits(layout.diffuse, 4)) layout.diffuse = -1;
  if (!fits(layout.specular, 4)) layout.specular = -1;
  if (!fits(layout.texCoord, 4 * std::min(layout.texCoordFloats, 2))) layout.texCoord = -1;
  return layout;
}

}  // namespace

MeshPipeline::MeshPipeline() {
  program_ = BuildVersionedProgram("mesh", kVertexShader, kFragmentShader);
  if (!program_) return;
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);
  glUseProgram(0);
  worldLocation_ = glGetUniformLocation(program_, "uWorld");
  viewProjectionLocation_ = glGetUniformLocation(program_, "uViewProjection");
  eyeLocation_ = glGetUniformLocation(program_, "uEye");
  lightCountLocation_ = glGetUniformLocation(program_, "uLightCount");
  toLightLocation_ = glGetUniformLocation(program_, "uToLight");
  lightLevelsLocation_ = glGetUniformLocation(program_, "uLightLevels");
  ambientLocation_ = glGetUniformLocation(program_, "uAmbient");

  // Mesh texture coordinates may run past the picture: they repeat, as the game's data expects.
  glGenSamplers(1, &sampler_);
  glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

MeshPipeline::~MeshPipeline() {
  if (program_) glDeleteProgram(program_);
  if (sampler_) glDeleteSamplers(1, &sampler_);
}

void MeshPipeline::Upload(const TSXMesh& mesh, GpuCopy& copy) {
  if (!copy.vertexArray) glGenVertexArrays(1, &copy.vertexArray);
  if (!copy.vertexBuffer) glGenBuffers(1, &copy.vertexBuffer);
  if (!copy.indexBuffer) glGenBuffers(1, &copy.indexBuffer);
  glBindVertexArray(copy.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, copy.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size()), mesh.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, copy.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint16_t)),
               mesh.indices.data(), GL_STATIC_DRAW);

  const SXVertexLayout layout = UsableLayout(mesh);
  const GLsizei stride = GLsizei(mesh.vertexSize);
  const auto attribute = [&](GLuint location, int offset, GLint size, GLenum type, GLboolean normalised) {
    if (offset < 0) {
      glDisableVertexAttribArray(location);  // the draw supplies a constant instead
      return;
    }
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, type, normalised, stride,
                          reinterpret_cast<void*>(uintptr_t(offset)));
  };
  attribute(kPosition, layout.position, 3, GL_FLOAT, GL_FALSE);
  attribute(kNormal, layout.normal, 3, GL_FLOAT, GL_FALSE);
  // ARGB words: B, G, R, A bytes in memory, put in order by the shader.
  attribute(kDiffuseColour, layout.diffuse, 4, GL_UNSIGNED_BYTE, GL_TRUE);
  attribute(kSpecularColour, layout.specular, 4, GL_UNSIGNED_BYTE, GL_TRUE);
  attribute(kTexCoord, layout.texCoord, std::min(layout.texCoordFloats, 2), GL_FLOAT, GL_FALSE);
  glBindVertexArray(0);
}

void MeshPipeline::Release(GpuCopy& copy) {
  if (copy.vertexArray) glDeleteVertexArrays(1, &copy.vertexArray);
  if (copy.vertexBuffer) glDeleteBuffers(1, &copy.vertexBuffer);
  if (copy.indexBuffer) glDeleteBuffers(1, &copy.indexBuffer);
  copy.vertexArray = copy.vertexBuffer = copy.indexBuffer = 0;
}

int MeshPipeline::Draw(const TSXScene& scene, TSXFrame* root, GlRenderer& renderer) {
  if (!Ok() || !root) return 0;
  using namespace sxmath;

  // The camera is the inverse of the camera frame's placement; no camera is an identity view.
  SXMatrix view;
  SXVector eye{};
  if (const TSXFrame* camera = scene.Camera()) {
    const SXMatrix cameraWorld = camera->WorldMatrix();
    view = Inverse(cameraWorld);
    eye = {cameraWorld.at(3, 0), cameraWorld.at(3, 1), cameraWorld.at(3, 2)};
  }
  const SXMatrix viewProjection =
      Multiply(view, Perspective(scene.farZ, scene.nearZ, scene.aspect, scene.fieldOfView));

  float toLight[kMaxLights * 3] = {};
  float levels[kMaxLights * 2] = {};
  float ambient = 0;
  int lightCount = 0;
  if (const TSXLightGroup* lights = scene.Lights()) {
    for (int i = 0; i < lights->Count() && lightCount < kMaxLights; ++i) {
      const TSXLight& light = (*lights)[i];
      if (!light.enabled) continue;
      const SXVector l = Normalize(Scale(light.direction, -1.0f));
      toLight[lightCount * 3 + 0] = l.x;
      toLight[lightCount * 3 + 1] = l.y;
      toLight[lightCount * 3 + 2] = l.z;
      levels[lightCount * 2 + 0] = light.diffuse * kDiffuse;
      levels[lightCount * 2 + 1] = light.specular * kSpecular;
      ambient += light.ambient * kAmbient;
      ++lightCount;
    }
  }

  glUseProgram(program_);
  glUniformMatrix4fv(viewProjectionLocation_, 1, GL_FALSE, viewProjection.m.data());
  glUniform3f(eyeLocation_, eye.x, eye.y, eye.z);
  glUniform1i(lightCountLocation_, lightCount);
  glUniform3fv(toLightLocation_, kMaxLights, toLight);
  glUniform2fv(lightLevelsLocation_, kMaxLights, levels);
  glUniform1f(ambientLocation_, ambient);
  // Constants for attributes a format lacks: no normal (ambient light only), white diffuse,
  // black specular, texture coordinates (0, 0).
  glVertexAttrib3f(kNormal, 0, 0, 0);
  glVertexAttrib4f(kDiffuseColour, 1, 1, 1, 1);
  glVertexAttrib4f(kSpecularColour, 0, 0, 0, 0);
  glVertexAttrib2f(kTexCoord, 0, 0);

  glViewport(scene.viewportX, GlRenderer::kHeight - scene.viewportY - scene.viewportHeight,
             scene.viewportWidth, scene.viewportHeight);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, sampler_);

  const int drawCalls = DrawTree(root, SXMatrix{}, renderer);

  glBindSampler(0, 0);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  glUseProgram(0);
  glViewport(0, 0, GlRenderer::kWidth, GlRenderer::kHeight);
  return drawCalls;
}

int MeshPipeline::DrawTree(TSXFrame* frame, const SXMatrix& parentWorld, GlRenderer& renderer) {
  const SXMatrix world = sxmath::Multiply(frame->LocalMatrix(), parentWorld);
  int drawCalls = 0;
  if (TSXMesh* mesh = frame->Mesh(); mesh && renderer.PrepareMesh(*mesh)) {
    // Row-major data for row vectors read as column-major is the transpose: exactly the matrix
    // GLSL needs for column vectors.
    glUniformMatrix4fv(worldLocation_, 1, GL_FALSE, world.m.data());
    TKitTexture* texture = frame->Texture();
    const uint32_t name =
        texture && !texture->Empty() ? renderer.TextureName(*texture) : renderer.WhiteTexture();
    glBindTexture(GL_TEXTURE_2D, name);
    glBindVertexArray(mesh->Gpu->vertexArray);
    for (const TSXMesh::DrawRange& range : mesh->DrawRanges()) {
      glDrawElements(GL_TRIANGLES, GLsizei(range.indexCount), GL_UNSIGNED_SHORT,
                     reinterpret_cast<void*>(uintptr_t(range.firstIndex) * sizeof(uint16_t)));
      ++drawCalls;
    }
  }
  for (TSXFrame* child : frame->Children()) drawCalls += DrawTree(child, world, renderer);
  return drawCalls;
}

}  // namespace gl

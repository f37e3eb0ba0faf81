// Review aid: renders the background tunnels as the game places them (11 copies of the mesh,
// camera at (0, 0, 1) looking along +z, 90° vertical field of view, 640 × 480) with a small
// software rasteriser, textured and shaded by the vertex colours. Not part of the data.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Generators.h"
#include "Meshes.h"

namespace {

// Draws textured, lit triangles into a colour and a depth buffer and writes the result as a PNG.
// WriteTunnelPreviews finds the textures and calls Render for three scenes; Render places the mesh
// copies, lights their vertices and turns them into view space. Raster then clips a triangle,
// projects it and fills its pixels, with the depth buffer settling what is in front, so triangles
// may arrive in any order. Each scene has its own Raster, and Save comes after the last triangle.
struct V3 {
  double x, y, z;
};
// Shade holds red, green and blue light factors that may exceed 1; Fill caps them after
// interpolation.
struct ClipVertex {
  V3 p;  // view space
  double u, v, shade[3];
};

// Argument order decides handedness: y × z gives +x, which Render relies on for its right vector.
// Swapping the arguments there would mirror the picture.
V3 Cross(V3 a, V3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// The vector must not have zero length.
V3 Norm(V3 a) {
  const double l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  return {a.x / l, a.y / l, a.z / l};
}
double Dot(V3 a, V3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

class Raster {
 public:
  // Starts opaque black with a depth beyond anything in the scene. The texture is held by
  // reference, so it must outlive the raster.
  Raster(const Picture& texture) : tex_(texture), colour_(640 * 480, 0xFF000000u), depth_(640 * 480, 1e30) {}

  void Triangle(std::array<ClipVertex, 3> t) {
    // Clip against the near plane z = 0.01, then fan-triangulate.
    std::vector<ClipVertex> poly(t.begin(), t.end()), clipped;
    // Fill divides by z, so nothing at or behind the eye may reach it. A triangle with one corner
    // behind the plane becomes four points and two triangles; one wholly behind leaves no points
    // and draws nothing.
    for (size_t i = 0; i < poly.size(); ++i) {
      const ClipVertex &a = poly[i], &b = poly[(i + 1) % poly.size()];
      const bool ain = a.p.z > 0.01, bin = b.p.z > 0.01;
      if (ain) clipped.push_back(a);
      if (ain != bin) {
        // Share of the way from a to b at which the edge meets the plane: from z = −0.99 to 1.01
        // it is 0.5. The two depths differ here, since they lie on different sides, so the
        // division is defined.
        const double k = (0.01 - a.p.z) / (b.p.z - a.p.z);
        ClipVertex c;
        c.p = {a.p.x + (b.p.x - a.p.x) * k, a.p.y + (b.p.y - a.p.y) * k, 0.01};
        c.u = a.u + (b.u - a.u) * k;
        c.v = a.v + (b.v - a.v) * k;
        for (int j = 0; j < 3; ++j) c.shade[j] = a.shade[j] + (b.shade[j] - a.shade[j]) * k;
        clipped.push_back(c);
      }
    }
    for (size_t i = 1; i + 1 < clipped.size(); ++i) Fill(clipped[0], clipped[i], clipped[i + 1]);
  }

  void Save(const std::filesystem::path& file) {
    Canvas cv(640, 480);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) cv.SetPixel(x, y, colour_[size_t(y) * 640 + x]);
    cairo_surface_write_to_png(cv.surface(), file.string().c_str());
  }

 private:
  void Fill(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c) {
    const double f = 240.0;  // tan(45°) = 1: half the screen height per unit of y / z
    auto sx = [&](const ClipVertex& v) { return 320 + v.p.x / v.p.z * f; };
    // The sign is flipped because view space points up while picture rows run down.
    auto sy = [&](const ClipVertex& v) { return 240 - v.p.y / v.p.z * f; };
    const double x0 = sx(a), y0 = sy(a), x1 = sx(b), y1 = sy(b), x2 = sx(c), y2 = sy(c);
    // Twice the signed area; a triangle seen edge-on is dropped before it is used as a divisor.
    // The sign is kept, so the weights come out positive inside for either winding and both faces
    // are drawn.
    const double area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
    if (std::fabs(area) < 1e-9) return;
    const int minX = std::max(0, int(std::floor(std::min({x0, x1, x2})))),
              maxX = std::min(639, int(std::ceil(std::max({x0, x1, x2}))));
    const int minY = std::max(0, int(std::floor(std::min({y0, y1, y2})))),
              maxY = std::min(479, int(std::ceil(std::max({y0, y1, y2}))));
    for (int y = minY; y <= maxY; ++y)
      for (int x = minX; x <= maxX; ++x) {
        const double px = x + 0.5, py = y + 0.5;
        const double w0 = ((x1 - px) * (y2 - py) - (x2 - px) * (y1 - py)) / area;
        const double w1 = ((x2 - px) * (y0 - py) - (x0 - px) * (y2 - py)) / area;
        const double w2 = 1 - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        // Perspective-correct interpolation through 1/z.
        const double iz = w0 / a.p.z + w1 / b.p.z + w2 / c.p.z, z = 1 / iz;
        double& d = depth_[size_t(y) * 640 + x];
        if (z >= d) continue;
        d = z;
        auto lerp = [&](double va, double vb, double vc) {
          // Dividing a value by its depth makes it linear on screen; multiplying by z undoes that
          // at the pixel.
          return (w0 * va / a.p.z + w1 * vb / b.p.z + w2 * vc / c.p.z) * z;
        };
        // Stays below 1 so that the texel index stays inside the picture: 0.9999 × 256 truncates
        // to 255. Coordinates outside the range repeat the edge texel instead of wrapping.
        const double u = std::clamp(lerp(a.u, b.u, c.u), 0.0, 0.9999),
                     v = std::clamp(lerp(a.v, b.v, c.v), 0.0, 0.9999);
        const uint8_t* t = &tex_.rgb[(size_t(v * tex_.height) * tex_.width + size_t(u * tex_.width)) * 3];
        uint32_t out = 0xFF000000u;
        for (int ch = 0; ch < 3; ++ch) {
          // The cap keeps a channel at or below 255, so it cannot spill into the bits of its
          // neighbour.
          const double s = std::min(1.0, lerp(a.shade[ch], b.shade[ch], c.shade[ch]));
          out |= uint32_t(std::lround(t[ch] * s)) << (16 - 8 * ch);
        }
        colour_[size_t(y) * 640 + x] = out;
      }
  }

  const Picture& tex_;
  std::vector<uint32_t> colour_;
  std::vector<double> depth_;
};

// variant: 1 corridor (A), 2 rolling tube (B), 3 corridor with the second texture (C).
void Render(const SxMesh& mesh, const Picture& texture, int variant, int frame,
            const std::filesystem::path& file) {
  Raster raster(texture);
  // Angles count 4096 to the turn, so 252 is about 22°; corridors are viewed turned that far
  // towards −x.
  const double theta = 252 * 2 * Pi / 4096;
  const V3 dir = variant == 2 ? V3{0, 0, 1} : V3{-std::sin(theta), 0, std::cos(theta)};
  const V3 right = Norm(Cross({0, 1, 0}, dir)), up = Cross(dir, right);
  const V3 eye{0, 0, 1};
  // Light as the game sets it up: two directional lights; a rough stand-in for the kit's model.
  const V3 l0 = Norm(variant == 2 ? V3{0.6, 0.6, 2} : V3{0.3, 0.3, 1}), l1 = Norm({-0.2, -0.2, 1});
  for (int i = 0; i < 11; ++i) {
    V3 pos;
    double roll = 0;
    if (variant == 2) {
      // The copies start about 27 steps apart, which is one unit of z, and approach as frame
      // grows. One that passes the near end wraps back to z = 10. Frame 400 puts copy 0 at 10 −
      // 100 / 27, about 6.3.
      pos = {0, 0, 10 - double((300 * i / 11 + frame) % 300) / 27};
      roll = frame * 2 * Pi / 4096;
    } else {
      // Eleven copies 6 units apart fill the loop of 660 steps evenly. At frame 30 copy 0 is at 57
      // and copy 10 at −3, behind the eye.
      pos = {0, 0.2, 60 - double((60 * i + frame) % 660) / 10};
    }
    const double cr = std::cos(roll), sr = std::sin(roll);
    for (size_t k = 0; k + 2 < mesh.indices.size(); k += 3) {
      std::array<ClipVertex, 3> tri;
      for (int j = 0; j < 3; ++j) {
        const SxVertex& v = mesh.vertices[mesh.indices[k + size_t(j)]];
        // Roll: up vector (sin φ, cos φ, 0) means the frame's y axis turns toward +x.
        const V3 local{v.x * cr + v.y * sr, -v.x * sr + v.y * cr, v.z};
        // Normals roll with the mesh while the lights stay fixed, so the shading moves over the
        // surface as the tube turns.
        const V3 n{v.nx * cr + v.ny * sr, -v.nx * sr + v.ny * cr, v.nz};
        const V3 w{local.x + pos.x, local.y + pos.y, local.z + pos.z};
        const V3 rel{w.x - eye.x, w.y - eye.y, w.z - eye.z};
        // Projects onto the camera's axes; the third component is the depth that clipping and Fill
        // work with.
        tri[size_t(j)].p = {Dot(rel, right), Dot(rel, up), Dot(rel, dir)};
        tri[size_t(j)].u = v.u;
        tri[size_t(j)].v = v.v;
        // The light vectors point the way the light travels, so a surface facing a light has a
        // negative dot product. With no direct light the factor is 2 × 0.6 = 1.2, which already
        // brings vertex colours from 213 upwards to the cap.
        const double light = 2.0 + 1.0 * std::max(0.0, -Dot(n, l0)) + 6.0 * std::max(0.0, -Dot(n, l1));
        for (int ch = 0; ch < 3; ++ch)
          tri[size_t(j)].shade[ch] = ((v.diffuse >> (16 - 8 * ch)) & 0xFF) / 255.0 * light * 0.6;
      }
      raster.Triangle(tri);
    }
  }
  raster.Save(file);
}

}  // namespace

void WriteTunnelPreviews(const PictureSet& pictures, const std::filesystem::path& dir) {
  const Picture *t22 = nullptr, *t97 = nullptr;
  for (const Picture& p : pictures) {
    if (p.folder == "Graphic/SX" && p.name == "22tex") t22 = &p;
    if (p.folder == "Graphic/SX" && p.name == "97tex") t97 = &p;
  }
  // Without both textures nothing is written, not even the folder. The pointers lead into
  // pictures, which must stay unchanged while they are in use.
  if (!t22 || !t97) return;
  std::filesystem::create_directories(dir);
  Render(CorridorMesh(), *t22, 1, 30, dir / "mock_tunnel_A.png");
  Render(TubeMesh(), *t22, 2, 400, dir / "mock_tunnel_B.png");
  // Variant 3 takes the same path through Render as 1; the texture and the frame make the
  // difference.
  Render(CorridorMesh(), *t97, 3, 100, dir / "mock_tunnel_C.png");
}

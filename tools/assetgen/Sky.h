// The night sky every background is made of: gradients, nebula clouds, stars, the moon and the
// orb web that gives the game its name. Tileable variants wrap around the picture's edges.
#pragma once

#include <cstdint>
#include <functional>

#include "Canvas.h"
#include "Random.h"

void SkyGradient(cairo_t* cr, double w, double h, Rgb top, Rgb bottom);
// Soft clouds of colour from tileable noise; `period` lattice cells across the picture, so a
// picture of any size tiles when wrapped. Adds colour × strength × cloud density.
void Nebula(Canvas& cv, uint32_t seed, Rgb colour, double strength, int period, double contrast = 1.6);
// Scattered stars; with tile set, stars near an edge are repeated on the opposite edge.
void Stars(Canvas& cv, uint32_t seed, int count, double minR, double maxR, bool tile,
           double twinkleShare = 0.08);
void Moon(cairo_t* cr, double cx, double cy, double r, double glow);
// An orb web: `spokes` radial threads and a spiral sagging between them, with dew glints.
void OrbWeb(cairo_t* cr, double cx, double cy, double radius, int spokes, int turns, double rotation, Rgb c,
            double alpha, uint32_t seed);
// Fine woven cross-hatching over the whole picture (period divides any 2^n size).
void Weave(cairo_t* cr, double w, double h, double spacing, Rgb c, double alpha);

// Writes every pixel (opaque) from a function of the pixel centre (x + 0.5, y + 0.5).
void FillPixels(Canvas& cv, const std::function<Rgb(double x, double y)>& colourAt);
// Runs a drawing nine times, shifted by −1, 0, +1 picture sizes in x and y, so shapes that
// cross an edge continue on the opposite one (the picture tiles).
void Wrapped(Canvas& cv, const std::function<void(cairo_t*)>& draw);
// Shortest signed offset from a to b on a circle of length period.
double WrapDelta(double a, double b, double period);

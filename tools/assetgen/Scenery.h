// Landscape pieces for the full-screen pictures: hills, grass, stalks, rooftops, fireflies.
#pragma once

#include <cstdint>

#include "Canvas.h"

// The flat colour behind the opening logo: Back 30 is this colour around the logo's anchor and
// the logo card (Other/9) fades to it at its edges, so the turning card shows no border.
inline constexpr Rgb OpeningBackdrop = Hex(0x0A0C24);

// A silhouette of rolling hills from baseY (±amplitude) down to the bottom.
void Hills(cairo_t* cr, double width, double height, double baseY, double amplitude, uint32_t seed, Rgb c);
// A tall grass stalk from (x, bottom) curving up to (x + lean·(bottom−top), top).
void Stalk(cairo_t* cr, double x, double bottom, double top, double lean, Rgb c);
// A fringe of grass blades along y.
void Grass(cairo_t* cr, double width, double y, uint32_t seed, Rgb c);
void Fireflies(cairo_t* cr, double width, double height, uint32_t seed, Rgb c, int count);
// Rooftops of a small town along the bottom, windows lit.
void Rooftops(cairo_t* cr, double width, double height, double baseY, uint32_t seed, Rgb c, Rgb window);

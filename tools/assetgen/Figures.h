// Drawn characters: one parametric figure (head, hair, face, outfit, accessories) shared by the
// dialogue portraits and the in-play sprites, so that every character looks the same at every
// size. Heads are drawn in head units: the face centre is (0, 0), the face spans x −43…43, the
// chin is at y 47 and the crown of the hair near y −62.
#pragma once

#include <cairo.h>

#include <string>

#include "Palette.h"

enum class HairStyle { Ponytail, Bob, Long, TwinTails, Hime, Flowing };
enum class Accessory { StarPin, Antennae, WitchHat, Goggles, SpiderLegs, StarCrown, PuppetStrings };
enum class Expression { Neutral, Smile, Angry, Surprised, Sad };
enum class Collar { Sailor, Bow, High, Kimono, Robe, Overalls };

struct Look {
  std::string name;       // Japanese name, as the dialogue shows it
  std::string romanised;  // for code and the contact sheet
  HairStyle hair;
  Rgb hairBase, hairShade, hairLight;
  Rgb eye;
  Rgb skin = Hex(0xFFE6D8);
  Rgb outfit, outfitShade, accent;
  Rgb trim = pal::Thread;
  Accessory accessory;
  Collar collar = Collar::Bow;
};

// Head-unit drawing steps, in painting order. `hairBottom` is how far down (head units) long
// hair falls behind the body.
void DrawHairBack(cairo_t* cr, const Look& look, double hairBottom);
void DrawAccessoryBehind(cairo_t* cr, const Look& look, bool chibi);
void DrawFace(cairo_t* cr, const Look& look, Expression e);
void DrawHairFront(cairo_t* cr, const Look& look, double lockBottom);
void DrawAccessoryFront(cairo_t* cr, const Look& look);

// Bodies. The bust fills a portrait below the head (head units, the head at its usual size);
// the chibi body is a small full figure for sprites. `casting` raises the arms.
void DrawBust(cairo_t* cr, const Look& look);
void DrawChibiBody(cairo_t* cr, const Look& look, bool casting);

// Outline widths are multiplied by this while drawing (sprites raise it so that outlines stay
// visible at a third of portrait size).
inline double LineBoost = 1;

// Shared stroke and fill helpers in the figures' style: a filled path with an ink outline.
void InkFill(cairo_t* cr, Rgb fill, double lineWidth);
void InkFillGradient(cairo_t* cr, cairo_pattern_t* fill, double lineWidth);

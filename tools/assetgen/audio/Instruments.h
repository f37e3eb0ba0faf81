// The synthesiser's preset voices, shared by the pieces of music and the sound effects.
#pragma once

#include "Synth.h"

namespace assetgen::audio::presets {

Instrument SawLead();     // two detuned saws through a resonant low-pass, delayed vibrato
Instrument PulseLead();   // narrow pulse with an octave above: bright and chip-like
Instrument FluteLead();   // triangle with breath and slow vibrato: soft, for calm pieces
Instrument GlassLead();   // two-operator FM: clear, cold attack
Instrument Bell();        // FM bell with a long decay
Instrument EPiano();      // FM electric piano
Instrument Pluck();       // saw with a snapping filter, no sustain
Instrument ArpBlip();     // short square blip for fast ostinatos
Instrument Pad();         // three detuned saws, slow attack, wide
Instrument StringPad();   // four saws with a triangle, gentle vibrato
Instrument WarmPad();     // triangles, dark and soft
Instrument DriveBass();   // saw + sub through a plucked filter, lightly driven
Instrument SquareBass();  // square + sub, round
Instrument SubBass();     // sine and triangle, for quiet pieces
Instrument SawStab();     // short bright chord hits

}  // namespace assetgen::audio::presets

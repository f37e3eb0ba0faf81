// The English set of the pictures and the check that every text fits: each text's ink lies inside
// its picture, clear of the picture's other texts, and an English picture keeps its Japanese
// height and lies within the room its Japanese picture has on screen.
#pragma once

#include <string>
#include <vector>

#include "Picture.h"

// The pictures of `english` (the same pictures drawn in English, in the same order) that differ
// from their Japanese ones and belong to the game's picture table, moved to Graphic/en/<kind>.
[[nodiscard]] PictureSet EnglishSet(const PictureSet& japanese, const PictureSet& english);
// One line per text that does not fit, naming the picture and the text; empty when all fit.
[[nodiscard]] std::vector<std::string> TextFitProblems(const PictureSet& japanese, const PictureSet& english);

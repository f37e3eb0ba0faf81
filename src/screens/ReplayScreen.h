// What the title's two replay screens keep between frames: the list of saved replays with the
// text pictures of its visible rows, the name being entered on the save screen, and the line of
// message either shows. The screens themselves are TTitle's (TitleReplays.cpp).
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "screens/ReplayShelf.h"

class TKitTexture;

struct ReplayScreens {
  static constexpr int VisibleRows = 10;
  static constexpr std::size_t NameLetters = 8;
  // The save screen's letters, ten to a row, then a row of three actions.
  static constexpr const char* Letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-_ ";
  static constexpr int LetterColumns = 10, LetterRows = 4;
  enum Action { Erase, Done, Skip, ActionCount };

  // The list.
  std::vector<ReplayListing> Entries;
  int First = 0;   // the entry in the top row
  int Chosen = 0;  // the entry the cursor is on (the title's own cursor is too small for a long list)
  // The cells of the visible rows: date, name, difficulty, stages, score.
  static constexpr int Columns = 5;
  std::vector<std::array<std::unique_ptr<TKitTexture>, Columns>> Rows;
  bool Stale = true;  // the list is read again before it is next shown

  // The save screen: the name so far and where the cursor is on the letters.
  std::string Name;
  int Column = 0, Row = 0;
  std::vector<std::unique_ptr<TKitTexture>> LetterPictures;
  std::unique_ptr<TKitTexture> NameLine;
  std::string NameShown;  // what NameLine shows

  std::unique_ptr<TKitTexture> Message;
  std::string MessageText;  // UTF-8; what Message shows
};

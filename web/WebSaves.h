// The player's files in the browser: /save, kept in the page's IndexedDB. The page fills /save
// from the database before the game starts; every change the game makes there (settings,
// records, practice records, replays) is written back within the frame it was made in.
#pragma once

#include <filesystem>

namespace web {

inline const std::filesystem::path SaveFolder = "/save";

// Writes /save back to IndexedDB when anything in it changed since the last call.
void WriteBackSaves();

}  // namespace web

// Fuzz entry points of the game's file readers: pictures (BMP), sound effects (WAVE), meshes
// (.sx), music (Ogg Vorbis), the settings file (INI), replays and translation catalogues (.mo, .po). Each
// takes a whole file's bytes; nothing may crash, hang, leak or break the reader's promises (checked here,
// abort on a broken one). libFuzzer builds one program per reader (entry/FuzzEntry.cpp); the corpus replay
// test runs the same functions over corpus/<reader>/ in the normal build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace loaderfuzz {

int FuzzBmp(const std::uint8_t* data, std::size_t size);
int FuzzWave(const std::uint8_t* data, std::size_t size);
int FuzzMesh(const std::uint8_t* data, std::size_t size);
int FuzzOgg(const std::uint8_t* data, std::size_t size);
int FuzzIni(const std::uint8_t* data, std::size_t size);
int FuzzReplay(const std::uint8_t* data, std::size_t size);
int FuzzCatalogue(const std::uint8_t* data, std::size_t size);

// A file of this process in a scratch folder (in memory where the system has /dev/shm), holding
// the input: the readers under test take paths.
std::string WriteScratchFile(const char* name, const std::uint8_t* data, std::size_t size);

// Ends the run with the broken promise named: libFuzzer keeps the input as a finding.
[[noreturn]] void Broken(const char* promise);

}  // namespace loaderfuzz

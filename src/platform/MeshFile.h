// Reading a .sx mesh file without ending the program. TSXMesh::LoadFromFile turns a failure into
// its fatal message; the mesh tests and the loader's fuzz target call the reader directly.
#pragma once

#include <cstdio>

class TSXMesh;

enum class SXReadResult {
  Ok,
  BadFile,    // unknown signature, or a vertex size too small for a position
  ReadError,  // cut short, or an index past the vertices
};

// Reads the mesh from the start of file (any seekable stream). On failure the mesh may hold the
// new header's format but no vertices or indices.
[[nodiscard]] SXReadResult ReadSXMesh(std::FILE* file, TSXMesh& mesh);

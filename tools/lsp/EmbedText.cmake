# Writes the bytes of IN as a C++ function returning them (EmbeddedReference), into OUT.
#   cmake -DIN=<file> -DOUT=<file.cpp> -P EmbedText.cmake
file(READ ${IN} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE ${OUT}.tmp "// Generated from ${IN} at build time.\n#include \"ReferenceTables.h\"\n\nnamespace {\nconst unsigned char kText[] = {\n${bytes}0};\n}  // namespace\n\nstd::string_view EmbeddedReference() {\n  return {reinterpret_cast<const char*>(kText), sizeof kText - 1};\n}\n")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)

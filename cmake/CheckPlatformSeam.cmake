# Fails when game code can see the platform's libraries: no header under src/, and no source
# outside src/platform, may include SDL, OpenGL/epoxy, Ogg or Vorbis headers.
#   cmake -DSOURCE_DIR=<repo>/src -P CheckPlatformSeam.cmake
file(GLOB_RECURSE files ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(offenders "")
foreach(file ${files})
  if(file MATCHES "/platform/[^/]+\\.cpp$")
    continue()
  endif()
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL|epoxy/|GL/|vorbis/|ogg/)")
  if(lines)
    list(APPEND offenders "${file}: ${lines}")
  endif()
endforeach()
if(offenders)
  list(JOIN offenders "\n" text)
  message(FATAL_ERROR "platform libraries included outside src/platform:\n${text}")
endif()

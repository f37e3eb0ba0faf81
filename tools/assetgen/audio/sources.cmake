# The audio half of assetgen: include() this file, then add ${ASSETGEN_AUDIO_SOURCES} to the target,
# ${ASSETGEN_AUDIO_INCLUDES} to its include directories and link ${ASSETGEN_AUDIO_LIBS} (needs the
# pkg-config module VORBIS found as an IMPORTED_TARGET, and Threads).
set(ASSETGEN_AUDIO_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Audio.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Composer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Dsp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Effects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Encode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Harmony.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Mixer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Pieces.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Synth.cpp)
set(ASSETGEN_AUDIO_LIBS PkgConfig::VORBIS Threads::Threads)
# The music catalogue (titles for the Ogg comments) lives with the game's screens.
set(ASSETGEN_AUDIO_INCLUDES ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/../../../src)

# The script language alone, for the programs that build it a second time with their own flags
# (the script fuzz targets): every source of src/script/ but those that reach the rest of the
# game, plus the little of core/ and platform/ the language calls. One list for all of them:
# should the language become a library of its own, link that instead and drop this file.
file(GLOB ORBWEAVE_SCRIPT_LANGUAGE_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/script/*.cpp)
# The stage runner, the dialogue scenes and the stage overlays (pictures) reach the game.
list(FILTER ORBWEAVE_SCRIPT_LANGUAGE_SOURCES EXCLUDE REGEX "/(Dialogue|ScriptRun|StageOverlays)\\.cpp$")
list(APPEND ORBWEAVE_SCRIPT_LANGUAGE_SOURCES
     ${PROJECT_SOURCE_DIR}/src/core/Random.cpp             # RAND and the seeded runs
     ${PROJECT_SOURCE_DIR}/src/core/FileRead.cpp           # reading USES units
     ${PROJECT_SOURCE_DIR}/src/platform/TextEncoding.cpp)  # Shift-JIS script files

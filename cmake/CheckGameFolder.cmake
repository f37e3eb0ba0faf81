# Fails when the game_folder target leaves out a piece of the game folder: the game, the settings
# dialog, the sim, the generated data, the font, the default settings file or a stage script.
# Builds nothing: it reads the commands the target would run from Ninja's build graph.
#   cmake -DNINJA=<ninja> -DBUILD_DIR=<build> -DGAME_DIR=<build>/game -DCONTENT_DIR=<repo>/content
#         -P CheckGameFolder.cmake
execute_process(COMMAND ${NINJA} -C ${BUILD_DIR} -t commands game_folder
                OUTPUT_VARIABLE commands ERROR_VARIABLE error RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot read the commands of game_folder: ${error}")
endif()

# Ninja names outputs inside the build folder relative to it, others by their full path.
file(RELATIVE_PATH relative ${BUILD_DIR} ${GAME_DIR})
set(game "")
foreach(path ${GAME_DIR} ${relative})
  string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" path "${path}")
  list(APPEND game "${path}")
endforeach()
list(JOIN game "|" game)
set(game "(${game})")

# Every stage script of content/ becomes data/Script/<name>; these six at least must exist.
file(GLOB scripts RELATIVE ${CONTENT_DIR} ${CONTENT_DIR}/*.txt)
list(APPEND scripts Stage1.txt Stage2.txt Stage3.txt Stage4.txt Stage5.txt Stage10.txt)
list(REMOVE_DUPLICATES scripts)

set(missing "")
macro(require what pattern)
  if(NOT commands MATCHES "${pattern}")
    list(APPEND missing "${what}")
  endif()
endmacro()
require("the game (orbweave)" "-o ${game}/orbweave[ \n]")
require("the settings dialog (orbweave_config)" "-o ${game}/orbweave_config[ \n]")
require("orbweave_sim" "-o ${game}/orbweave_sim[ \n]")
require("the script checker (orbweave_check)" "-o ${game}/orbweave_check[ \n]")
require("the generated data (assetgen)" "assetgen --out ${game}/data[ \n]")
require("the English catalogues (data/Locale/en)" "msgfmt --check -o ${game}/data/Locale/en/game.mo ")
require("the font (data/Font/ipagp.ttf)" "copy [^\n]* ${game}/data/Font/ipagp.ttf")
require("the default settings file (data/information.ini)" "-DDEST=${game}/data/information.ini ")
foreach(script ${scripts})
  require("the stage script data/Script/${script}" "scriptconv ${game}/data/Script [^\n]*/${script}[ \n]")
endforeach()

if(missing)
  list(JOIN missing "\n  " text)
  message(FATAL_ERROR "game_folder does not build:\n  ${text}")
endif()
message(STATUS "game_folder builds the whole game folder (${GAME_DIR})")

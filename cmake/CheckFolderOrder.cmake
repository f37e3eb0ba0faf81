# Fails when a file under src/ includes against the order of the folders. Each folder may include
# its own files and those of the folders below it, never one above or beside it:
#
#   core → lang, platform → backgrounds → script → objects → bullets, player → play → screens → shell
#
# (lang and platform stand side by side, as do bullets and player: neither includes the other; the
# script language needs core alone, so a program can use it without the game). The settings dialog,
# config_tool, includes core alone. As every include goes down, no folders can include one
# another in a circle. A folder missing from the table fails too, until it is given its place.
#   cmake -DSOURCE_DIR=<repo>/src -P CheckFolderOrder.cmake
cmake_minimum_required(VERSION 3.25)
# A relative folder is taken from the working directory: the file lists below are absolute.
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
set(rank_core 0)
set(rank_lang 1)
set(rank_platform 1)
set(rank_backgrounds 2)
set(rank_script 3)
set(rank_objects 4)
set(rank_bullets 5)
set(rank_player 5)
set(rank_play 6)
set(rank_screens 7)
set(rank_shell 8)
set(allowed_config_tool core)
# Headers a folder may not include although the order allows them: the objects reach the stage
# through objects/StageLink.h, never the stage runner itself.
set(forbidden_objects script/ScriptRun.h)
set(forbidden_bullets script/ScriptRun.h)
set(forbidden_player script/ScriptRun.h)

file(GLOB folders LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
set(known "")
foreach(folder ${folders})
  if(IS_DIRECTORY ${SOURCE_DIR}/${folder})
    list(APPEND known ${folder})
  endif()
endforeach()

set(offenders "")
foreach(folder ${known})
  if(NOT DEFINED rank_${folder} AND NOT DEFINED allowed_${folder})
    list(APPEND offenders "src/${folder} has no place in the folder order (cmake/CheckFolderOrder.cmake)")
    continue()
  endif()
  file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^/\"]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
      if(header IN_LIST forbidden_${folder})
        list(APPEND offenders "${file}: ${line} (${folder} may not include ${header})")
        continue()
      endif()
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^/\"]+)/.*$" "\\1" target "${line}")
      if(target STREQUAL folder OR NOT target IN_LIST known)
        continue()
      endif()
      if(DEFINED allowed_${folder})
        if(NOT target IN_LIST allowed_${folder})
          list(APPEND offenders "${file}: ${line} (${folder} may include only ${allowed_${folder}})")
        endif()
      elseif(NOT DEFINED rank_${target} OR NOT rank_${target} LESS rank_${folder})
        list(APPEND offenders "${file}: ${line} (${folder} may not include ${target})")
      endif()
    endforeach()
  endforeach()
endforeach()
if(offenders)
  list(JOIN offenders "\n" text)
  message(FATAL_ERROR "includes against the folder order:\n${text}")
endif()

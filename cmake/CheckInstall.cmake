# The installed game, as a player gets it: `cmake --install` into a scratch prefix, the tree moved
# elsewhere and made read-only, then orbweave_sim started from an unrelated folder (one holding a
# stray data/ of its own) with XDG_DATA_HOME pointing at an empty folder. It must play stage 1 on
# the installed data and leave the settings and records in XDG_DATA_HOME/orbweave/, written by
# this run, with the install tree and the working folder untouched. Then the player's records are
# never lost: a second run keeps the records file it finds there, and a game folder on a read-only
# disc brings its records along into an empty home on its first start. With a display, the
# installed settings dialog readies the same file.
#   cmake -DBUILD_DIR=<build> -DWORK=<scratch folder> -DSHIPPED=<repo>/content/information.ini
#         -P CheckInstall.cmake
set(prefix ${WORK}/prefix)
set(moved ${WORK}/moved/orbweave)
set(xdg ${WORK}/xdg)
set(elsewhere ${WORK}/elsewhere)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed (${result}): ${ARGN}\n${out}\n${err}")
  endif()
endfunction()

# The running time in a settings file's text must have grown past `before`.
function(AllTimeAbove text before what)
  string(REGEX MATCH "AllTime=([0-9]+)" found "${text}")
  if(NOT found OR NOT CMAKE_MATCH_1 GREATER before)
    set(failures ${failures} "${what} did not add its running time to ${before}:\n${text}" PARENT_SCOPE)
  endif()
endfunction()

# A read-only tree left by an earlier run must be made writable before it can be removed.
if(EXISTS ${WORK})
  run(chmod -R u+w ${WORK})
  file(REMOVE_RECURSE ${WORK})
endif()
file(MAKE_DIRECTORY ${xdg} ${elsewhere}/data ${WORK}/moved)

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
file(RENAME ${prefix} ${moved})
run(chmod -R a-w ${moved})

run(${CMAKE_COMMAND} -E env XDG_DATA_HOME=${xdg} GALLIUM_NOOP=1
    ${moved}/bin/orbweave_sim --frames 120 --start stage:1 --dump dump.jsonl
    WORKING_DIRECTORY ${elsewhere})

set(failures "")
# The stage ran on the installed data: its TIME counted up (no stage script, no TIME).
file(STRINGS ${elsewhere}/dump.jsonl last REGEX "\"frame\":120[,}]")
string(REGEX MATCH "\"time\":([0-9]+)" found "${last}")
if(NOT CMAKE_MATCH_1 OR CMAKE_MATCH_1 LESS 60)
  list(APPEND failures "stage 1 did not run on the installed data (frame 120: ${last})")
endif()

# The settings file: made from the shipped one on the first start, then written at shutdown with
# this run's running time.
set(ini ${xdg}/orbweave/information.ini)
if(NOT EXISTS ${ini})
  list(APPEND failures "no ${ini}")
else()
  file(READ ${ini} text)
  foreach(key ScreenMode=32 DrawTime=all Score1_1_1= WhetherExtraOpen= PlayTime= WhetherMusic=1)
    if(NOT text MATCHES "${key}")
      list(APPEND failures "${ini} lacks ${key}")
    endif()
  endforeach()
  if(NOT text MATCHES "AllTime=[1-9][0-9]*")
    list(APPEND failures "${ini} holds no running time of this run:\n${text}")
  endif()
endif()

# Nothing written into the install tree (the working folder is looked at after every run, below).
file(READ ${moved}/share/orbweave/data/information.ini installed)
file(READ ${SHIPPED} shipped)
if(NOT installed STREQUAL shipped)
  list(APPEND failures "the installed settings file changed")
endif()
if(EXISTS ${moved}/share/orbweave/script_errors.log)
  list(APPEND failures "a log in the install tree")
endif()

# A player's records file that is already there is the one the game goes on with: the records
# stay, and the running time adds up.
file(WRITE ${ini} "[Score]\r\nScore1_1_1=765432\r\nWhetherExtraOpen=1\r\n[SystemResult]\r\nAllTime=900000000\r\n")
run(${CMAKE_COMMAND} -E env XDG_DATA_HOME=${xdg} GALLIUM_NOOP=1
    ${moved}/bin/orbweave_sim --frames 30 --start stage:1
    WORKING_DIRECTORY ${elsewhere})
file(READ ${ini} text)
foreach(key "Score1_1_1=765432" "WhetherExtraOpen=1")
  if(NOT text MATCHES "${key}")
    list(APPEND failures "the second run lost ${key}:\n${text}")
  endif()
endforeach()
AllTimeAbove("${text}" 900000000 "the second run")

# A game folder on a read-only disc (its data/ read-only) holding the player's records: the first
# start with an empty home copies them there, records included, and leaves the disc as it was.
set(disc ${WORK}/disc)
set(discHome ${WORK}/disc-home)
file(MAKE_DIRECTORY ${disc}/data ${discHome})
foreach(part Font Graphic Music Script)
  file(CREATE_LINK ${moved}/share/orbweave/data/${part} ${disc}/data/${part} SYMBOLIC)
endforeach()
set(discRecords "[Score]\nScore1_1_1=24680\nScore1_1_2=1357\n[SystemResult]\nAllTime=5000\n[Sound]\nWhetherMusic=0\n")
file(WRITE ${disc}/data/information.ini "${discRecords}")
run(chmod -R a-w ${disc})
run(${CMAKE_COMMAND} -E env XDG_DATA_HOME=${discHome} GALLIUM_NOOP=1
    ${moved}/bin/orbweave_sim --data ${disc} --frames 30 --start stage:1
    WORKING_DIRECTORY ${elsewhere})
set(discIni ${discHome}/orbweave/information.ini)
if(NOT EXISTS ${discIni})
  list(APPEND failures "the read-only game folder's records did not reach ${discIni}")
else()
  file(READ ${discIni} text)
  AllTimeAbove("${text}" 5000 "the first start from the read-only game folder")
  foreach(key "Score1_1_1=24680" "Score1_1_2=1357" "WhetherMusic=0")
    if(NOT text MATCHES "${key}")
      list(APPEND failures "${discIni} lacks ${key} of the game folder's records:\n${text}")
    endif()
  endforeach()
endif()
file(READ ${disc}/data/information.ini text)
if(NOT text STREQUAL discRecords)
  list(APPEND failures "the read-only game folder's settings file changed")
endif()

# The settings dialog, installed and started from elsewhere, readies the file the game uses.
if(DEFINED ENV{DISPLAY} AND NOT "$ENV{DISPLAY}" STREQUAL "")
  set(dialogHome ${WORK}/dialog-home)
  file(MAKE_DIRECTORY ${dialogHome})
  run(${CMAKE_COMMAND} -E env XDG_DATA_HOME=${dialogHome}
      ${moved}/bin/orbweave_config --screenshot ${WORK}/dialog.png
      WORKING_DIRECTORY ${elsewhere})
  if(NOT EXISTS ${dialogHome}/orbweave/information.ini OR NOT EXISTS ${WORK}/dialog.png)
    list(APPEND failures "the installed orbweave_config did not ready ${dialogHome}/orbweave/information.ini")
  endif()
else()
  message(STATUS "no display: the settings dialog is left out")
endif()

# No run left anything in the folder it was started from but the dump it was asked for.
file(GLOB_RECURSE stray RELATIVE ${elsewhere} ${elsewhere}/*)
list(REMOVE_ITEM stray dump.jsonl)
if(stray)
  list(APPEND failures "files left in the working folder: ${stray}")
endif()

run(chmod -R u+w ${WORK})
if(failures)
  list(JOIN failures "\n" failures)
  message(FATAL_ERROR "${failures}")
endif()
file(REMOVE_RECURSE ${WORK})
message(STATUS "installed, moved, read-only: stage 1 ran; ${ini} written and kept; a read-only game folder's records carried home")

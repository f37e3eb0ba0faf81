# The installed game, as a player gets it: `cmake --install` into a scratch prefix, the tree moved
# elsewhere and made read-only, then orbweave_sim started from an unrelated folder (one holding a
# stray data/ of its own) with XDG_DATA_HOME pointing at an empty folder. It must play stage 1 on
# the installed data and leave the settings and records in XDG_DATA_HOME/orbweave/, written by
# this run, with the install tree and the working folder untouched.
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

# Nothing written into the install tree or the working folder.
file(READ ${moved}/share/orbweave/data/information.ini installed)
file(READ ${SHIPPED} shipped)
if(NOT installed STREQUAL shipped)
  list(APPEND failures "the installed settings file changed")
endif()
file(GLOB_RECURSE stray RELATIVE ${elsewhere} ${elsewhere}/*)
list(REMOVE_ITEM stray dump.jsonl)
if(stray)
  list(APPEND failures "files left in the working folder: ${stray}")
endif()
if(EXISTS ${moved}/share/orbweave/script_errors.log)
  list(APPEND failures "a log in the install tree")
endif()

run(chmod -R u+w ${WORK})
if(failures)
  list(JOIN failures "\n" failures)
  message(FATAL_ERROR "${failures}")
endif()
file(REMOVE_RECURSE ${WORK})
message(STATUS "installed, moved, read-only: stage 1 ran; ${ini} written")

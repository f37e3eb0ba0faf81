# What desktops read of the installed game passes their own validators: the desktop entry
# (desktop-file-validate) and the AppStream metainfo with the entry and icons it names
# (appstreamcli validate-tree, strict, offline). Installs only the `desktop` component.
#   cmake -DBUILD_DIR=<build> -DWORK=<scratch folder> -DAPP_ID=<id> -P CheckDesktopFiles.cmake
file(REMOVE_RECURSE ${WORK})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed (${result}): ${ARGN}\n${out}\n${err}")
  endif()
  message(STATUS "${ARGN}\n${out}${err}")
endfunction()

foreach(tool desktop-file-validate appstreamcli)
  find_program(found_${tool} ${tool})
  if(NOT found_${tool})
    message(FATAL_ERROR "${tool} is missing (scripts/setup installs desktop-file-utils and appstream)")
  endif()
endforeach()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK} --component desktop)
run(${found_desktop-file-validate} ${WORK}/share/applications/${APP_ID}.desktop)
run(${found_appstreamcli} validate --no-net --strict ${WORK}/share/metainfo/${APP_ID}.metainfo.xml)
run(${found_appstreamcli} validate-tree --no-net --strict ${WORK})

# The icon theme has the sizes desktops look for, each a square PNG of its folder's size.
foreach(size 16 32 48 64 128 256)
  set(icon ${WORK}/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
  if(NOT EXISTS ${icon})
    message(FATAL_ERROR "no ${icon}")
  endif()
  file(READ ${icon} header LIMIT 24 HEX)
  # PNG signature, then the IHDR chunk with width and height as 32-bit big-endian numbers.
  math(EXPR hex "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING "${hex}" 2 -1 hex)
  string(LENGTH "${hex}" length)
  while(length LESS 8)
    string(PREPEND hex 0)
    string(LENGTH "${hex}" length)
  endwhile()
  string(TOLOWER "${hex}" hex)
  if(NOT header STREQUAL "89504e470d0a1a0a0000000d49484452${hex}${hex}")
    message(FATAL_ERROR "${icon} is not a ${size}×${size} PNG: ${header}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})

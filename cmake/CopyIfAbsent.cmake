# Copies SOURCE to DEST unless DEST exists: the player's settings and records are never replaced.
if(NOT EXISTS "${DEST}")
  get_filename_component(dir "${DEST}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(COPY_FILE "${SOURCE}" "${DEST}")
endif()

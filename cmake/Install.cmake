# Installing the game like any Linux game: `cmake --install build --prefix PREFIX` to any prefix,
# and the Debian package built from the same rules (scripts/package). The layout:
#   bin/                                   the programs
#   share/orbweave/data/                   the game folder's data/, with the default settings file
#   share/applications/, share/metainfo/   the desktop entry and the AppStream metainfo
#   share/icons/hicolor/<size>/apps/       the icons, drawn from the title logo
#   share/doc/orbweave/                    README, LICENSE (and as `copyright`, Debian's name)
# The programs find share/orbweave/ from bin/ by a relative path (InstalledRootFromPrograms in
# src/core/GameFolders.h), so the tree can be moved anywhere. Keep the two in step.

install(TARGETS
  orbweave         # the game
  orbweave_config  # the settings dialog
  orbweave_sim     # the game headless, for modders' screenshots and checks
  orbweave_check   # the script checker for stage writers
  RUNTIME DESTINATION bin)

# The generated data as the game folder has it, but never the build's own settings file (it may
# hold a developer's records) nor the hidden leftovers of a settings write: the default settings
# come from content/.
install(DIRECTORY ${ORBWEAVE_DATA_DIR}/ DESTINATION share/orbweave/data
  PATTERN information.ini EXCLUDE
  PATTERN ".*" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/content/information.ini DESTINATION share/orbweave/data)

# What desktops read, a component of its own so that the check of these files
# (cmake/CheckDesktopFiles.cmake) installs only them; the Debian package holds every component.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${ORBWEAVE_APP_ID}.desktop DESTINATION share/applications
  COMPONENT desktop)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${ORBWEAVE_APP_ID}.metainfo.xml DESTINATION share/metainfo
  COMPONENT desktop)
install(DIRECTORY ${ORBWEAVE_ICON_DIR}/ DESTINATION share/icons/hicolor COMPONENT desktop)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION share/doc/orbweave)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION share/doc/orbweave RENAME copyright)

# The Debian package. Library dependencies are computed by dpkg-shlibdeps (package dpkg-dev);
# what the programs open only at run time is named here: the Ogg Vorbis decoder (dlopen, so that
# its absence gives the game's own message), the OpenGL and EGL libraries libepoxy opens, and the
# font the settings dialog asks fontconfig for by name.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orbweave)
set(CPACK_PACKAGE_VENDOR "the Orbweave developers")
set(CPACK_PACKAGE_CONTACT "the Orbweave developers <orbweave@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "bullet-hell shooting game under a woven night sky")
# The long description; CPack puts the summary above it and indents it as Debian wants. Its
# lines stay under 80 columns, as package managers show them unwrapped.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Steer a small ship through dense, scripted bullet patterns, graze
them for points, collect items and capture the bosses' spell cards. Four main
stages, an extra stage and a special script, dialogue scenes, 3-D backgrounds,
a music room and high scores. Stages are plain-text scripts; every picture,
sound and piece of music is generated from code.

The package holds the game (orbweave), its settings dialog (orbweave_config),
the game headless for modders (orbweave_sim) and their script checker
(orbweave_check). Records and options are kept
in ~/.local/share/orbweave/.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # orbweave_<version>_<architecture>.deb
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libvorbisfile3, libgl1, libegl1, fonts-ipafont-gothic")
include(CPack)

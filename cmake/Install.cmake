# Installing the game like any Linux game: `cmake --install build --prefix PREFIX` to any prefix,
# and the Debian package built from the same rules (scripts/package). The layout:
#   bin/ (games/ in the Debian package)    the programs
#   share/orbweave/data/                   the game folder's data/, with the default settings file
#   share/applications/, share/metainfo/   the desktop entry and the AppStream metainfo
#   share/icons/hicolor/<size>/apps/       the icons, drawn from the title logo
#   share/doc/orbweave/                    README, LICENSE (and as `copyright`, Debian's name), the
#                                          changelog
#   share/man/man6, share/man/man1         manual pages made from each program's --help (help2man),
#                                          with ORBWEAVE_MANUAL_PAGES
# The programs find share/orbweave/ from bin/ by a relative path (InstalledRootFromPrograms in
# src/core/GameFolders.h), so the tree can be moved anywhere. Keep the two in step.

# Debian keeps a game's programs in /usr/games (scripts/package sets games); a plain install keeps
# them in bin/, where the player's PATH finds them. Both are beside share/: the relative path holds.
set(ORBWEAVE_INSTALL_BINDIR bin CACHE STRING "folder under the prefix for the programs")
# The Debian package depends on the font packages instead of shipping copies of their files: the
# game finds each font in the system's font folders when data/Font lacks it (GraphicsText.cpp).
option(ORBWEAVE_SYSTEM_FONTS "install without data/Font, using the fonts of the system's packages" OFF)
if(ORBWEAVE_SYSTEM_FONTS)
  target_compile_definitions(orbweave_platform PRIVATE ORBWEAVE_FONTS_FROM_SYSTEM)
endif()
option(ORBWEAVE_MANUAL_PAGES "make and install manual pages from the programs' --help (help2man)" OFF)
set(ORBWEAVE_MAINTAINER "The Orbweave developers <developers@orbweave.org>" CACHE STRING
  "the Debian package's maintainer, name and address")

install(TARGETS
  orbweave         # the game
  orbweave_config  # the settings dialog
  orbweave_sim     # the game headless, for modders' screenshots and checks
  orbweave_check   # the script checker for stage writers
  RUNTIME DESTINATION ${ORBWEAVE_INSTALL_BINDIR})

# The generated data as the game folder has it, but never the build's own settings file (it may
# hold a developer's records) nor the hidden leftovers of a settings write: the default settings
# come from content/.
set(orbweave_font_rule)
if(ORBWEAVE_SYSTEM_FONTS)
  set(orbweave_font_rule PATTERN Font EXCLUDE)
endif()
install(DIRECTORY ${ORBWEAVE_DATA_DIR}/ DESTINATION share/orbweave/data
  PATTERN information.ini EXCLUDE
  PATTERN ".*" EXCLUDE
  ${orbweave_font_rule})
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

# The changelog, in Debian's format (packaging/changelog: its newest entry names PROJECT_VERSION),
# compressed as Debian wants it: gzip -9 without a name or time, so every build gives the same bytes.
set(orbweave_changelog ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${orbweave_changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
  COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > ${orbweave_changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the changelog" VERBATIM)
add_custom_target(orbweave_changelog ALL DEPENDS ${orbweave_changelog})
install(FILES ${orbweave_changelog} DESTINATION share/doc/orbweave)

# Manual pages from each program's --help, compressed: the game's two in section 6 (games), the
# tools' in 1.
if(ORBWEAVE_MANUAL_PAGES)
  find_program(HELP2MAN help2man REQUIRED)
  set(orbweave_pages)
  foreach(entry "orbweave:6:bullet-hell shooting game under a woven night sky"
                "orbweave_config:6:settings dialog of the Orbweave game"
                "orbweave_sim:1:the Orbweave game run headless, for screenshots, dumps and replays"
                "orbweave_check:1:check Orbweave stage scripts")
    string(REPLACE ":" ";" entry "${entry}")
    list(GET entry 0 program)
    list(GET entry 1 section)
    list(GET entry 2 name)
    set(text ${PROJECT_BINARY_DIR}/man/${program}.${section})
    set(page ${text}.gz)
    add_custom_command(OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
      COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
              ${HELP2MAN} --no-info --no-discard-stderr --section=${section}
              --version-string=${PROJECT_VERSION} --name=${name} --output=${text} $<TARGET_FILE:${program}>
      COMMAND gzip -9nf ${text}
      DEPENDS ${program}
      COMMENT "Manual page of ${program}" VERBATIM)
    list(APPEND orbweave_pages ${page})
    if(section EQUAL 6)
      install(FILES ${page} DESTINATION share/man/man6)
    else()
      install(FILES ${page} DESTINATION share/man/man1)
    endif()
  endforeach()
  add_custom_target(orbweave_manual_pages ALL DEPENDS ${orbweave_pages})
endif()

# The Debian package. Library dependencies are computed by dpkg-shlibdeps (package dpkg-dev);
# what the programs open only at run time is named here: the Ogg Vorbis decoder (dlopen, so that
# its absence gives the game's own message), the OpenGL and EGL libraries libepoxy opens, and the
# fonts: IPA P Gothic, which the settings dialog also asks fontconfig for by name, and DejaVu Sans,
# the Latin face of the English texts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orbweave)
set(CPACK_PACKAGE_VENDOR "the Orbweave developers")
set(CPACK_PACKAGE_CONTACT "${ORBWEAVE_MAINTAINER}")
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
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libvorbisfile3, libgl1, libegl1, fonts-ipafont-gothic, fonts-dejavu-core")
include(CPack)

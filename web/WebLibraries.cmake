# The libraries of the browser build, built by scripts/web into ORBWEAVE_WEB_PREFIX with the same
# toolchain, under the names the native build gets from pkg-config, so that src/ links the same
# way in both. OpenGL needs no loader here (WebGL2 through SDL's context), nor PNG writing.
if(NOT ORBWEAVE_WEB_PREFIX OR NOT EXISTS ${ORBWEAVE_WEB_PREFIX}/lib/libSDL2.a)
  message(FATAL_ERROR "ORBWEAVE_WEB_PREFIX must hold the browser libraries: build with scripts/web")
endif()
set(web_lib ${ORBWEAVE_WEB_PREFIX}/lib)
set(web_include ${ORBWEAVE_WEB_PREFIX}/include)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE ${web_include}/SDL2 ${web_include})
target_link_libraries(PkgConfig::SDL2 INTERFACE ${web_lib}/libSDL2.a)

add_library(PkgConfig::SDL2_TTF INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2_TTF INTERFACE ${web_include}/freetype2)
target_link_libraries(PkgConfig::SDL2_TTF INTERFACE ${web_lib}/libSDL2_ttf.a ${web_lib}/libfreetype.a)

# The music decoder is linked in (the desktop game opens it at run time).
add_library(PkgConfig::VORBIS INTERFACE IMPORTED)
target_link_libraries(PkgConfig::VORBIS INTERFACE
  ${web_lib}/libvorbisfile.a ${web_lib}/libvorbis.a ${web_lib}/libogg.a)

add_library(PkgConfig::SDL2_IMAGE INTERFACE IMPORTED)
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
add_library(Threads::Threads INTERFACE IMPORTED)

# What the browser toolchain's C++ library lacks, for every source of this build.
add_compile_options("SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/compat/compat.h")

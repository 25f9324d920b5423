# SDL2 with its image, font and mixer libraries, static, built once from Debian's sources by
# scripts/native-libs.sh into a prefix outside the clone: SDL opens its display and sound back-ends when a
# window or the sound device opens, so a headless start loads no shared library of theirs. The targets
# carry the names of Debian's CMake packages, so every list that links them stays the same.
# Asked at every configure: the script answers at once when its build for these versions is there.
if(DEFINED ENV{LONGDRAW_NATIVE_PREFIX})
  set(LONGDRAW_NATIVE_PREFIX "$ENV{LONGDRAW_NATIVE_PREFIX}")
else()
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/native-libs.sh
                  OUTPUT_VARIABLE LONGDRAW_NATIVE_PREFIX OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "SDL2 could not be built from Debian's sources (output above); scripts/install-deps.sh "
                        "installs what it needs, or configure with -DLONGDRAW_SYSTEM_SDL=ON")
  endif()
endif()
if(NOT EXISTS "${LONGDRAW_NATIVE_PREFIX}/.complete")
  message(FATAL_ERROR "${LONGDRAW_NATIVE_PREFIX} holds no finished build of the SDL libraries")
endif()

function(longdraw_native_library target file)
  add_library(${target} STATIC IMPORTED)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${LONGDRAW_NATIVE_PREFIX}/lib/${file}"
                                             INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()

longdraw_native_library(SDL2::SDL2 libSDL2.a Threads::Threads m rt ${CMAKE_DL_LIBS})
set_target_properties(SDL2::SDL2 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${LONGDRAW_NATIVE_PREFIX}/include/SDL2")
longdraw_native_library(SDL2_image::SDL2_image libSDL2_image.a SDL2::SDL2)
longdraw_native_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a SDL2::SDL2)
longdraw_native_library(longdraw_freetype libfreetype.a)
longdraw_native_library(longdraw_harfbuzz libharfbuzz.a longdraw_freetype m)
longdraw_native_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a longdraw_harfbuzz longdraw_freetype SDL2::SDL2)

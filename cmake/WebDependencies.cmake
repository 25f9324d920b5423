# The browser build's libraries: static emscripten builds of the same Debian packages the desktop links,
# from their sources with Debian's patches applied, made once by scripts/web-libs.sh into a prefix outside
# the clone. The targets carry the desktop's names, so the engine, platform and game lists stay the same
# for both builds.
set(LONGDRAW_WEB_PREFIX "$ENV{LONGDRAW_WEB_PREFIX}" CACHE PATH "The prefix of the browser's libraries")
if(NOT LONGDRAW_WEB_PREFIX)
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/web-libs.sh
                  OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "The browser's libraries could not be built: run scripts/web.sh --build-only")
  endif()
  set(LONGDRAW_WEB_PREFIX "${found}" CACHE PATH "The prefix of the browser's libraries" FORCE)
endif()
if(NOT EXISTS "${LONGDRAW_WEB_PREFIX}/.complete")
  message(FATAL_ERROR "${LONGDRAW_WEB_PREFIX} holds no finished library build: run scripts/web-libs.sh")
endif()

function(longdraw_web_library target)
  add_library(${target} INTERFACE IMPORTED)
  set(files)
  foreach(name ${ARGN})
    list(APPEND files "${LONGDRAW_WEB_PREFIX}/lib/${name}")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${files}")
endfunction()

set(web_include "${LONGDRAW_WEB_PREFIX}/include")
longdraw_web_library(SDL2::SDL2 libSDL2.a)
set_target_properties(SDL2::SDL2 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_include}/SDL2")
longdraw_web_library(SDL2_image::SDL2_image libSDL2_image.a)
longdraw_web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a)
longdraw_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a libfreetype.a)
foreach(satellite SDL2_image::SDL2_image SDL2_mixer::SDL2_mixer SDL2_ttf::SDL2_ttf)
  set_property(TARGET ${satellite} APPEND PROPERTY INTERFACE_LINK_LIBRARIES SDL2::SDL2)
endforeach()
longdraw_web_library(PkgConfig::BULLET libBulletDynamics.a libBulletCollision.a libLinearMath.a)
set_target_properties(PkgConfig::BULLET PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_include}/bullet")
add_library(glm::glm INTERFACE IMPORTED)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_include}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_include}")
# No worker threads in the browser build: HTTP goes through the page's fetch.
add_library(Threads::Threads INTERFACE IMPORTED)

# Every target: C++ exceptions are caught (a bad scene is a log line and the game goes on), and the
# coroutine names come from the shim until the toolchain's libc++ has <coroutine>.
target_include_directories(longdraw_options INTERFACE ${PROJECT_SOURCE_DIR}/src/platform/web/compat)
target_compile_options(longdraw_options INTERFACE -fexceptions -Wno-deprecated-experimental-coroutine
                                                 -Wno-unknown-warning-option)
target_link_options(longdraw_options INTERFACE -fexceptions)

# The browser build (cmake --preset web, or bash scripts/web.sh). Libraries come from the static
# WebAssembly builds of scripts/build-web-deps.sh; they are given the native target names so the
# rest of the tree links them unchanged.
if(DEFINED ENV{NG_WEB_DEPS})
  set(_ng_web_deps_default "$ENV{NG_WEB_DEPS}")
else()
  set(_ng_web_deps_default "$ENV{HOME}/.cache/nightgrab/web-deps")
endif()
set(NG_WEB_DEPS "${_ng_web_deps_default}" CACHE PATH "Prefix of the WebAssembly libraries (scripts/build-web-deps.sh)")
if(NOT EXISTS "${NG_WEB_DEPS}/stamps/box2d")
  message(FATAL_ERROR "no WebAssembly libraries in ${NG_WEB_DEPS}: run bash scripts/build-web-deps.sh first")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${NG_WEB_DEPS}")
list(PREPEND CMAKE_PREFIX_PATH "${NG_WEB_DEPS}")

find_package(SDL2 REQUIRED CONFIG)
# SDL2_image reads PNG through stb_image, yet its package asks for libpng: an empty stand-in.
if(NOT TARGET PNG::PNG)
  add_library(PNG::PNG INTERFACE IMPORTED)
endif()
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)
find_package(nlohmann_json REQUIRED CONFIG)

# The static packages export only their -static targets.
foreach(_pair "SDL2::SDL2=SDL2::SDL2-static" "SDL2_image::SDL2_image=SDL2_image::SDL2_image-static"
              "SDL2_ttf::SDL2_ttf=SDL2_ttf::SDL2_ttf-static" "SDL2_mixer::SDL2_mixer=SDL2_mixer::SDL2_mixer-static")
  string(REPLACE "=" ";" _pair "${_pair}")
  list(GET _pair 0 _name)
  list(GET _pair 1 _static)
  if(NOT TARGET ${_name})
    add_library(${_name} INTERFACE IMPORTED)
    target_link_libraries(${_name} INTERFACE ${_static})
  endif()
endforeach()
# SDL2_ttf's static package names FreeType without finding it.
if(NOT TARGET Freetype::Freetype)
  find_package(freetype CONFIG REQUIRED)
  add_library(Freetype::Freetype INTERFACE IMPORTED)
  target_link_libraries(Freetype::Freetype INTERFACE freetype)
endif()

# Exceptions are part of the code base's error handling; libc++ 13 keeps coroutines under
# experimental/, which a small <coroutine> maps onto.
add_compile_options(-fexceptions "$<$<COMPILE_LANGUAGE:CXX>:-fcoroutines-ts;-Wno-deprecated-experimental-coroutine>")
add_link_options(-fexceptions)
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/include")

# Content is packed into the page's file system at /content.
set(NG_CONTENT_DIR "/content")
set(NG_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(NG_BUILD_BENCH OFF CACHE BOOL "" FORCE)

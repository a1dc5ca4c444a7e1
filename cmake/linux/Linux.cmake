# What the Linux build adds: SDL on X11 or Wayland for the display backend;
# fontconfig, FreeType and libjpeg for the class library's fonts and pictures;
# the resources compiled into the table itself; Debian's GoogleTest.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
pkg_check_modules(XRANDR REQUIRED IMPORTED_TARGET xrandr)
pkg_check_modules(WAYLAND REQUIRED IMPORTED_TARGET wayland-client)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
find_package(JPEG REQUIRED)
set(WIN32_SYSTEM_LIBS)
set(VCL_SYSTEM_LIBS PkgConfig::FONTCONFIG PkgConfig::FREETYPE JPEG::JPEG)
set(DISPLAY_BACKEND sdl)
set(DISPLAY_SYSTEM_LIBS PkgConfig::SDL2 PkgConfig::X11 PkgConfig::XRANDR PkgConfig::WAYLAND)
set(QUILLMERE_PROGRAM_KIND)
add_executable(embed tools/embed.cpp)
add_custom_command(OUTPUT ${RESOURCE_TABLE}
  COMMAND embed ${RESOURCE_TABLE} ${RESOURCE_FILES}
  DEPENDS embed ${RESOURCE_FILES}
  COMMENT "Embedding resources")
# The table is compiled into qwin32: an executable links nothing more.
function(quillmere_system_resources target)
endfunction()
find_package(GTest)

# The Linux build's own programs, declared after the libraries, and the
# per-area fragments of cmake/ (layer checks, version block, fuzzers,
# benchmarks, install rules). A macro: the fragments' settings stay at the
# top level.
macro(quillmere_system_programs)
  # A window manager that focuses nothing by itself, for the end-to-end tests
  # (tests/e2e/held-key.sh finds it beside the program).
  add_executable(quiet-wm tests/e2e/quiet-wm.cpp)
  target_link_libraries(quiet-wm PRIVATE PkgConfig::X11)

  find_package(benchmark QUIET)
  file(GLOB CMAKE_FRAGMENTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/*.cmake)
  foreach(fragment ${CMAKE_FRAGMENTS})
    include(${fragment})
  endforeach()
endmacro()

# The test binary's tests, each run on its own by CTest.
function(quillmere_system_tests)
  gtest_discover_tests(quillmere_tests DISCOVERY_TIMEOUT 60)
endfunction()

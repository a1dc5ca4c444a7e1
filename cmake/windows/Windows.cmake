# The Windows build's own part: the program's libraries and their tests are
# cross-built with mingw-w64 (presets windows and windows-i686) and run under
# Wine, which the toolchain file names as CMAKE_CROSSCOMPILING_EMULATOR.
# Included from the top CMakeLists.txt before the libraries, which it declares
# for both systems; the Linux build does not read this file.
#
# What it adds:
# - the system libraries each layer links, and the Win32 display backend
#   (platform/windows);
# - the resources (forms, pictures, sounds, icons) and the version block are real
#   resources of each executable, made by the same generators, which a sub-build
#   compiles for the build machine;
# - executables are linked statically, so they need no DLL that Windows lacks;
# - GoogleTest cross-built from Debian's sources, the Wine prefix the tests run
#   in, and the fixture that starts Wine before them.

add_link_options(-static -static-libgcc -static-libstdc++)

set(WIN32_SYSTEM_LIBS advapi32 shell32 ole32 windowscodecs winmm version ntdll gdi32)
set(VCL_SYSTEM_LIBS)
set(DISPLAY_BACKEND windows)
set(DISPLAY_SYSTEM_LIBS user32 gdi32 winmm)
# A GUI program (no console).
set(QUILLMERE_PROGRAM_KIND WIN32)

# --- The generators, for the build machine.
include(ExternalProject)
set(HOST_TOOLS_DIR ${CMAKE_BINARY_DIR}/host-tools)
set(HOST_EMBED ${HOST_TOOLS_DIR}/embed)
set(HOST_VERBLOCK ${HOST_TOOLS_DIR}/verblock)
ExternalProject_Add(host_tools
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/cmake/host-tools
  BINARY_DIR ${HOST_TOOLS_DIR}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${HOST_EMBED} ${HOST_VERBLOCK})

# --- The resources: every file under resources/ as a named resource, the
# version block as VS_VERSION_INFO and the manifest as the process's own, in one
# object that each executable links; the table of their names goes into qwin32.
set(GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(VERSION_BLOCK ${GENERATED_DIR}/VersionBlock.bin)
set(MANIFEST ${CMAKE_SOURCE_DIR}/resources/windows/Quillmere.manifest)
set(RESOURCE_FILE ${GENERATED_DIR}/Resources.res)
set(RESOURCE_OBJECT ${GENERATED_DIR}/Resources.o)
add_custom_command(OUTPUT ${VERSION_BLOCK}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GENERATED_DIR}
  COMMAND ${HOST_VERBLOCK} --raw ${VERSION_DESCRIPTION} ${VERSION_BLOCK}
  DEPENDS host_tools ${HOST_VERBLOCK} ${VERSION_DESCRIPTION}
  COMMENT "Building the version block")
add_custom_command(OUTPUT ${RESOURCE_FILE}
  COMMAND ${HOST_EMBED} --res ${RESOURCE_FILE} --version ${VERSION_BLOCK} --manifest ${MANIFEST} ${RESOURCE_FILES}
  DEPENDS host_tools ${HOST_EMBED} ${VERSION_BLOCK} ${MANIFEST} ${RESOURCE_FILES}
  COMMENT "Writing the resource file")
add_custom_command(OUTPUT ${RESOURCE_OBJECT}
  COMMAND ${CMAKE_RC_COMPILER} --input-format=res --output-format=coff -i ${RESOURCE_FILE} -o ${RESOURCE_OBJECT}
  DEPENDS ${RESOURCE_FILE}
  COMMENT "Compiling the resources")
add_custom_command(OUTPUT ${RESOURCE_TABLE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GENERATED_DIR}
  COMMAND ${HOST_EMBED} --windows-table ${RESOURCE_TABLE} ${RESOURCE_FILES}
  DEPENDS host_tools ${HOST_EMBED} ${RESOURCE_FILES}
  COMMENT "Writing the resource table")

# Links the resources into an executable.
function(quillmere_system_resources target)
  target_sources(${target} PRIVATE ${RESOURCE_OBJECT})
endfunction()

# GoogleTest, cross-built from Debian's sources; its own build names its
# targets as the Linux build's find_package does (GTest::gtest, GTest::gtest_main).
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# The Windows build's own programs, declared after the libraries: the
# program's icon as the executable's own, and the programs the end-to-end
# scripts and benchmarks run under Wine; then the layer checks. A macro: the
# checks' settings stay at the top level.
macro(quillmere_system_programs)
set(PROGRAM_ICON_RC ${GENERATED_DIR}/ProgramIcon.rc)
set(PROGRAM_ICON_OBJECT ${GENERATED_DIR}/ProgramIcon.o)
file(CONFIGURE OUTPUT ${PROGRAM_ICON_RC} CONTENT "QUILLMERE_PROGRAM ICON \"${CMAKE_SOURCE_DIR}/resources/icon/Quillmere.ico\"\n")
add_custom_command(OUTPUT ${PROGRAM_ICON_OBJECT}
  COMMAND ${CMAKE_RC_COMPILER} --output-format=coff -i ${PROGRAM_ICON_RC} -o ${PROGRAM_ICON_OBJECT}
  DEPENDS ${PROGRAM_ICON_RC} ${CMAKE_SOURCE_DIR}/resources/icon/Quillmere.ico
  COMMENT "Compiling the program's icon")
target_sources(quillmere PRIVATE ${PROGRAM_ICON_OBJECT})

# A form made in code (coloured panels, a click, a timer) on the Windows
# backend, which tests/e2e/windows-backend.sh drives under Wine.
add_executable(windows_backend_probe WIN32 tests/windows/e2e/BackendProbe.cpp)
target_link_libraries(windows_backend_probe PRIVATE qwindows)
target_include_directories(windows_backend_probe PRIVATE ${CMAKE_SOURCE_DIR})
quillmere_system_resources(windows_backend_probe)

# A game held at a level, as bench/tetris_cpu.sh runs it on Linux (with the
# version block, so that its window is named as the program's).
add_executable(bench_tetris_run WIN32 bench/tetris_run_main.cpp)
target_link_libraries(bench_tetris_run PRIVATE qunits qwindows)
quillmere_system_resources(bench_tetris_run)
# One full-window present timed with the standard clock, as on Linux
# (cmake/display.cmake).
add_executable(bench_present_timing WIN32 bench/present_timing.cpp)
target_link_libraries(bench_present_timing PRIVATE qwindows)
target_include_directories(bench_present_timing PRIVATE ${CMAKE_SOURCE_DIR})

include(${CMAKE_SOURCE_DIR}/cmake/layers.cmake)
endmacro()

# The test binary runs under Wine, in a prefix of this build tree that the
# build makes first: Wine's first start sets the prefix up, which takes several
# seconds, and must not happen in every test at once.
function(quillmere_system_tests)
# Without the Wine the toolchain names (the 32-bit build needs Debian's
# wine32:i386), the tests are built but cannot run: one failing test says so.
if(NOT EXISTS ${WINE_PROGRAM})
  message(WARNING "No Wine at ${WINE_PROGRAM}: the Windows tests are built, not run")
  add_test(NAME Windows.TestsNeedWine COMMAND ${CMAKE_COMMAND} -E echo "No Wine at ${WINE_PROGRAM} to run the tests")
  set_tests_properties(Windows.TestsNeedWine PROPERTIES FAIL_REGULAR_EXPRESSION "No Wine")
  return()
endif()

set(WINESERVER /usr/lib/wine/wineserver)
# The prefix gets the fonts a Windows system has and the forms name: Wine's
# registry names its raster fonts (sserife.fon for MS Sans Serif) but Debian's
# Wine leaves them in /usr/share/wine/fonts (package fonts-wine), outside the
# prefix's Fonts folder where it looks; and Wine has no Arial, Arial Narrow,
# Courier New or Comic Sans MS, whose names its font replacements give to the
# faces that stand for them on Linux (fonts-liberation, fonts-comic-neue).
set(WINE_RASTER_FONTS sserife.fon)
list(TRANSFORM WINE_RASTER_FONTS PREPEND /usr/share/wine/fonts/)
set(WINE_FONT_REPLACEMENTS "Arial=Liberation Sans" "Arial Narrow=Liberation Sans Narrow"
  "Courier New=Liberation Mono" "Comic Sans MS=Comic Neue")
set(WINE_FONT_COMMANDS)
foreach(replacement ${WINE_FONT_REPLACEMENTS})
  string(REPLACE "=" ";" pair "${replacement}")
  list(GET pair 0 windows_name)
  list(GET pair 1 linux_name)
  list(APPEND WINE_FONT_COMMANDS COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} reg add
    "HKCU\\Software\\Wine\\Fonts\\Replacements" /v ${windows_name} /t REG_SZ /d ${linux_name} /f)
endforeach()
add_custom_command(OUTPUT ${QUILLMERE_WINEPREFIX}/system.reg
  COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} wineboot --init
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${WINE_RASTER_FONTS} ${QUILLMERE_WINEPREFIX}/drive_c/windows/Fonts/
  ${WINE_FONT_COMMANDS}
  COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${QUILLMERE_WINEPREFIX} ${WINESERVER} --wait
  COMMENT "Making the Wine prefix ${QUILLMERE_WINEPREFIX}"
  VERBATIM)
add_custom_target(wineprefix ALL DEPENDS ${QUILLMERE_WINEPREFIX}/system.reg)
add_dependencies(quillmere_tests wineprefix)

gtest_discover_tests(quillmere_tests DISCOVERY_TIMEOUT 120)

# Wine's server and services start once, before the tests (StartWine.cmake says
# why); each test then costs Wine about 0.15 s.
add_test(NAME Wine.Start COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 WINEPREFIX=${QUILLMERE_WINEPREFIX} WINEDEBUG=-all
  ${CMAKE_COMMAND} -DWINESERVER=${WINESERVER} -DWINE=${WINE_PROGRAM} -DTESTS=$<TARGET_FILE:quillmere_tests>
  -P ${CMAKE_SOURCE_DIR}/cmake/windows/StartWine.cmake)
set_tests_properties(Wine.Start PROPERTIES FIXTURES_SETUP wine)

# Every test needs Wine started. Read after the discovered tests, whose names
# gtest_discover_tests leaves in quillmere_tests_TESTS.
set(WINDOWS_TESTS_FILE ${CMAKE_BINARY_DIR}/windows-tests.cmake)
file(CONFIGURE OUTPUT ${WINDOWS_TESTS_FILE} CONTENT [[
set_tests_properties(${quillmere_tests_TESTS} PROPERTIES FIXTURES_REQUIRED wine)
]] @ONLY)
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${WINDOWS_TESTS_FILE})
endfunction()

# The Windows build: the program's libraries and their tests cross-built with
# mingw-w64 (presets windows and windows-i686) and run under Wine, which the
# toolchain file names as CMAKE_CROSSCOMPILING_EMULATOR. Included from the top
# CMakeLists.txt, after the layer roots; the Linux build does not read it.
#
# What differs from the Linux build:
# - platform/win32/windows/*.cpp, which forward to the system's calls, take the
#   place of platform/win32/posix/*.cpp, which answer from Linux;
# - the resources (forms, pictures, sounds, icons) and the version block are real
#   resources of each executable, made by the same generators, which a sub-build
#   compiles for the build machine;
# - executables are linked statically, so they need no DLL that Windows lacks.
#
# - JPEG decodes through the Windows Imaging Component
#   (platform/vcl/windows/JpegDecoder.cpp) in place of libjpeg
#   (platform/vcl/JpegDecoder.cpp).
#
# - Text: the font engine's cache is shared; fonts are matched and glyphs drawn
#   by GDI (platform/vcl/windows/FontMatch.cpp, GdiGlyphs.cpp).

add_link_options(-static -static-libgcc -static-libstdc++)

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

# --- The resources: every file under resources/ as a named resource (name = file
# stem, type = from the extension), the version block as VS_VERSION_INFO and the
# manifest as the process's own, in one object that each executable links; the
# table of their names goes into qwin32.
file(GLOB_RECURSE RESOURCE_FILES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/resources/*.dfm ${CMAKE_SOURCE_DIR}/resources/*.bmp
  ${CMAKE_SOURCE_DIR}/resources/*.jpg ${CMAKE_SOURCE_DIR}/resources/*.wav
  ${CMAKE_SOURCE_DIR}/resources/*.ico)
set(GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(VERSION_BLOCK ${GENERATED_DIR}/VersionBlock.bin)
set(MANIFEST ${CMAKE_SOURCE_DIR}/resources/windows/Quillmere.manifest)
set(RESOURCE_FILE ${GENERATED_DIR}/Resources.res)
set(RESOURCE_OBJECT ${GENERATED_DIR}/Resources.o)
set(RESOURCE_TABLE ${GENERATED_DIR}/EmbeddedResources.cpp)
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
function(quillmere_windows_resources target)
  target_sources(${target} PRIVATE ${RESOURCE_OBJECT})
endfunction()

# --- The Windows calls: the shared part and the system's, the bottom layer.
file(GLOB WIN32_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/win32/*.cpp
  ${CMAKE_SOURCE_DIR}/platform/win32/windows/*.cpp)
add_library(qwin32 STATIC ${WIN32_SOURCES} ${RESOURCE_TABLE})
target_include_directories(qwin32 PUBLIC ${CMAKE_BINARY_DIR}/layers/win32)
target_link_libraries(qwin32 PUBLIC advapi32 shell32 ole32 windowscodecs winmm version ntdll gdi32)

# --- The class library, on win32, with WIC's JPEG answer and GDI's text.
file(GLOB VCL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/vcl/*.cpp)
# Text: the glyph cache is shared; the matching and the glyphs are GDI's.
list(REMOVE_ITEM VCL_SOURCES ${CMAKE_SOURCE_DIR}/platform/vcl/FontMatch.cpp
  ${CMAKE_SOURCE_DIR}/platform/vcl/FreeTypeGlyphs.cpp
  ${CMAKE_SOURCE_DIR}/platform/vcl/JpegDecoder.cpp)
add_library(qvcl STATIC ${VCL_SOURCES}
  ${CMAKE_SOURCE_DIR}/platform/vcl/windows/FontMatch.cpp
  ${CMAKE_SOURCE_DIR}/platform/vcl/windows/GdiGlyphs.cpp
  ${CMAKE_SOURCE_DIR}/platform/vcl/windows/JpegDecoder.cpp)
target_include_directories(qvcl PUBLIC ${CMAKE_BINARY_DIR}/layers/vcl)
target_link_libraries(qvcl PUBLIC qwin32)

add_library(qplatform INTERFACE)
target_include_directories(qplatform INTERFACE ${CMAKE_SOURCE_DIR})
target_link_libraries(qplatform INTERFACE qvcl)

# --- The Windows backend (user32, gdi32, winmm), behind the class library's
# backend interface: it sees win32, vcl and itself, and vcl cannot see it.
quillmere_layer_root(windows platform/win32 platform/vcl platform/windows)
file(GLOB WINDOWS_BACKEND_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/windows/*.cpp)
add_library(qwindows STATIC ${WINDOWS_BACKEND_SOURCES})
target_include_directories(qwindows PUBLIC ${CMAKE_BINARY_DIR}/layers/windows)
target_link_libraries(qwindows PUBLIC qvcl user32 gdi32 winmm)

# --- The program's own units, unchanged.
quillmere_units_library()

# --- The program: its units on the class library, shown through the Windows
# backend, a GUI program (no console) with the program's icon as the
# executable's own.
set(PROGRAM_ICON_RC ${GENERATED_DIR}/ProgramIcon.rc)
set(PROGRAM_ICON_OBJECT ${GENERATED_DIR}/ProgramIcon.o)
file(CONFIGURE OUTPUT ${PROGRAM_ICON_RC} CONTENT "QUILLMERE_PROGRAM ICON \"${CMAKE_SOURCE_DIR}/resources/icon/Quillmere.ico\"\n")
add_custom_command(OUTPUT ${PROGRAM_ICON_OBJECT}
  COMMAND ${CMAKE_RC_COMPILER} --output-format=coff -i ${PROGRAM_ICON_RC} -o ${PROGRAM_ICON_OBJECT}
  DEPENDS ${PROGRAM_ICON_RC} ${CMAKE_SOURCE_DIR}/resources/icon/Quillmere.ico
  COMMENT "Compiling the program's icon")
add_executable(quillmere WIN32 app/Main.cpp ${PROGRAM_ICON_OBJECT})
target_link_libraries(quillmere PRIVATE qunits qwindows)
quillmere_windows_resources(quillmere)

# A form made in code (coloured panels, a click, a timer) on the Windows
# backend, which tests/e2e/windows-backend.sh drives under Wine.
add_executable(windows_backend_probe WIN32 tests/windows/e2e/BackendProbe.cpp)
target_link_libraries(windows_backend_probe PRIVATE qwindows)
target_include_directories(windows_backend_probe PRIVATE ${CMAKE_SOURCE_DIR})
quillmere_windows_resources(windows_backend_probe)

# A game held at a level, as bench/tetris_cpu.sh runs it on Linux (with the
# version block, so that its window is named as the program's).
add_executable(bench_tetris_run WIN32 bench/tetris_run_main.cpp)
target_link_libraries(bench_tetris_run PRIVATE qunits qwindows)
quillmere_windows_resources(bench_tetris_run)
# One full-window present timed with the standard clock, as on Linux
# (cmake/display.cmake).
add_executable(bench_present_timing WIN32 bench/present_timing.cpp)
target_link_libraries(bench_present_timing PRIVATE qwindows)
target_include_directories(bench_present_timing PRIVATE ${CMAKE_SOURCE_DIR})


# --- Tests: GoogleTest cross-built from Debian's sources, the tests of the calls,
# the units and the class library that both systems run, and the Windows
# twins (tests/windows/) of the tests that read what only Linux has (/proc, ELF
# sections, posix_spawn). The test binary runs under Wine, in a prefix of this
# build tree that the build makes first: Wine's first start sets the prefix up,
# which takes several seconds, and must not happen in every test at once.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

enable_testing()
include(${CMAKE_SOURCE_DIR}/cmake/layers.cmake)
# The class library reaches the Windows backend only through its interface.
quillmere_layer_probe(vcl_includes_windows qvcl platform/windows/WinBackend.h fails)

# The tests of both platforms that the Windows build runs; every other file of
# tests/ needs Linux (IniTestSupport.h's fork, /proc, ELF files) or SDL.
set(WINDOWS_TEST_SOURCES
  tests/AboutWindowTest.cpp
  tests/BitSetTest.cpp
  tests/CodePageTest.cpp
  tests/CommandLineTest.cpp
  tests/CpuUsageTest.cpp
  tests/DamageListTest.cpp
  tests/DockedFormTest.cpp
  tests/FailingPaintTest.cpp
  tests/FontTest.cpp
  tests/FormClassesTest.cpp
  tests/FormLoaderTest.cpp
  tests/GraphicsTest.cpp
  tests/HelpPagesTest.cpp
  tests/ImageCodecsTest.cpp
  tests/IniEngineTest.cpp
  tests/IniUnitTest.cpp
  tests/InputGrabTest.cpp
  tests/LookTest.cpp
  tests/LoopTurnTest.cpp
  tests/MainBlockTest.cpp
  tests/MenusTest.cpp
  tests/MiscSystemTest.cpp
  tests/ModalBoxTest.cpp
  tests/PadTextTest.cpp
  tests/PaintCycleTest.cpp
  tests/PerfDataTest.cpp
  tests/PlusMemoTest.cpp
  tests/ResourcesTest.cpp
  tests/ScreenFitTest.cpp
  tests/SlideWindowTest.cpp
  tests/SpeedButtonTest.cpp
  tests/SystemSourcesTest.cpp
  tests/TetrisDockTest.cpp
  tests/TetrisModelTest.cpp
  tests/TetrisWindowTest.cpp
  tests/ToolkitTest.cpp
  tests/VersionBlockTest.cpp
  tests/VersionFileCallsTest.cpp)
file(GLOB WINDOWS_TWIN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/windows/*.cpp)
list(TRANSFORM WINDOWS_TEST_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/)
add_executable(quillmere_tests ${WINDOWS_TEST_SOURCES} ${WINDOWS_TWIN_SOURCES})
target_link_libraries(quillmere_tests PRIVATE qunits qplatform qwindows gtest gtest_main)
target_compile_definitions(quillmere_tests PRIVATE
  QUILLMERE_SOURCE_DIR="${CMAKE_SOURCE_DIR}" QUILLMERE_BINARY_DIR="${CMAKE_BINARY_DIR}" ${QUILLMERE_VERSION_DEFINITIONS})
quillmere_windows_resources(quillmere_tests)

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

include(GoogleTest)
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

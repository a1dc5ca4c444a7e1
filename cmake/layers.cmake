# Layer checks: each probe compiles one include against one layer's include
# root, as a file of that layer would. The allowed include must build; each
# include against the grain must fail for want of the header. The probes are
# written into the build tree, so the sources hold no include against the grain.
function(quillmere_layer_probe name layer header expect)
  set(probe ${CMAKE_BINARY_DIR}/layer-probes/${name}.cpp)
  file(CONFIGURE OUTPUT ${probe} CONTENT "#include <${header}>\n")
  add_library(layer_probe_${name} OBJECT EXCLUDE_FROM_ALL ${probe})
  target_link_libraries(layer_probe_${name} PRIVATE ${layer})
  add_test(NAME Layers.${name}
    COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target layer_probe_${name})
  # Probes build in the one build tree, one at a time.
  set_tests_properties(Layers.${name} PROPERTIES RESOURCE_LOCK build_tree)
  if(expect STREQUAL "fails")
    set_tests_properties(Layers.${name} PROPERTIES PASS_REGULAR_EXPRESSION "${header}: No such file")
  endif()
endfunction()

enable_testing()
# The Windows layer sees its own headers.
quillmere_layer_probe(win32_own_header qwin32 platform/win32/User.h builds)
# The Windows layer stands below the class library.
quillmere_layer_probe(win32_includes_vcl qwin32 platform/vcl/Forms.h fails)
# The class library reaches SDL only through its backend interface.
quillmere_layer_probe(vcl_includes_sdl qvcl platform/sdl/SdlWindow.h fails)
# ... and the Windows backend too.
if(DISPLAY_BACKEND STREQUAL windows)
  quillmere_layer_probe(vcl_includes_windows qvcl platform/windows/WinBackend.h fails)
endif()
# The headless backend is the tests' and benchmarks', not the class library's.
quillmere_layer_probe(vcl_includes_headless qvcl platform/headless/HeadlessBackend.h fails)
# The program's units never include SDL.
quillmere_layer_probe(unit_includes_sdl qunits SDL.h fails)

# Include circles: a header and its source of the same name are one unit, and
# no units may include each other round a circle, but for the one every
# toolkit has, between controls and forms, and the about window with the Bit
# Set unit, which draws on the window's picture and the window calls.
add_executable(includecycles ${CMAKE_SOURCE_DIR}/tools/includecycles.cpp)
set_target_properties(includecycles PROPERTIES CXX_STANDARD 17)
# It reads the folders of cmake/source-folders.txt; a build folder inside the
# source tree holds generated sources that are no units.
set(QUILLMERE_INCLUDE_CYCLES includecycles --root ${CMAKE_SOURCE_DIR} --folders cmake/source-folders.txt
  --allow platform/vcl:Controls,Forms --allow app:AboutUnit,bitset/BitSet_U)
file(RELATIVE_PATH quillmere_binary_inside ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
if(NOT quillmere_binary_inside MATCHES "^\\.\\.")
  string(REGEX REPLACE "/.*" "" quillmere_binary_inside "${quillmere_binary_inside}")
  list(APPEND QUILLMERE_INCLUDE_CYCLES --outside ${quillmere_binary_inside})
endif()
add_test(NAME Layers.IncludeCycles COMMAND ${QUILLMERE_INCLUDE_CYCLES})
add_custom_target(include-cycles COMMAND ${QUILLMERE_INCLUDE_CYCLES} USES_TERMINAL)

# The tool's own tests run it on small trees; the test binary is defined after
# the fragments are included.
function(quillmere_tests_run_includecycles)
  if(TARGET quillmere_tests)
    add_dependencies(quillmere_tests includecycles)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL quillmere_tests_run_includecycles)

# Only the system bridge includes the Windows headers, on either platform's build.
add_test(NAME Layers.windows_headers_stay_in_the_bridge
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/windows/CheckWindowsHeaders.cmake)

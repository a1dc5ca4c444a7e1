# Layer checks: each probe compiles one include against one layer's include
# root, as a file of that layer would. The allowed include must build; each
# include against the grain must fail for want of the header.
function(quillmere_layer_probe name layer header)
  add_library(layer_probe_${name} OBJECT EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tests/layers/${name}.cpp)
  target_link_libraries(layer_probe_${name} PRIVATE ${layer})
  add_test(NAME Layers.${name}
    COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target layer_probe_${name})
  # Probes build in the one build tree, one at a time.
  set_tests_properties(Layers.${name} PROPERTIES RESOURCE_LOCK build_tree)
  if(header)
    set_tests_properties(Layers.${name} PROPERTIES PASS_REGULAR_EXPRESSION "${header}: No such file")
  endif()
endfunction()

enable_testing()
quillmere_layer_probe(win32_own_header qwin32 "")
quillmere_layer_probe(win32_includes_vcl qwin32 "platform/vcl/Forms.h")
quillmere_layer_probe(vcl_includes_sdl qvcl "platform/sdl/SdlWindow.h")
quillmere_layer_probe(unit_includes_sdl qunits "SDL.h")

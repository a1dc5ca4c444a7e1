# The value types (colours, points, pixel buffers, fonts, pens, brushes) stand
# below both the canvas and the font engine, so neither includes the other's
# header through them. Each probe includes headers and then declares a class
# of the layer above them: it builds only while that class is not already
# declared, that is, while the headers stay clear of the layer above.
function(quillmere_below_probe name declared)
  set(probe ${CMAKE_BINARY_DIR}/layer-probes/below_${name}.cpp)
  set(includes "")
  foreach(header ${ARGN})
    string(APPEND includes "#include <platform/vcl/${header}>\n")
  endforeach()
  file(CONFIGURE OUTPUT ${probe} CONTENT "${includes}struct ${declared} { int Probe; };\n")
  add_library(below_probe_${name} OBJECT EXCLUDE_FROM_ALL ${probe})
  target_link_libraries(below_probe_${name} PRIVATE qvcl)
  add_test(NAME Layers.${name}
    COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target below_probe_${name})
  set_tests_properties(Layers.${name} PROPERTIES RESOURCE_LOCK build_tree)
endfunction()

set(VALUE_HEADERS Alignment.h Brush.h Colors.h Font.h FontMetrics.h Pen.h PixelBuffer.h Types.h)
quillmere_below_probe(values_below_canvas TCanvas ${VALUE_HEADERS})
quillmere_below_probe(values_below_font_engine TResolvedFont ${VALUE_HEADERS})
quillmere_below_probe(font_engine_below_canvas TCanvas FontEngine.h)
quillmere_below_probe(text_layout_below_controls TControl TextLayout.h)

# The display backend's pure scaling functions are checked by the unit tests,
# which otherwise run without the backend.
function(quillmere_test_display_scale)
  if(TARGET quillmere_tests)
    target_sources(quillmere_tests PRIVATE ${CMAKE_SOURCE_DIR}/platform/sdl/DisplayScale.cpp)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL quillmere_test_display_scale)

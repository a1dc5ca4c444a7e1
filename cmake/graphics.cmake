# The drawing layer's extra targets: the picture decoders' fuzzer and the canvas
# benchmark (a full window repaint, the byte editor's picture, lines of text).
if(QUILLMERE_FUZZ)
  add_executable(fuzz_images ${CMAKE_SOURCE_DIR}/fuzz/fuzz_images.cpp)
  target_link_libraries(fuzz_images PRIVATE qplatform)
  target_link_options(fuzz_images PRIVATE -fsanitize=fuzzer)
else()
  find_package(benchmark QUIET)
  if(benchmark_FOUND)
    add_executable(bench_graphics ${CMAKE_SOURCE_DIR}/bench/bench_graphics.cpp)
    target_link_libraries(bench_graphics PRIVATE qplatform benchmark::benchmark)
  endif()
endif()

# The help memo's benchmark: painting, scrolling, rewrapping and appending.
if(NOT QUILLMERE_FUZZ)
  find_package(benchmark QUIET)
  if(benchmark_FOUND)
    add_executable(bench_plusmemo ${CMAKE_SOURCE_DIR}/bench/bench_plusmemo.cpp)
    target_link_libraries(bench_plusmemo PRIVATE qplatform benchmark::benchmark)
  endif()
endif()

# Benchmarks of the window toolkit and the about window: painting, and the time
# to the first frame beside a bare SDL program.
if(NOT QUILLMERE_FUZZ)
  find_package(benchmark QUIET)
  if(benchmark_FOUND)
    add_executable(bench_paint ${CMAKE_SOURCE_DIR}/bench/bench_paint.cpp)
    target_link_libraries(bench_paint PRIVATE qunits qplatform benchmark::benchmark)
  endif()
  add_executable(bench_startup ${CMAKE_SOURCE_DIR}/bench/startup_main.cpp)
  target_link_libraries(bench_startup PRIVATE qunits qsdl)
  add_executable(bench_bare_sdl ${CMAKE_SOURCE_DIR}/bench/bare_sdl.c)
  target_link_libraries(bench_bare_sdl PRIVATE PkgConfig::SDL2)
endif()

# The form description reader's fuzzer.
if(QUILLMERE_FUZZ)
  add_executable(fuzz_form ${CMAKE_SOURCE_DIR}/fuzz/fuzz_form.cpp)
  target_link_libraries(fuzz_form PRIVATE qplatform)
  target_link_options(fuzz_form PRIVATE -fsanitize=fuzzer)
endif()

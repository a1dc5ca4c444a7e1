# Benchmarks of the window toolkit and the about window: painting, the bare
# SDL program that bench/startup.sh times beside the shipped one, a game held
# at a level for its processor time; the form description fuzzer.
quillmere_benchmark(paint qunits qplatform)
quillmere_fuzzer(form qplatform)
if(NOT QUILLMERE_FUZZ)
  add_executable(bench_tetris_run ${CMAKE_SOURCE_DIR}/bench/tetris_run_main.cpp)
  # With the version block, so that its window is named as the program's.
  target_link_libraries(bench_tetris_run PRIVATE qunits qsdl qversion)
  add_executable(bench_bare_sdl ${CMAKE_SOURCE_DIR}/bench/bare_sdl.c)
  target_link_libraries(bench_bare_sdl PRIVATE PkgConfig::SDL2)
endif()

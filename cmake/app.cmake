# Benchmarks of the window toolkit and the about window: painting, and the bare
# SDL program that bench/startup.sh times beside the shipped one; the form
# description fuzzer.
quillmere_benchmark(paint qunits qplatform)
quillmere_fuzzer(form qplatform)
if(NOT QUILLMERE_FUZZ)
  add_executable(bench_bare_sdl ${CMAKE_SOURCE_DIR}/bench/bare_sdl.c)
  target_link_libraries(bench_bare_sdl PRIVATE PkgConfig::SDL2)
endif()

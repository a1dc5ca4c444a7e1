# The ini engine's fuzzer and the settings file's benchmark.
quillmere_fuzzer(ini qplatform)
quillmere_benchmark(ini qunits qplatform)

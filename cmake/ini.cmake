# The ini engine's fuzzer, on the text engine alone (no files), and the
# settings file's benchmark.
if(QUILLMERE_FUZZ)
  add_library(qinitext STATIC ${CMAKE_SOURCE_DIR}/platform/win32/IniText.cpp
    ${CMAKE_SOURCE_DIR}/platform/win32/CodePage.cpp)
  target_include_directories(qinitext PUBLIC ${CMAKE_BINARY_DIR}/layers/win32)
endif()
quillmere_fuzzer(ini qinitext)
quillmere_benchmark(ini qunits qplatform)
# The profile calls over real files, with the ini file class's reads.
quillmere_fuzzer(profile qplatform)

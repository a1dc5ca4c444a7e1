# The version block: tools/verblock turns resources/version/version.txt.in, with the
# version filled in at configure time, into the
# version-resource layout at build time; the generated source places the bytes in
# the ELF section ".qversion" (kept by the "used" and "retain" attributes), and the
# object library is linked as an object file, never pulled from an archive, so the
# section is in every executable that links it: the program, the test binary (whose
# tests read their own section through /proc/self/exe) and the version benchmark.
add_executable(verblock ${CMAKE_SOURCE_DIR}/tools/verblock.cpp)

set(VERSION_BLOCK_CPP ${CMAKE_BINARY_DIR}/generated/VersionBlock.cpp)
add_custom_command(OUTPUT ${VERSION_BLOCK_CPP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND verblock ${VERSION_DESCRIPTION} ${VERSION_BLOCK_CPP}
  DEPENDS verblock ${VERSION_DESCRIPTION}
  COMMENT "Building the version block")
add_library(qversion OBJECT ${VERSION_BLOCK_CPP})
target_link_libraries(quillmere PRIVATE qversion)

# The test binary is defined after the fragments are included.
function(quillmere_link_version_block)
  if(TARGET quillmere_tests)
    target_link_libraries(quillmere_tests PRIVATE qversion)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL quillmere_link_version_block)

quillmere_fuzzer(version qplatform)
quillmere_benchmark(version qunits qplatform qversion)

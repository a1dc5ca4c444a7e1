# sndgen: the host tool that synthesises the two sounds under resources/sounds/.
# Its output is committed, so it is built only on request:
#   cmake --build build/x --target sndgen && build/x/sndgen resources
add_executable(sndgen EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tools/sndgen.cpp)
target_include_directories(sndgen PRIVATE ${CMAKE_SOURCE_DIR})

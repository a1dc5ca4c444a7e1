# artgen: the host tool that draws the pictures and the icon under resources/.
# Its output is committed, so it is built only on request:
#   cmake --build build/x --target artgen && build/x/artgen resources
if(NOT TARGET PkgConfig::FREETYPE)
  pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
endif()
find_package(ZLIB REQUIRED)
if(NOT TARGET JPEG::JPEG)
  find_package(JPEG REQUIRED)
endif()
add_executable(artgen EXCLUDE_FROM_ALL
  ${CMAKE_SOURCE_DIR}/tools/artgen.cpp
  ${CMAKE_SOURCE_DIR}/tools/artgen_image.cpp
  ${CMAKE_SOURCE_DIR}/tools/artgen_font.cpp
  ${CMAKE_SOURCE_DIR}/tools/artgen_icons.cpp
  ${CMAKE_SOURCE_DIR}/tools/artgen_frame.cpp
  ${CMAKE_SOURCE_DIR}/tools/artgen_game.cpp
  ${CMAKE_SOURCE_DIR}/tools/artgen_slide.cpp)
target_include_directories(artgen PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(artgen PRIVATE PkgConfig::FREETYPE JPEG::JPEG ZLIB::ZLIB)

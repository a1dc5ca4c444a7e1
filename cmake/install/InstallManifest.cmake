# Runs last at install time: writes what this install wrote and the folders it
# made into the program's own folder, where the uninstall beside it finds them
# whichever build folder made the install, or none:
#
#   prefix PREFIX
#   file SHA256 PATH      a file, removed only while it still has this content
#   link TARGET PATH      a symbolic link, removed only while it leads to TARGET
#   dir PATH              a folder the install made, removed once empty; deepest first
#
# Paths are absolute, without DESTDIR, as CMake's own manifest names them.
cmake_policy(VERSION 3.25)  # cmake_install.cmake itself sets no policies
set(quillmere_manifest "${CMAKE_INSTALL_PREFIX}/lib/quillmere/uninstall-manifest")
# The list an install of an earlier version kept there is this one's now.
file(REMOVE "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/lib/quillmere/install_manifest.txt")

set(quillmere_lines "prefix ${CMAKE_INSTALL_PREFIX}")
list(REMOVE_DUPLICATES CMAKE_INSTALL_MANIFEST_FILES)
foreach(quillmere_file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
  set(quillmere_staged "$ENV{DESTDIR}${quillmere_file}")
  if(IS_SYMLINK "${quillmere_staged}")
    file(READ_SYMLINK "${quillmere_staged}" quillmere_target)
    list(APPEND quillmere_lines "link ${quillmere_target} ${quillmere_file}")
  elseif(EXISTS "${quillmere_staged}")
    file(SHA256 "${quillmere_staged}" quillmere_sum)
    list(APPEND quillmere_lines "file ${quillmere_sum} ${quillmere_file}")
  endif()
  cmake_path(GET quillmere_file PARENT_PATH quillmere_dir)
  cmake_path(RELATIVE_PATH quillmere_dir BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" OUTPUT_VARIABLE quillmere_dir)
  if(NOT quillmere_dir IN_LIST QUILLMERE_INSTALL_DIRS)
    message(WARNING "${quillmere_file} is installed into a folder that QUILLMERE_INSTALL_DIRS does not name: "
                    "the uninstall keeps that folder")
  endif()
endforeach()
# What an earlier install into this prefix wrote and this one did not write again.
foreach(quillmere_line IN LISTS QUILLMERE_EARLIER_FILES)
  if(quillmere_line MATCHES "^(file|link) [^ ]+ (.+)$" AND NOT CMAKE_MATCH_2 IN_LIST CMAKE_INSTALL_MANIFEST_FILES)
    list(APPEND quillmere_lines "${quillmere_line}")
  endif()
endforeach()
# A folder sorts after every folder above it, so the deepest come first.
list(SORT QUILLMERE_MADE_DIRS ORDER DESCENDING)
foreach(quillmere_dir IN LISTS QUILLMERE_MADE_DIRS)
  if(IS_DIRECTORY "$ENV{DESTDIR}${quillmere_dir}")
    list(APPEND quillmere_lines "dir ${quillmere_dir}")
  endif()
endforeach()

string(REPLACE ";" "\n" quillmere_lines "${quillmere_lines}")
file(WRITE "$ENV{DESTDIR}${quillmere_manifest}" "${quillmere_lines}\n")
message(STATUS "Installing: $ENV{DESTDIR}${quillmere_manifest}")
if("$ENV{DESTDIR}" STREQUAL "")
  message(STATUS "To remove this install: ${CMAKE_INSTALL_PREFIX}/lib/quillmere/uninstall")
endif()
# CMake's own list in the build folder names it too: the build's uninstall
# target finds the install it made last through it.
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${quillmere_manifest}")

# Runs at the end of the install: when <prefix>/bin is not on PATH, the command
# `quillmere` is not found by name, so the install says so in one line and names
# the line for ~/.profile that puts it there. A staged install (DESTDIR) is not
# run from where it is written, so it says nothing.
cmake_policy(VERSION 3.25)  # cmake_install.cmake itself sets no policies
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()

# PATH folders are compared as they resolve, so a trailing slash or a link to
# the same folder counts. PATH is split by hand: a semicolon in it would split
# a CMake list.
set(quillmere_bin "${CMAKE_INSTALL_PREFIX}/bin")
file(REAL_PATH "${quillmere_bin}" quillmere_bin_real)
string(REPLACE ";" "\\;" quillmere_path "$ENV{PATH}")
string(REPLACE ":" ";" quillmere_path "${quillmere_path}")
foreach(quillmere_entry IN LISTS quillmere_path)
  if(IS_ABSOLUTE "${quillmere_entry}")
    file(REAL_PATH "${quillmere_entry}" quillmere_entry_real)
    if(quillmere_entry_real STREQUAL quillmere_bin_real)
      return()
    endif()
  endif()
endforeach()

# The folder inside double quotes, where ", $, ` and \ take a backslash; a folder
# in the home is written through $HOME.
set(quillmere_home "$ENV{HOME}")
set(quillmere_in_home FALSE)
if(NOT quillmere_home STREQUAL "" AND NOT quillmere_home STREQUAL "/")
  cmake_path(IS_PREFIX quillmere_home "${quillmere_bin}" NORMALIZE quillmere_in_home)
endif()
set(quillmere_shown "${quillmere_bin}")
if(quillmere_in_home)
  cmake_path(RELATIVE_PATH quillmere_bin BASE_DIRECTORY "${quillmere_home}" OUTPUT_VARIABLE quillmere_shown)
endif()
string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" quillmere_shown "${quillmere_shown}")
if(quillmere_in_home)
  set(quillmere_shown "$HOME/${quillmere_shown}")
endif()
message(NOTICE "${quillmere_bin} is not on your PATH, so the command quillmere is not found by name; "
               "to put it there, add this line to ~/.profile: export PATH=\"${quillmere_shown}:$PATH\"")

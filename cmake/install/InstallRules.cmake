# Runs at install time, before anything is copied: settles the prefix and
# refuses one outside the installing user's home.
#
# This is a per-user install: it writes its own uninstall and manifest, and the
# program keeps its settings beside itself in a folder its user owns. A shared
# prefix (/usr/local installed as root) is the package manager's, or that of a
# QUILLMERE_SYSTEM_INSTALL build; QUILLMERE_ALLOW_SHARED_PREFIX installs there
# anyway (the settings then go to each user's configuration folder).
cmake_policy(VERSION 3.25)  # cmake_install.cmake itself sets no policies

# A prefix left at its default follows the home of the user who installs, so a
# build configured by one account installs into another's ~/.local.
if(QUILLMERE_DEFAULT_PREFIX AND CMAKE_INSTALL_PREFIX STREQUAL QUILLMERE_DEFAULT_PREFIX
   AND DEFINED ENV{HOME} AND NOT "$ENV{HOME}" STREQUAL "")
  set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/.local")
endif()

cmake_path(ABSOLUTE_PATH CMAKE_INSTALL_PREFIX NORMALIZE OUTPUT_VARIABLE quillmere_prefix)
# Compared as the home is, through its links: the deepest folder of the prefix
# that exists, resolved, with the rest of the path after it.
set(quillmere_existing "${quillmere_prefix}")
set(quillmere_rest "")
while(NOT EXISTS "${quillmere_existing}")
  cmake_path(GET quillmere_existing FILENAME quillmere_leaf)
  cmake_path(GET quillmere_existing PARENT_PATH quillmere_parent)
  if(quillmere_parent STREQUAL quillmere_existing)
    break()
  endif()
  set(quillmere_rest "/${quillmere_leaf}${quillmere_rest}")
  set(quillmere_existing "${quillmere_parent}")
endwhile()
file(REAL_PATH "${quillmere_existing}" quillmere_resolved)
set(quillmere_resolved "${quillmere_resolved}${quillmere_rest}")
set(quillmere_home "$ENV{HOME}")
if(NOT quillmere_home STREQUAL "")
  file(REAL_PATH "${quillmere_home}" quillmere_home)
endif()
set(quillmere_in_home FALSE)
if(NOT quillmere_home STREQUAL "" AND NOT quillmere_home STREQUAL "/")
  cmake_path(IS_PREFIX quillmere_home "${quillmere_resolved}" NORMALIZE quillmere_in_home)
endif()
if(NOT quillmere_in_home AND NOT QUILLMERE_ALLOW_SHARED_PREFIX)
  message(FATAL_ERROR
    "Refusing to install Quillmere into ${quillmere_prefix}: it is outside your home "
    "folder (${quillmere_home}). This install is your own: it carries its own uninstall "
    "and manifest, which belong in a prefix you alone write. To install for every user, "
    "build and install the Debian package (scripts/package-deb.sh), or configure with "
    "-DQUILLMERE_SYSTEM_INSTALL=ON and leave the removal to your package manager; "
    "-DQUILLMERE_ALLOW_SHARED_PREFIX=ON installs this layout there anyway.")
endif()
# Every rule after this one, and the manifest, name paths under the same absolute
# prefix.
set(CMAKE_INSTALL_PREFIX "${quillmere_prefix}")
message(STATUS "Installing Quillmere into ${CMAKE_INSTALL_PREFIX}")

# The folders this install makes: those it installs into, and those above them up
# to the first that exists, that are not there yet. A folder that was there before
# (~/.local/bin, ~/.local/share/applications) is the user's, so the uninstall
# never removes it. An earlier install into the same prefix made the folders its
# manifest lists; they are this install's too, as are its files that this one
# does not write again.
set(QUILLMERE_MADE_DIRS "")
set(QUILLMERE_EARLIER_FILES "")
set(quillmere_earlier "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/lib/quillmere/uninstall-manifest")
if(EXISTS "${quillmere_earlier}")
  file(STRINGS "${quillmere_earlier}" quillmere_lines)
  foreach(quillmere_line IN LISTS quillmere_lines)
    if(quillmere_line MATCHES "^dir (.+)$")
      list(APPEND QUILLMERE_MADE_DIRS "${CMAKE_MATCH_1}")
    elseif(quillmere_line MATCHES "^(file|link) ")
      list(APPEND QUILLMERE_EARLIER_FILES "${quillmere_line}")
    endif()
  endforeach()
endif()
foreach(quillmere_dir IN LISTS QUILLMERE_INSTALL_DIRS)
  set(quillmere_dir "${CMAKE_INSTALL_PREFIX}/${quillmere_dir}")
  cmake_path(GET quillmere_dir PARENT_PATH quillmere_parent)
  while(NOT quillmere_parent STREQUAL quillmere_dir
        AND NOT EXISTS "$ENV{DESTDIR}${quillmere_dir}" AND NOT IS_SYMLINK "$ENV{DESTDIR}${quillmere_dir}")
    list(APPEND QUILLMERE_MADE_DIRS "${quillmere_dir}")
    set(quillmere_dir "${quillmere_parent}")
    cmake_path(GET quillmere_dir PARENT_PATH quillmere_parent)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES QUILLMERE_MADE_DIRS)

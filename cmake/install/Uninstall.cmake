# Removes what the install into PREFIX wrote, as its manifest lists it, and the
# program's folder if nothing else is left in it. The settings file is never
# removed: it holds the user's own data, and it keeps the folder in place.
#
#   cmake -DPREFIX=~/.local -P cmake/install/Uninstall.cmake
#
# A default PREFIX follows the home of the user who runs it, as the install does.
if(QUILLMERE_DEFAULT_PREFIX AND PREFIX STREQUAL QUILLMERE_DEFAULT_PREFIX
   AND DEFINED ENV{HOME} AND NOT "$ENV{HOME}" STREQUAL "")
  set(PREFIX "$ENV{HOME}/.local")
endif()
if(NOT PREFIX)
  message(FATAL_ERROR "Uninstall: no PREFIX given")
endif()
# The manifest names final paths; a staged install (DESTDIR) is under DESTDIR.
set(folder "$ENV{DESTDIR}${PREFIX}/lib/quillmere")
set(manifest "${folder}/install_manifest.txt")
if(NOT EXISTS "${manifest}")
  message(FATAL_ERROR "Uninstall: Quillmere is not installed in ${PREFIX} (no ${manifest})")
endif()

file(STRINGS "${manifest}" files)
foreach(file IN LISTS files)
  # Only files under the prefix, and never the settings file, whatever the list says.
  cmake_path(IS_PREFIX PREFIX "${file}" NORMALIZE under_prefix)
  if(NOT under_prefix OR file MATCHES "\\.ini$")
    message(WARNING "Uninstall: leaving ${file} alone")
    continue()
  endif()
  set(staged "$ENV{DESTDIR}${file}")
  if(EXISTS "${staged}" OR IS_SYMLINK "${staged}")
    message(STATUS "Removing: ${staged}")
    file(REMOVE "${staged}")
  endif()
endforeach()

file(GLOB left "${folder}/*" "${folder}/.*")
if(left)
  message(STATUS "Keeping ${folder}: it holds ${left}")
else()
  file(REMOVE_RECURSE "${folder}")
endif()

# Runs at install time after the executable is copied: links bin/quillmere to
# the executable in its own folder and writes the desktop entry, whose Exec line
# names the link by its final, absolute path. Both are added to the install
# manifest so that the uninstall removes them. The manifest names files by
# their final paths, without DESTDIR, as CMake's own entries do.
include("${CMAKE_CURRENT_LIST_DIR}/DesktopEntry.cmake")

set(quillmere_link "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/quillmere")
file(MAKE_DIRECTORY "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin")
file(REMOVE "${quillmere_link}")
file(CREATE_LINK "../lib/quillmere/quillmere" "${quillmere_link}" SYMBOLIC)
message(STATUS "Installing: ${quillmere_link} -> ../lib/quillmere/quillmere")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_PREFIX}/bin/quillmere")

set(quillmere_entry "${QUILLMERE_STAGING_DIR}/${QUILLMERE_APP_ID}.desktop")
quillmere_write_desktop_entry("${QUILLMERE_DESKTOP_TEMPLATE}" "${quillmere_entry}"
                              "${CMAKE_INSTALL_PREFIX}/bin/quillmere")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE FILES "${quillmere_entry}")

# The per-user install: `cmake --install <build>` puts the program into a folder
# of its own that the user owns, so that the settings file beside the executable
# stays writable:
#
#   <prefix>/lib/quillmere/quillmere         the executable (quillmere.ini goes beside it)
#   <prefix>/bin/quillmere                   a symbolic link to it
#   <prefix>/share/applications/             the desktop entry
#   <prefix>/share/icons/hicolor/NxN/apps/   the icon at 16, 32, 48 and 256 pixels
#   <prefix>/share/metainfo/                 the AppStream metainfo
#
# The prefix defaults to ~/.local of the user who installs. `cmake --build <build>
# --target uninstall` removes what the install wrote and leaves the settings file.
set(QUILLMERE_APP_ID org.quillmere.Quillmere)
# A build folder configured before the per-user default keeps CMake's own
# /usr/local: it takes the per-user default too. A prefix given at the first
# configure stays as given.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT
   OR (QUILLMERE_RECONFIGURE AND NOT DEFINED QUILLMERE_DEFAULT_PREFIX AND CMAKE_INSTALL_PREFIX STREQUAL "/usr/local"))
  set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/.local" CACHE PATH "Install prefix (per user)" FORCE)
  set(QUILLMERE_DEFAULT_PREFIX "${CMAKE_INSTALL_PREFIX}" CACHE INTERNAL "The default install prefix")
endif()
option(QUILLMERE_ALLOW_SHARED_PREFIX
  "Allow an install prefix outside the installing user's home (every user who runs the program must be able to write beside it)" OFF)

set(QUILLMERE_DESKTOP_DIR ${CMAKE_SOURCE_DIR}/resources/desktop)
set(QUILLMERE_INSTALL_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/install)

# Values the install-time scripts need.
install(CODE "
  set(QUILLMERE_DEFAULT_PREFIX \"${QUILLMERE_DEFAULT_PREFIX}\")
  set(QUILLMERE_ALLOW_SHARED_PREFIX ${QUILLMERE_ALLOW_SHARED_PREFIX})
  set(QUILLMERE_APP_ID ${QUILLMERE_APP_ID})
  set(QUILLMERE_DESKTOP_TEMPLATE \"${QUILLMERE_DESKTOP_DIR}/${QUILLMERE_APP_ID}.desktop.in\")
  set(QUILLMERE_STAGING_DIR \"${CMAKE_BINARY_DIR}/install-staging\")
")
install(SCRIPT ${QUILLMERE_INSTALL_SCRIPTS}/InstallRules.cmake)
install(TARGETS quillmere RUNTIME DESTINATION lib/quillmere)
install(SCRIPT ${QUILLMERE_INSTALL_SCRIPTS}/InstallLink.cmake)
foreach(size 16 32 48 256)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/icon/Quillmere-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${QUILLMERE_APP_ID}.png)
endforeach()
install(FILES ${QUILLMERE_DESKTOP_DIR}/${QUILLMERE_APP_ID}.metainfo.xml DESTINATION share/metainfo)
# The manifest is written after every other rule, including those declared later
# in the configure run.
function(quillmere_install_manifest_last)
  install(SCRIPT ${QUILLMERE_INSTALL_SCRIPTS}/InstallManifest.cmake)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL quillmere_install_manifest_last)

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DPREFIX=${CMAKE_INSTALL_PREFIX}
          -DQUILLMERE_DEFAULT_PREFIX=${QUILLMERE_DEFAULT_PREFIX}
          -P ${QUILLMERE_INSTALL_SCRIPTS}/Uninstall.cmake
  COMMENT "Uninstalling Quillmere"
  VERBATIM)

# The standard validators check the desktop entry (written for a path that needs
# every kind of quoting) and the metainfo.
include(${QUILLMERE_INSTALL_SCRIPTS}/DesktopEntry.cmake)
set(QUILLMERE_CHECKED_ENTRY ${CMAKE_BINARY_DIR}/desktop-check/${QUILLMERE_APP_ID}.desktop)
quillmere_write_desktop_entry(${QUILLMERE_DESKTOP_DIR}/${QUILLMERE_APP_ID}.desktop.in ${QUILLMERE_CHECKED_ENTRY}
                              "/home/a b/50%\"$`\\/.local/bin/quillmere")
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(APPSTREAMCLI appstreamcli)
function(quillmere_validator_tests)
  if(NOT DESKTOP_FILE_VALIDATE OR NOT APPSTREAMCLI)
    message(WARNING "desktop-file-validate or appstreamcli is missing (scripts/install-deps.sh installs them); "
                    "their tests fail until they are installed")
  endif()
  add_test(NAME DesktopEntry.Validates COMMAND ${DESKTOP_FILE_VALIDATE} ${QUILLMERE_CHECKED_ENTRY})
  add_test(NAME DesktopEntry.MetainfoValidates
           COMMAND ${APPSTREAMCLI} validate --no-net ${QUILLMERE_DESKTOP_DIR}/${QUILLMERE_APP_ID}.metainfo.xml)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL quillmere_validator_tests)

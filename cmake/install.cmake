# The per-user install: `cmake --install <build>` puts the program into a folder
# of its own that the user owns, so that the settings file beside the executable
# stays writable:
#
#   <prefix>/lib/quillmere/quillmere         the executable (quillmere.ini goes beside it)
#   <prefix>/bin/quillmere                   a symbolic link to it
#   <prefix>/share/applications/             the desktop entry
#   <prefix>/share/icons/hicolor/NxN/apps/   the icon at 16, 32, 48 and 256 pixels
#   <prefix>/share/metainfo/                 the AppStream metainfo
#   <prefix>/lib/quillmere/uninstall         the uninstall of this install, and
#   <prefix>/lib/quillmere/uninstall-manifest  what it removes
#
# With QUILLMERE_SYSTEM_INSTALL (the Debian package's build) it installs for
# every user instead, as a distribution's package does:
#
#   <prefix>/bin/quillmere                   the executable
#   <prefix>/share/man/man1/quillmere.1      its manual page
#   the desktop entry (Exec=quillmere), the icons and the metainfo as above
#
# and the package manager removes it. The settings then go to each user's own
# configuration folder, since the program's folder is not theirs to write.
#
# The prefix defaults to ~/.local of the user who installs. scripts/uninstall.sh
# [--prefix DIR] removes what the install wrote and the folders it made, and
# leaves the settings file; `cmake --build <build> --target uninstall` does so for
# the install this build folder made last.
set(QUILLMERE_APP_ID org.quillmere.Quillmere)
option(QUILLMERE_SYSTEM_INSTALL
  "Install for every user as a distribution package does: bin/quillmere and a manual page, no uninstall of its own" OFF)
set(QUILLMERE_DESKTOP_DIR ${CMAKE_SOURCE_DIR}/resources/desktop)
set(QUILLMERE_INSTALL_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/install)
include(${QUILLMERE_INSTALL_SCRIPTS}/DesktopEntry.cmake)

function(quillmere_install_icons_and_metainfo)
  foreach(size 16 32 48 256)
    install(FILES ${CMAKE_SOURCE_DIR}/resources/icon/Quillmere-${size}.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${QUILLMERE_APP_ID}.png)
  endforeach()
  install(FILES ${QUILLMERE_METAINFO} DESTINATION share/metainfo)
endfunction()

if(QUILLMERE_SYSTEM_INSTALL)
  set(QUILLMERE_SYSTEM_ENTRY ${CMAKE_BINARY_DIR}/system-install/${QUILLMERE_APP_ID}.desktop)
  quillmere_write_desktop_entry(${QUILLMERE_DESKTOP_DIR}/${QUILLMERE_APP_ID}.desktop.in ${QUILLMERE_SYSTEM_ENTRY} quillmere)
  install(TARGETS quillmere RUNTIME DESTINATION bin)
  install(FILES ${QUILLMERE_SYSTEM_ENTRY} DESTINATION share/applications)
  install(FILES ${QUILLMERE_DESKTOP_DIR}/quillmere.1 DESTINATION share/man/man1)
  quillmere_install_icons_and_metainfo()
else()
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


  # The folders the rules below install into, relative to the prefix: the install
  # notes which of them (and of the folders above them) it makes, for the uninstall.
  set(QUILLMERE_INSTALL_DIRS lib/quillmere bin share/applications share/metainfo)
  foreach(size 16 32 48 256)
    list(APPEND QUILLMERE_INSTALL_DIRS share/icons/hicolor/${size}x${size}/apps)
  endforeach()

  # Values the install-time scripts need.
  install(CODE "
    set(QUILLMERE_DEFAULT_PREFIX \"${QUILLMERE_DEFAULT_PREFIX}\")
    set(QUILLMERE_INSTALL_DIRS \"${QUILLMERE_INSTALL_DIRS}\")
    set(QUILLMERE_ALLOW_SHARED_PREFIX ${QUILLMERE_ALLOW_SHARED_PREFIX})
    set(QUILLMERE_APP_ID ${QUILLMERE_APP_ID})
    set(QUILLMERE_DESKTOP_TEMPLATE \"${QUILLMERE_DESKTOP_DIR}/${QUILLMERE_APP_ID}.desktop.in\")
    set(QUILLMERE_STAGING_DIR \"${CMAKE_BINARY_DIR}/install-staging\")
  ")
  install(SCRIPT ${QUILLMERE_INSTALL_SCRIPTS}/InstallRules.cmake)
  install(TARGETS quillmere RUNTIME DESTINATION lib/quillmere)
  install(SCRIPT ${QUILLMERE_INSTALL_SCRIPTS}/InstallLink.cmake)
  quillmere_install_icons_and_metainfo()
  install(PROGRAMS ${CMAKE_SOURCE_DIR}/scripts/uninstall.sh DESTINATION lib/quillmere RENAME uninstall)
  # The manifest is written after every other rule, including those declared later
  # in the configure run; then the install says how to reach the program by name.
  function(quillmere_install_manifest_last)
    install(SCRIPT ${QUILLMERE_INSTALL_SCRIPTS}/InstallManifest.cmake)
    install(SCRIPT ${QUILLMERE_INSTALL_SCRIPTS}/InstallPathHint.cmake)
  endfunction()
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL quillmere_install_manifest_last)

  add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DUNINSTALL=${CMAKE_SOURCE_DIR}/scripts/uninstall.sh
            -P ${QUILLMERE_INSTALL_SCRIPTS}/Uninstall.cmake
    COMMENT "Uninstalling Quillmere"
    VERBATIM)

endif()

# The standard validators check the desktop entry (written for a path that needs
# every kind of quoting) and the metainfo.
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
           COMMAND ${APPSTREAMCLI} validate --no-net ${QUILLMERE_METAINFO})
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL quillmere_validator_tests)

# Installs from this build folder into fresh homes and uninstalls again.
if(NOT QUILLMERE_FUZZ)
  add_test(NAME Install.UninstallRemovesWhatTheInstallMade
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scripts/install-uninstall.sh ${CMAKE_BINARY_DIR})
endif()

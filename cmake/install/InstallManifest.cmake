# Runs last at install time: keeps the list of what this install wrote in the
# program's own folder, where the uninstall finds it whichever build folder runs
# it. The list names itself too.
set(quillmere_manifest "${CMAKE_INSTALL_PREFIX}/lib/quillmere/install_manifest.txt")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${quillmere_manifest}")
list(REMOVE_DUPLICATES CMAKE_INSTALL_MANIFEST_FILES)
string(REPLACE ";" "\n" quillmere_lines "${CMAKE_INSTALL_MANIFEST_FILES}")
file(WRITE "$ENV{DESTDIR}${quillmere_manifest}" "${quillmere_lines}\n")
message(STATUS "Installing: $ENV{DESTDIR}${quillmere_manifest}")

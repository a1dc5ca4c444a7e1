# The build folder's uninstall target: removes the install that this build folder
# made last, with UNINSTALL (scripts/uninstall.sh). `cmake --install` leaves the
# list of what it wrote in the build folder, and that list names the install's
# manifest, so its prefix is known whatever --prefix the install was given.
#
#   cmake -DBUILD=<build folder> -DUNINSTALL=scripts/uninstall.sh -P cmake/install/Uninstall.cmake
set(suffix "/lib/quillmere/uninstall-manifest")
set(list "${BUILD}/install_manifest.txt")
set(manifests "")
if(EXISTS "${list}")
  file(STRINGS "${list}" manifests REGEX "${suffix}$")
endif()
if(NOT manifests)
  message(FATAL_ERROR "Uninstall: this build folder (${BUILD}) has installed no Quillmere; "
                      "scripts/uninstall.sh --prefix DIR removes the install into DIR")
endif()
list(GET manifests -1 manifest)
string(LENGTH "${manifest}" length)
string(LENGTH "${suffix}" suffix_length)
math(EXPR length "${length} - ${suffix_length}")
string(SUBSTRING "${manifest}" 0 ${length} prefix)
execute_process(COMMAND bash "${UNINSTALL}" --prefix "${prefix}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Uninstall: ${UNINSTALL} --prefix ${prefix} failed")
endif()

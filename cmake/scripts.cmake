# The set-up scripts (scripts/install-deps.sh, scripts/run.sh) run in a sandbox of
# recorders: what they print and what they would run, without installing or building.
if(NOT QUILLMERE_FUZZ)
  add_test(NAME SetupScripts.InstallAndRunSayWhatIsMissing
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scripts/setup-scripts.sh)
endif()

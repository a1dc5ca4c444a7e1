# Starts the Wine server of the build's prefix and Wine's own services (services,
# the desktop, the device hosts) before the tests, with their input and output
# on the null device. A service that a test starts keeps that test's output open
# for as long as it runs, and ctest waits for it: one test at a time, each would
# wait for the server to exit. The server stays 10 s after its last client.
#   cmake -DWINESERVER=... -DWINE=... -DTESTS=<test binary> -P StartWine.cmake
# with WINEPREFIX set in the environment.
execute_process(COMMAND ${WINESERVER} -p10 INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
execute_process(COMMAND ${WINE} ${TESTS} --gtest_list_tests
  INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Wine cannot run ${TESTS}: ${result}")
endif()
message(STATUS "Wine is up in $ENV{WINEPREFIX}")

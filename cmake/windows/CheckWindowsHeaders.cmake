# Fails when a file outside the system bridge includes a header of the Windows
# SDK: their macros (MessageBox, min, max) and types (DWORD, HKEY) would meet the
# layer's own and break the units and the class library. The bridge
# (platform/win32/windows/SystemBridge.cpp), the imaging bridge beside it
# (ImagingBridge.cpp: WIC is COM, whose headers and apartment stay out of the
# system bridge's plain calls) and the Windows backend (platform/windows/) may.
#   cmake -DSOURCE_DIR=<source tree> -P CheckWindowsHeaders.cmake
set(headers windows winbase winreg winuser wingdi winternl mmsystem shlobj shellapi objbase ole2 commctrl
            wincodec winver windef winnt)
list(JOIN headers "|" alternatives)
# Every source folder of the one list (its kinds are the build's concern).
file(STRINGS ${SOURCE_DIR}/cmake/source-folders.txt folders REGEX "^[a-z]+[ \t]")
list(TRANSFORM folders REPLACE "^[a-z]+[ \t]+([^ \t#]+).*$" "\\1")
set(offending)
foreach(folder ${folders})
  file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.c)
  foreach(file ${files})
    file(RELATIVE_PATH relative ${SOURCE_DIR} ${file})
    if(relative STREQUAL "platform/win32/windows/SystemBridge.cpp"
       OR relative STREQUAL "platform/win32/windows/ImagingBridge.cpp" OR relative MATCHES "^platform/windows/")
      continue()
    endif()
    file(READ ${file} text)
    string(TOLOWER "${text}" text)
    if(text MATCHES "#[ \t]*include[ \t]*[<\"](${alternatives})\\.h[>\"]")
      list(APPEND offending ${relative})
    endif()
  endforeach()
endforeach()
if(offending)
  list(JOIN offending "\n  " listed)
  message(FATAL_ERROR "Windows headers outside the system and imaging bridges:\n  ${listed}")
endif()
message(STATUS "Only the system and imaging bridges include Windows headers")

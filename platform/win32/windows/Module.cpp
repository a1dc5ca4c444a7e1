// The program's own file on Windows.
#include "platform/win32/Resources.h"

#include "platform/win32/CodePage.h"
#include "platform/win32/windows/SystemBridge.h"

std::string ProgramFilePath() { return Utf16ToUtf8(Bridge::ProgramFileName()); }

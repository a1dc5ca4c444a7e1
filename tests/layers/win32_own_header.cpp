// Builds: the Windows layer sees its own headers.
#include "platform/win32/User.h"

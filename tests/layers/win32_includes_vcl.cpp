// Must not build: the Windows layer stands below the class library.
#include "platform/vcl/Forms.h"

// Sounds on Linux go to the registered sink (SDL audio, or a test's recorder).
#include "platform/win32/MMSystem.h"

BOOL sndPlaySoundA(LPCSTR sound, UINT flags) { return PlayOnSoundSink(sound, flags); }

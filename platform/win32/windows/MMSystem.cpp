// Sounds on Windows: the registered sink when there is one (the headless
// backend's recorder), else winmm.
#include "platform/win32/MMSystem.h"

#include "platform/win32/CodePage.h"
#include "platform/win32/windows/SystemBridge.h"

BOOL sndPlaySoundA(LPCSTR sound, UINT flags)
{
    if (CurrentSoundSink())
        return PlayOnSoundSink(sound, flags);
    // The one GUI thread never waits for a sound.
    flags |= SND_ASYNC;
    if (!sound)
        return Bridge::PlaySoundImage(nullptr, flags) ? TRUE : FALSE;
    if (!(flags & SND_MEMORY))
        return Bridge::PlaySoundNamed(Utf8ToUtf16(sound), flags) ? TRUE : FALSE;
    // winmm trusts the lengths of the image; ours are checked first, inside the
    // resource that holds it.
    TWaveInfo info;
    if (!ReadWaveImage(sound, info))
        return FALSE;
    return Bridge::PlaySoundImage(sound, flags) ? TRUE : FALSE;
}

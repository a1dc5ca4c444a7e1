/*
 * Installs the hint observers, passing owner on to Hints::Install.
 */
#include "platform/vcl/StandardObservers.h"

#include "platform/vcl/Hints.h"

void InstallStandardObservers(TComponent& owner) { Hints::Install(owner); }

#pragma once
// The observers of the input that every application has (InputGrab.h): the
// application object installs them when it starts, owned by it.
class TComponent;

// Installs them for the host alive now (FormHost.h); they go with `owner`.
void InstallStandardObservers(TComponent& owner);

// The program's entry: its main block (app/MainBlock.h) on the display of
// the platform it is built for.
#include "app/MainBlock.h"

int main() { return RunMainBlock(CreateDisplayBackend, DisplayAskedFor()); }

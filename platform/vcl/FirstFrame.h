#pragma once
// For start-up measurement: with QUILLMERE_FIRST_FRAME set in the environment,
// the first frame a backend presents in a shown window prints the wall clock
// ("first frame <ns since the epoch>") on standard output.

// Called by a backend after each present of a shown window: true once, when
// the report was printed, and the backend then asks the program to quit.
bool ReportFirstFrame();

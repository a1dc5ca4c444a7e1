#pragma once
// The program's main block: the sampler's unit start, the application with
// the about window as its main form, the message loop, and the unit stop.
#include <functional>
#include <memory>
#include <string>

#include "platform/vcl/Backend.h"
#include "platform/vcl/ModalPolicy.h"

// Opens the display (CreateDisplayBackend; a test's own): null with a
// one-line reason when there is none.
using TDisplayOpener = std::function<std::unique_ptr<TBackend>(std::string& error)>;

// Runs the program on the display that `open` gives and returns its exit
// status. A failure that ends it is written to standard error and, where the
// display has the system's own message box, shown there too: a Windows
// program without a console has no standard error that its user could see.
// `display` names the display asked for (DisplayAskedFor) in the line that
// says it could not be opened. `answers` stands in for the person at the
// screen in the modal loops (a test's; null: the person).
int RunMainBlock(const TDisplayOpener& open, const std::string& display, TModalPolicy* answers = nullptr);

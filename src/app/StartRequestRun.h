#pragma once
// What the command line asked for, carried out once the program is up: the recording started,
// its end after the seconds asked or with the automatic ride, the program ended with it, the
// route set and the ride started.

#include "CommandLine.h"

#include <QString>

class FareboardApp;

namespace startrequest {

// Starts the recording at once and sets the route from the event loop (after the windows are
// shown). False with *error (Japanese) when the recording cannot start; nothing else is done then.
bool run(FareboardApp& app, const StartRequest& request, QString* error);

} // namespace startrequest

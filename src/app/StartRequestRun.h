#pragma once
// What the command line asked for, carried out once the program is up: the recording started,
// its end after the seconds asked or with the automatic ride, the program ended with it, the
// route set and the ride started.

#include "app/CommandLine.h"

#include <QString>

class FareboardApp;
class ScriptedReport;

namespace startrequest {

// Starts the recording at once and sets the route from the event loop (after the windows are
// shown). False with *error (Japanese) when the recording cannot start; nothing else is done then.
// A route that cannot be set, or its ride that cannot start, ends the recording and, with
// quitAtEnd, the program; a ride refused is told to report (the program was made with report's
// messages, so the route's own message went there too).
bool run(FareboardApp& app, const StartRequest& request, ScriptedReport& report, QString* error);

} // namespace startrequest

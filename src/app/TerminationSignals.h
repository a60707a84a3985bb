#pragma once

namespace qorvel {

// A request to end the program from outside (SIGTERM from the session's end or from kill, SIGHUP
// when its terminal goes away, SIGINT from Ctrl+C) asks the application to quit once its event
// loop runs. Quitting closes the windows, so the main window's close handler saves the settings
// as when the user closes it. Call once, after the application object exists.
void quitOnTerminationSignals();

} // namespace qorvel

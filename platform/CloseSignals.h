// Requests from outside the program to close it: SIGTERM (the session or a
// service manager ending), SIGINT (Ctrl+C in the terminal) and SIGHUP (the
// terminal going away).
//
// CatchCloseSignals installs handlers that only note the request in an atomic
// flag, the one thing a signal handler may safely do.  The application's loop
// takes the request with TakeCloseSignal on each pass and closes the program
// the way the window's close button does, so the usual shut-down runs and
// saves are kept.  A handler answers once until its request is taken: a
// second signal of the same kind, sent while the program takes no requests
// (stuck, or in a system dialog), ends it the system's way.
//
// The crash signals (SEGV, BUS, FPE, ILL, ABRT, TRAP) belong to the crash
// handler, not to this file.
#pragma once

namespace Platform {

// Installs the handlers; later calls do nothing.  Call it before the window
// system starts, so that the window system leaves these signals alone.
void CatchCloseSignals();
// True once per request: a close was asked for since the last call.
bool TakeCloseSignal();
// Whether a close request waits, without taking it.
bool CloseSignalPending();
// Whether a close was ever asked for by signal in this process.
bool CloseSignalReceived();

}  // namespace Platform

#pragma once

#include <functional>

class QObject;

// SIGTERM is how a desktop session, a service manager or `kill` asks a
// program to end. The program then closes its window as the user would,
// which saves the settings, instead of dying with them unsaved.
//
// CatchTerminationRequests comes first in main, before Qt starts threads of
// its own: from then on a request is kept until the window can take it, so
// that one sent while the program starts waits instead of killing it.
void CatchTerminationRequests();

// Once the application object exists: `ending` runs in the event loop, in
// the thread of `context`, for the requests caught, those caught before the
// call included. Does nothing when CatchTerminationRequests could not catch
// them; the signal then ends the program as it ends any other.
void OnTerminationRequest(QObject* context, std::function<void()> ending);

#pragma once

#include <functional>

struct sqlite3;

// How a connection of ours waits while another seat holds the database.
// SQLite's own busy wait sleeps ever longer between tries, so a seat that
// has waited long polls least often and loses to newcomers again and again;
// here every waiting seat retries after a short random pause that grows
// only to a small ceiling and shrinks again as the wait grows long, so the
// seat that has waited longest looks most often and the seats take their
// turns. After a moment's wait the program's wait window
// (Services::waitForOtherSeat) is shown and kept painted; its "Mégsem"
// gives up the wait.
namespace LockWait {

void install(sqlite3* handle);

// The same wait for a lock that is tried rather than waited on in the
// engine (the server's writer lock): tryOnce is asked again after each
// pause, with the window shown as above. False when the wait timed out or
// was given up (takeCancelled() then tells which).
bool waitUntil(const std::function<bool()>& tryOnce);

// The longest wait before the operation fails (30 s unless set).
void setTimeout(int milliseconds);
int timeout();
// The wait after which the window is shown.
inline int windowDelay() { return 400; }

// True when the last wait that gave up was given up by the user; reading
// it clears it.
bool takeCancelled();

// SQLite's own wait instead of ours (the contention benchmark compares).
void installEngineDefault(sqlite3* handle);

}

#pragma once

#include <QtGlobal>

// Ends a connected socket's traffic in both directions, so that a call
// blocked reading it returns at once (a server that stopped answering).
// Safe to call from another thread than the one blocked on the socket.
void ShutdownSocket(qintptr socket);

// Waits until the socket has something to read (or has failed), at most
// timeoutMs; false when the time ran out.
bool WaitForSocketReadable(qintptr socket, int timeoutMs);

/*
 * Wraps the system's shutdown and poll calls for one raw descriptor, where a negative value means
 * no socket.
 */
#include "platform/SocketShutdown.h"

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <poll.h>
#include <sys/socket.h>
#endif

void ShutdownSocket(qintptr socket)
{
    if (socket < 0)
        return;
#ifdef Q_OS_WIN
    ::shutdown(SOCKET(socket), SD_BOTH);
#else
    ::shutdown(int(socket), SHUT_RDWR);
#endif
}

bool WaitForSocketReadable(qintptr socket, int timeoutMs)
{
    if (socket < 0)
        return true;
#ifdef Q_OS_WIN
    WSAPOLLFD fd{};
    fd.fd = SOCKET(socket);
    fd.events = POLLRDNORM;
    return WSAPoll(&fd, 1, timeoutMs) != 0;
#else
    pollfd fd{};
    fd.fd = int(socket);
    fd.events = POLLIN;
    // Only 0 means the time ran out; a failed poll (-1) counts as readable too.
    return ::poll(&fd, 1, timeoutMs) != 0;
#endif
}

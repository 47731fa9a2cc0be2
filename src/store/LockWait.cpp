#include "store/LockWait.h"

#include "base/Services.h"

#include <QElapsedTimer>

#include <algorithm>
#include <random>

#include <sqlite3.h>

namespace LockWait {
namespace {

int g_timeoutMs = 30000;

// The pause between tries grows from about a millisecond to this ceiling;
// a waiting seat keeps looking often enough to get its turn.
constexpr int kCeilingMs = 32;

struct Waiting {
    QElapsedTimer since;
    bool cancelled = false;
};

thread_local Waiting t_waiting;

int pauseFor(int attempt)
{
    thread_local std::minstd_rand rng(std::random_device{}());
    const int ceiling = std::min(kCeilingMs, 1 << std::min(attempt, 10));
    std::uniform_int_distribution<int> pick(std::max(1, ceiling / 2), ceiling);
    return pick(rng);
}

int busyHandler(void*, int attempt)
{
    Waiting& w = t_waiting;
    if (attempt == 0 || !w.since.isValid())
        w.since.start();
    const qint64 waited = w.since.elapsed();
    if (waited >= g_timeoutMs)
        return 0;
    const auto& window = services().waitForOtherSeat;
    if (waited >= windowDelay() && window && !window(int(waited))) {
        w.cancelled = true;
        return 0;
    }
    sqlite3_sleep(pauseFor(attempt));
    return 1;
}

}

void install(sqlite3* handle)
{
    sqlite3_busy_handler(handle, busyHandler, nullptr);
}

void installEngineDefault(sqlite3* handle)
{
    sqlite3_busy_timeout(handle, g_timeoutMs);
}

void setTimeout(int milliseconds)
{
    g_timeoutMs = milliseconds;
}

int timeout()
{
    return g_timeoutMs;
}

bool takeCancelled()
{
    const bool c = t_waiting.cancelled;
    t_waiting.cancelled = false;
    return c;
}

}

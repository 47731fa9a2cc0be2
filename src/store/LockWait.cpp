#include "store/LockWait.h"

#include "base/Services.h"

#include <QElapsedTimer>

#include <algorithm>
#include <random>

#include <sqlite3.h>

namespace LockWait {
namespace {

int g_timeoutMs = 30000;

// The pause between tries grows from about a millisecond to this ceiling,
// and the ceiling sinks again the longer the seat has waited: a seat that
// has waited long looks most often, so it gets the lock before newcomers
// and the seats take their turns instead of the quickest winning again.
constexpr int kCeilingMs = 32;
constexpr int kSinkPerMs = 20; // the ceiling sinks by 1 ms every 20 ms waited

struct Waiting {
    QElapsedTimer since;
    bool cancelled = false;
};

thread_local Waiting t_waiting;

int pauseFor(int attempt, qint64 waitedMs)
{
    thread_local std::minstd_rand rng(std::random_device{}());
    const int seniority = std::max(2, kCeilingMs - int(std::min<qint64>(waitedMs / kSinkPerMs, kCeilingMs)));
    const int ceiling = std::min({kCeilingMs, seniority, 1 << std::min(attempt, 10)});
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
    sqlite3_sleep(pauseFor(attempt, waited));
    return 1;
}

}

bool waitUntil(const std::function<bool()>& tryOnce)
{
    for (int attempt = 0;; ++attempt) {
        if (tryOnce())
            return true;
        if (!busyHandler(nullptr, attempt))
            return false;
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

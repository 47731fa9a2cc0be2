#pragma once

#include <QString>

// An advisory lock on a small file, shared or exclusive, held as long as the
// object lives. Seats that share a data folder take it shared; the
// maintenance tool takes it exclusive, so it can tell that nobody else has
// the folder open. The lock belongs to the open file, not to the process:
// two objects in one process contend like two processes.
class FileLock
{
public:
    enum class Mode { Shared, Exclusive };
    enum class Result {
        Locked,     // the lock is ours
        Busy,       // another holder's lock stands in the way
        Unavailable // the file cannot be opened or created (read-only folder)
    };

    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Opens the file (creating it when missing) and takes the lock without
    // waiting. A lock already held by this object is released first.
    Result tryLock(const QString& path, Mode mode);
    void unlock();
    bool isLocked() const;

private:
#ifdef Q_OS_WIN
    void* m_handle = nullptr;
#else
    int m_fd = -1;
#endif
};

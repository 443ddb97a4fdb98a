#include "data/writeback.h"

#include <QFileDevice>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {
// Bytes written between two syncs: each one also commits the file
// system's journal and empties the disk's cache, so not after every batch.
constexpr qint64 kSyncStep = 4 << 20;

bool canSync()
{
#ifdef Q_OS_UNIX
    return true;
#else
    return false;
#endif
}

int duplicate(int fd)
{
#ifdef Q_OS_UNIX
    return dup(fd);
#else
    Q_UNUSED(fd);
    return -1;
#endif
}

void closeHandle(int fd)
{
#ifdef Q_OS_UNIX
    close(fd);
#else
    Q_UNUSED(fd);
#endif
}

void startWriting(int fd, qint64 from, qint64 size)
{
#ifdef Q_OS_LINUX
    sync_file_range(fd, from, size, SYNC_FILE_RANGE_WRITE);
#else
    Q_UNUSED(fd);
    Q_UNUSED(from);
    Q_UNUSED(size);
#endif
}

void syncData(int fd)
{
#if defined(Q_OS_LINUX)
    fdatasync(fd);
#elif defined(Q_OS_UNIX)
    fsync(fd);
#else
    Q_UNUSED(fd);
#endif
}
}  // namespace

TWriteBack::TWriteBack(QFileDevice& file) : m_file(file)
{
    m_fd = canSync() && file.handle() >= 0 ? duplicate(file.handle()) : -1;
    if (m_fd >= 0)
        m_thread = std::thread([this] { run(); });
}

TWriteBack::~TWriteBack()
{
    Stop();
    if (m_thread.joinable())
        m_thread.join();
    if (m_fd >= 0)
        closeHandle(m_fd);
}

void TWriteBack::Stop()
{
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_stop = true;
    }
    m_wake.notify_one();
}

void TWriteBack::Written()
{
    // Bytes still in the file's buffer are not in the system's hands yet;
    // an error stays on the file and fails its commit.
    if (m_fd < 0 || !m_file.flush())
        return;
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_written = m_file.pos();
    }
    m_wake.notify_one();
}

void TWriteBack::run()
{
    qint64 synced = 0, started = 0;
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
        m_wake.wait(hold, [&] { return m_stop || m_written > started; });
        if (m_stop)
            return;  // the commit syncs the rest
        const qint64 upTo = m_written;
        hold.unlock();
        // The newest bytes go to the disk at once; every few megabytes a
        // sync waits for them and empties the disk's cache.
        startWriting(m_fd, started, upTo - started);
        started = upTo;
        if (upTo - synced >= kSyncStep) {
            syncData(m_fd);
            synced = upTo;
        }
        hold.lock();
    }
}

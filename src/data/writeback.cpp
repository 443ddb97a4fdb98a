#include "data/writeback.h"

#include <QFileDevice>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {
// Bytes gathered before a sync: each one also writes the file system's
// journal, so not after every batch.
constexpr qint64 kSyncStep = 4 << 20;

bool canSync()
{
#ifdef Q_OS_UNIX
    return true;
#else
    return false;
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
    m_fd = canSync() ? file.handle() : -1;
    if (m_fd >= 0)
        m_thread = std::thread([this] { run(); });
}

TWriteBack::~TWriteBack()
{
    Finish();
}

void TWriteBack::Finish()
{
    if (!m_thread.joinable())
        return;
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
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
    qint64 synced = 0;
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
        m_wake.wait(hold, [&] { return m_stop || m_written - synced >= kSyncStep; });
        if (m_stop)
            return;  // the commit syncs the rest
        const qint64 upTo = m_written;
        hold.unlock();
        syncData(m_fd);
        hold.lock();
        synced = upTo;
    }
}

#pragma once
#include <QtGlobal>
#include <condition_variable>
#include <mutex>
#include <thread>

class QFileDevice;

// Writes a file's bytes through to the disk on a thread of its own while
// the writer goes on, so that the sync before the file is kept finds
// little left to do. Durability is unchanged: only that final sync
// promises it. The thread syncs through a handle of its own, so the file
// may be committed or discarded while a sync of it is still under way.
class TWriteBack {
public:
    explicit TWriteBack(QFileDevice& file);
    ~TWriteBack();
    TWriteBack(const TWriteBack&) = delete;
    TWriteBack& operator=(const TWriteBack&) = delete;
    // Hands what was written since the last call to the thread; returns at
    // once. Without a way to sync on this system it does nothing.
    void Written();
    // No more syncs after the one that may be under way.
    void Stop();

private:
    void run();
    QFileDevice& m_file;
    int m_fd = -1;
    std::mutex m_lock;
    std::condition_variable m_wake;
    qint64 m_written = 0;  // bytes handed over
    bool m_stop = false;
    std::thread m_thread;  // last: it starts once the rest is made
};

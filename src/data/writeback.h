#pragma once
#include <QtGlobal>
#include <condition_variable>
#include <mutex>
#include <thread>

class QFileDevice;

// Writes a file's bytes through to the disk on a thread of its own while
// the writer goes on, so that the sync before the file is kept finds
// little left to do. Durability is unchanged: only that final sync
// promises it. Made after the file is opened and gone before it is
// committed or discarded.
class TWriteBack {
public:
    explicit TWriteBack(QFileDevice& file);
    ~TWriteBack();
    TWriteBack(const TWriteBack&) = delete;
    TWriteBack& operator=(const TWriteBack&) = delete;
    // Hands what was written since the last call to the thread; returns at
    // once. Without a way to sync on this system it does nothing.
    void Written();
    // Ends the thread, after the sync it may be in; called before the file
    // is committed, since that closes it.
    void Finish();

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

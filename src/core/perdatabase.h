#pragma once

class TDatabase;

// Base of an object that gathers one database's writes while it lives (the
// batches of an import): the innermost live one is found by its database.
template <class T>
class TPerDatabase {
public:
    TPerDatabase(const TPerDatabase&) = delete;
    TPerDatabase& operator=(const TPerDatabase&) = delete;

    // The batch of db's writes, or none.
    static T* Of(const TDatabase& db)
    {
        return s_current && &static_cast<TPerDatabase*>(s_current)->m_db == &db ? s_current : nullptr;
    }

protected:
    explicit TPerDatabase(TDatabase& db) : m_db(db), m_outer(s_current) { s_current = static_cast<T*>(this); }
    ~TPerDatabase() { s_current = m_outer; }
    TDatabase& m_db;

private:
    T* m_outer;
    static inline T* s_current = nullptr;
};

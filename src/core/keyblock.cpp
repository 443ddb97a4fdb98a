/*
 * Hands out consecutive keys from the innermost live block. The blocks form a stack: s_current is
 * its top and m_outer links each block to the one below. Read starts a block's count, Take uses it
 * up, and Forget stops it until the next Read.
 */
#include "core/keyblock.h"

TKeyBlock* TKeyBlock::s_current = nullptr;

TKeyBlock::TKeyBlock(const QString& table, const QString& keyColumn, bool locked)
    : m_table(table), m_key(keyColumn), m_locked(locked), m_outer(s_current)
{
    s_current = this;
}

TKeyBlock::~TKeyBlock()
{
    // Blocks have to be destroyed in reverse order of their making, or s_current would name one
    // that is gone.
    s_current = m_outer;
}

bool TKeyBlock::covers(const QString& table, const QString& keyColumn) const
{
    return m_table.compare(table, Qt::CaseInsensitive) == 0 && m_key.compare(keyColumn, Qt::CaseInsensitive) == 0;
}

int TKeyBlock::Take(const QString& table, const QString& keyColumn)
{
    TKeyBlock* b = s_current;
    // Only the top block is asked, even when an outer one covers the table. After Read with 41 the
    // next calls give 42 and 43.
    if (!b || b->m_next == 0 || !b->covers(table, keyColumn))
        return 0;
    return b->m_next++;
}

void TKeyBlock::Read(const QString& table, const QString& keyColumn, int key)
{
    if (TKeyBlock* b = s_current; b && b->covers(table, keyColumn))
        b->m_next = key + 1;
}

void TKeyBlock::Forget(const QString& table, const QString& keyColumn)
{
    if (TKeyBlock* b = s_current; b && b->covers(table, keyColumn))
        b->m_next = 0;
}

bool TKeyBlock::Covers(const QString& table, const QString& keyColumn)
{
    const TKeyBlock* b = s_current;
    return b && b->covers(table, keyColumn);
}

bool TKeyBlock::Locked(const QString& table, const QString& keyColumn)
{
    const TKeyBlock* b = s_current;
    return b && b->m_locked && b->covers(table, keyColumn);
}

#pragma once
#include <QtGlobal>

// The generated table (pinyintable.cpp in the build tree): code points in
// runs, each code point an index into the entries; entry 0 means no reading.
namespace PinyinTable {
struct Entry {
    quint8 primary;   // 0..25
    quint32 letters;  // bit n: a reading starts with 'a' + n
};
struct Run {
    char32_t first;
    quint32 count;
    quint32 offset;  // into kIndex
};
extern const Entry kEntries[];
extern const Run kRuns[];
extern const int kRunCount;
extern const quint16 kIndex[];
}  // namespace PinyinTable

#pragma once
#include <QByteArray>
#include <QString>
#include <QTextStream>
#include <map>

// Reading the Unicode Han database's pronunciation file into the initial
// letters of each character; the build turns the result into the table that
// Pinyin looks characters up in.
namespace PinyinReadings {
struct Initials {
    int primary = -1;     // 0..25: the first letter of the preferred reading
    quint32 letters = 0;  // bit n: some modern reading starts with 'a' + n
};

// The letter a pinyin syllable starts with (tone marks dropped), -1 for none.
int InitialOf(const QString& syllable);

// kMandarin gives the preferred reading (one for nearly every character), so
// the readings of the modern dictionaries (kXHC1983, kTGHZ2013, kHanyuPinlu)
// are added for the polyphonic ones: 长 is read cháng as well as zhǎng. The
// historical kHanyuPinyin readings are left out; they would let initials match
// readings nobody uses today.
std::map<char32_t, Initials> Parse(QTextStream& in);

// C++ source defining the arrays of pinyintable.h for the table.
QByteArray TableSource(const std::map<char32_t, Initials>& table);
}  // namespace PinyinReadings

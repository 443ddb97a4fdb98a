#pragma once
#include <QByteArray>
#include <QString>

class IniFile;

// The symmetric scrambler of the secret values in cfg.ini. Byte i (counted
// from 1) is XORed with (code of key[(i mod 10) + 1]) mod 10, so the routine
// is its own inverse and only the low four bits of a byte change.
QByteArray ScrambleText(const QByteArray& text, const QByteArray& key);
QByteArray ScrambleText(const QByteArray& text);
QByteArray ScrambleKey();

// Scrambled values are stored as the scrambled UTF-8 bytes of the text.
QString ReadScrambled(const IniFile& ini, const QString& section, const QString& key);
bool WriteScrambled(IniFile& ini, const QString& section, const QString& key, const QString& value);

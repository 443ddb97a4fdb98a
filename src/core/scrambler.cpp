/*
 * XORs text with digits derived from a ten-byte key, so the same call both scrambles and restores;
 * the ini functions wrap it in UTF-8 conversion.
 */
#include "core/scrambler.h"

#include "buildconfig.h"
#include "core/inifile.h"

QByteArray ScrambleKey()
{
    return QByteArrayLiteral(AGENCY_SCRAMBLE_KEY);
}

QByteArray ScrambleText(const QByteArray& text, const QByteArray& key)
{
    QByteArray out = text;
    // A key of another length leaves the text unchanged.
    if (key.size() != 10)
        return out;
    // Counting from 1, the first byte takes key[1] and the tenth key[0].
    for (qsizetype i = 1; i <= out.size(); ++i) {
        const unsigned char k = static_cast<unsigned char>(key[(i % 10)]);  // key[(i mod 10) + 1], 1-based
        out[i - 1] = static_cast<char>(static_cast<unsigned char>(out[i - 1]) ^ (k % 10));
    }
    return out;
}

QByteArray ScrambleText(const QByteArray& text)
{
    return ScrambleText(text, ScrambleKey());
}

QString ReadScrambled(const IniFile& ini, const QString& section, const QString& key)
{
    return QString::fromUtf8(ScrambleText(ini.readRaw(section, key)));
}

bool WriteScrambled(IniFile& ini, const QString& section, const QString& key, const QString& value)
{
    return ini.writeRaw(section, key, ScrambleText(value.toUtf8()));
}

#pragma once
#include <QByteArray>
#include <QString>

// A strict check of an Excel 97-2003 file before FreeXL reads it. FreeXL
// trusts the lengths and counts inside the file and can read past its
// buffers on a damaged one, so only a file whose container (the OLE
// compound file), its workbook stream and every record that FreeXL reads
// are whole and consistent is handed over.
namespace BiffCheck {
enum class Verdict { Sound, NotXls, Damaged, Encrypted, OldFormat, TooLarge };

struct Result {
    Verdict verdict = Verdict::Sound;
    QString detail;  // what was found, for the message
};

Result Check(const QByteArray& file);

// The largest used range accepted, in cells (FreeXL keeps a slot for each).
inline constexpr qint64 MaxCells = qint64(4) << 20;
}  // namespace BiffCheck

#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>

// Small helpers shared by every layer.
QString RepeatChar(QChar ch, int count);
QString TempPath();
// Moves a finished file over its target in one step (an existing target is
// replaced), so a reader sees either the old file or the new one.
bool ReplaceFile(const QString& from, const QString& to, QString* error);

inline const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
inline const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
QString FormatDate(const QDate& d);
QString FormatDateTime(const QDateTime& dt);

// Lenient reading: a Null (or an unconvertible value) reads as empty text, 0 or false.
QString VarToStr(const QVariant& v);
int VarToInt(const QVariant& v);
double VarToFloat(const QVariant& v);
bool VarToBool(const QVariant& v);
bool VarIsNull(const QVariant& v);
// Text forms "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss[.zzz]" and "yyyy-MM-dd".
QDateTime VarToDateTime(const QVariant& v);
QDateTime ParseDateTimeText(QStringView s, bool* ok = nullptr);

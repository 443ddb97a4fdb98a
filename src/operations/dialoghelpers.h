#pragma once
#include <QDate>
#include <QString>

// Small dialog helpers of the house, client, placard and reminder commands.
// ShowInfo and ConfirmDelete live in the message facade (core/messages.h).

// The text of a picker, or the default when it is empty or reads "不限".
QString PickValue(const QString& text, const QString& defaultValue);

// The text without its "," separators as a number. Text that is no number
// shows "( %s ) 不是有效的数字." and ends the command silently.
double ParseNumber(const QString& text);

// The date when the criterion is switched on; an invalid date means none.
QDate DateOrNone(bool checked, const QDate& date);

// A Yes / No question framed by a leading carriage return; true on Yes.
bool ConfirmQuestion(const QString& text);

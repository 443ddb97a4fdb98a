#pragma once
#include <QString>
#include <exception>

// Ends a command without any message (validation already told the user).
class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "silent abort"; }
};

// Base of the program's own errors; the text is shown to the user as it stands.
class AgencyError : public std::exception {
public:
    explicit AgencyError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Input the user can correct (a damaged picture file, a number that is not
// one): shown as an information box with its text only, never as a fault.
class InputError : public AgencyError {
public:
    using AgencyError::AgencyError;
};

// The common classes of a failed statement, each with a sentence for the user.
enum class DbFault { None, Locked, ReadOnly, DiskFull, UniqueKey, LostConnection, MissingTable };

// What happened and what to do, in one sentence; empty for DbFault::None.
QString DbFaultText(DbFault fault);

// A statement failed: the driver's message, "\r\n" and the statement text.
// A fault of a known class puts its sentence first, the driver's text below.
class DbError : public AgencyError {
public:
    DbError(const QString& driverMessage, const QString& statement, DbFault fault = DbFault::None)
        : AgencyError(withSentence(fault, driverMessage + QStringLiteral("\r\n") + statement)),
          m_driver(driverMessage),
          m_fault(fault)
    {
    }
    const QString& driverMessage() const { return m_driver; }
    DbFault fault() const { return m_fault; }

private:
    static QString withSentence(DbFault fault, const QString& text)
    {
        return fault == DbFault::None ? text : DbFaultText(fault) + QStringLiteral("\r\n\r\n") + text;
    }
    QString m_driver;
    DbFault m_fault;
};

// The exception's own class name as the error report records it
// ("DbError", "std::bad_alloc").
QString ErrorClassName(const std::exception& error);

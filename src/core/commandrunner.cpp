#include "core/commandrunner.h"

#include "core/errors.h"
#include "core/messages.h"

namespace {
ICommandErrors* g_handler = nullptr;

void report(const QString& message, const QString& errorClass)
{
    if (g_handler)
        g_handler->HandleError(message, errorClass);
    else
        ShowError(message);
}
}  // namespace

void CommandRunner::setErrorHandler(ICommandErrors* handler)
{
    g_handler = handler;
}

bool CommandRunner::run(const std::function<void()>& command)
{
    try {
        command();
        return true;
    } catch (const SilentAbort&) {
    } catch (const InputError& e) {
        ShowInfo(e.message());
    } catch (const DbError& e) {
        // A database that is locked, read-only, full or gone is no fault of
        // the program: its sentence says what to do, with no error report.
        if (e.fault() != DbFault::None)
            ShowInfo(e.message());
        else
            report(e.message(), ErrorClassName(e));
    } catch (const AgencyError& e) {
        report(e.message(), ErrorClassName(e));
    } catch (const std::exception& e) {
        report(QString::fromLocal8Bit(e.what()), ErrorClassName(e));
    } catch (...) {
        report(QStringLiteral("未知错误"), QStringLiteral("(未知)"));
    }
    return false;
}

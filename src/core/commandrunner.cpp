#include "core/commandrunner.h"

#include "core/errors.h"
#include "core/messages.h"

namespace {
CommandRunner::ErrorHandler& handler()
{
    static CommandRunner::ErrorHandler h;
    return h;
}
void report(const QString& message, const QString& errorClass)
{
    if (handler())
        handler()(message, errorClass);
    else
        ShowError(message);
}
}  // namespace

void CommandRunner::setErrorHandler(ErrorHandler h)
{
    handler() = std::move(h);
}

bool CommandRunner::run(const std::function<void()>& command)
{
    try {
        command();
        return true;
    } catch (const SilentAbort&) {
    } catch (const InputError& e) {
        ShowInfo(e.message());
    } catch (const AgencyError& e) {
        report(e.message(), ErrorClassName(e));
    } catch (const std::exception& e) {
        report(QString::fromLocal8Bit(e.what()), ErrorClassName(e));
    } catch (...) {
        report(QStringLiteral("未知错误"), QStringLiteral("(未知)"));
    }
    return false;
}

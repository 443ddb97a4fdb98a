#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <type_traits>
#include <utility>

// Runs one user command. SilentAbort ends it quietly; an InputError is shown
// as an information box with its text; every other error is handed to the
// error handler (the main window shows it and offers the error report).
// Nothing escapes into Qt's event loop.
// Who hears of the errors of commands: the main window while it lives.
class ICommandErrors {
public:
    virtual ~ICommandErrors() = default;
    // errorClass is the exception's own type ("DbError", "std::bad_alloc").
    virtual void HandleError(const QString& message, const QString& errorClass) = 0;
};

class CommandRunner {
public:
    // Without one an error shows as an error box.
    static void setErrorHandler(ICommandErrors* handler);
    // Returns true when the command ran to its end.
    static bool run(const std::function<void()>& command);
};

// Connects a signal to a handler that runs as one command: a button, a timer,
// a grid signal. The handler is a member function of receiver or any callable;
// it gets as many of the signal's arguments as it takes.
template <typename Sender, typename Signal, typename Receiver, typename Handler>
QMetaObject::Connection ConnectCommand(Sender* sender, Signal signal, Receiver* receiver, Handler handler)
{
    auto call = [ receiver, handler ](auto&&... args) requires(
        std::is_member_function_pointer_v<Handler> ? std::is_invocable_v<const Handler&, Receiver*, decltype(args)...>
                                                   : std::is_invocable_v<const Handler&, decltype(args)...>)
    {
        CommandRunner::run([&] {
            if constexpr (std::is_member_function_pointer_v<Handler>)
                std::invoke(handler, receiver, std::forward<decltype(args)>(args)...);
            else
                std::invoke(handler, std::forward<decltype(args)>(args)...);
        });
    };
    return QObject::connect(sender, signal, receiver, std::move(call));
}

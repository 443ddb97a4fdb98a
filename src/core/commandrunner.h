#pragma once
#include <QString>
#include <functional>

// Runs one user command. SilentAbort ends it quietly; every other error is
// handed to the error handler (the main window shows it). Nothing escapes
// into Qt's event loop.
class CommandRunner {
public:
    using ErrorHandler = std::function<void(const QString& message)>;
    static void setErrorHandler(ErrorHandler handler);
    // Returns true when the command ran to its end.
    static bool run(const std::function<void()>& command);
};

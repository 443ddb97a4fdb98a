/*
 * Creates the QApplication and turns a fatal failure of the graphical start into one readable line
 * on stderr. While the constructor runs, a message handler holds back what Qt reports. If a fatal
 * message arrives, FailureLine builds the line from the held platform messages and the program
 * ends; otherwise the messages are replayed through the earlier handler. Window settings and the
 * presenter, form and help hooks follow once the application object exists.
 */
#include "core/ui/guistart.h"

#include <QApplication>
#include <QIcon>
#include <QList>
#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>

#include "core/ui/helpviewer.h"
#include "core/ui/presenters.h"
#include "core/ui/pubfrm.h"

namespace {
// Owns copies of the category and text, because the message context is valid only during the
// handler call.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

// Only touched on the main thread while the application object is built.
QString g_program;
QList<HeldMessage> g_held;

// Qt takes a plain function pointer as handler, which can carry no state; the program name and the
// held messages therefore live in file variables.
void holdStartMessages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        QStringList platform;
        for (const HeldMessage& m : g_held)
            if (m.category.startsWith("qt.qpa"))
                platform << m.text;
        const QString line = GuiStart::FailureLine(g_program, platform, text) + QLatin1Char('\n');
        std::fputs(line.toLocal8Bit().constData(), stderr);
        // _Exit runs no destructors or exit handlers and need not flush streams, so the line is
        // flushed first. Leaving here also keeps Qt from aborting after the fatal message.
        std::fflush(stderr);
        std::_Exit(1);
    }
    g_held.append({type, QByteArray(context.category ? context.category : ""), text});
}

QString quoted(const QString& s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}
}  // namespace

// Builds the line from its arguments and QT_QPA_PLATFORM alone, without needing an application
// object. A missing plugin "abc" gives the reason 没有 Qt 平台插件 "abc"; several reasons are joined by
// "; ".
QString GuiStart::FailureLine(const QString& program, const QStringList& platformMessages, const QString& fatal)
{
    static const QRegularExpression missingPlugin(QStringLiteral("Could not find the Qt platform plugin \"([^\"]*)\""));
    static const QRegularExpression noDisplay(QStringLiteral("could not connect to display ?(.*)$"));
    // The lazy group and the optional dot leave the full stop of Qt's sentence out of the captured
    // list.
    static const QRegularExpression available(QStringLiteral("Available platform plugins are: ([^\\n]*?)\\.?\\s*$"));

    QStringList reasons;
    bool pluginMissing = false;
    for (const QString& m : platformMessages) {
        if (const auto match = missingPlugin.match(m); match.hasMatch()) {
            pluginMissing = true;
            reasons << QStringLiteral("没有 Qt 平台插件 %1").arg(quoted(match.captured(1)));
        } else if (const auto match = noDisplay.match(m); match.hasMatch()) {
            const QString display = match.captured(1).trimmed();
            reasons << (display.isEmpty()
                            ? QStringLiteral("没有图形显示 (环境变量 DISPLAY 和 WAYLAND_DISPLAY 都未设置)")
                            : QStringLiteral("连接不上图形显示 %1 (环境变量 DISPLAY)").arg(quoted(display)));
        }
    }
    // No known pattern matched, so the first line of the fatal text serves as the reason. The flag
    // is set as well, because a plugin problem cannot be ruled out and the list of plugins may
    // help.
    if (reasons.isEmpty()) {
        pluginMissing = true;
        const QString first = fatal.section(QLatin1Char('\n'), 0, 0).trimmed();
        reasons << (first.isEmpty() ? QStringLiteral("Qt 没能建立图形界面") : first);
    }
    QString line = QStringLiteral("%1: 无法启动图形界面: %2").arg(program, reasons.join(QStringLiteral("; ")));
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        line += QStringLiteral("; QT_QPA_PLATFORM=%1").arg(platform);
    // Which plugins there are helps only when the wrong one was asked for.
    if (const auto match = available.match(fatal); pluginMissing && match.hasMatch())
        line += QStringLiteral("; 可用的平台插件: %1").arg(match.captured(1).trimmed());
    return line + QLatin1Char('.');
}

// QApplication keeps the reference to argc and uses argv later, so both must outlive the returned
// object.
std::unique_ptr<QApplication> GuiStart::CreateApplication(int& argc, char** argv, const TProgramInfo& program)
{
    g_program = program.name;
    g_held.clear();
    const QtMessageHandler previous = qInstallMessageHandler(holdStartMessages);
    auto app = std::make_unique<QApplication>(argc, argv);
    // Must come before the replay: with the holding handler still installed, each replayed message
    // would be appended to the list being walked.
    qInstallMessageHandler(previous);
    // The start went well: what Qt said on the way is passed on unchanged.
    for (const HeldMessage& m : std::as_const(g_held)) {
        // A category that was null is held as an empty array and turned back into null here.
        const QMessageLogContext context(nullptr, 0, nullptr, m.category.isEmpty() ? nullptr : m.category.constData());
        qt_message_output(m.type, context, m.text);
    }
    g_held.clear();

    if (!program.desktopId.isEmpty())
        QGuiApplication::setDesktopFileName(program.desktopId);
    if (!program.icon.isEmpty())
        QApplication::setWindowIcon(QIcon(program.icon));
    Presenters::Install();
    TPubFrm::Install(app.get());
    HelpViewer::InstallF1(app.get());
    return app;
}

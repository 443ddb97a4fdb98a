#include "maintenance/dbupgrader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

#include "core/database.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/paths.h"
#include "data/initialscolumns.h"
#include "maintenance/upgradescript.h"

namespace {
QString errorText(const AgencyError& e)
{
    if (const auto* db = dynamic_cast<const DbError*>(&e))
        return db->driverMessage();
    return e.message();
}
}  // namespace

const QList<TDBUpgrader::Choice>& TDBUpgrader::Choices()
{
    static const QList<Choice> choices{
        {QStringLiteral("从 2.0 升级到 2.5"), QStringLiteral("20to25"), QStringLiteral("qxmlsd2.db")},
        {QStringLiteral("从 2.1 升级到 2.5"), QStringLiteral("21to25"), QStringLiteral("qxmlsd21.db")},
        {QStringLiteral("从 2.2 升级到 2.5"), QStringLiteral("22to25"), QStringLiteral("qxmlsd22.db")},
        {QStringLiteral("从 2.3 升级到 2.5"), QStringLiteral("23to25"), QStringLiteral("qxmlsd23.db")},
        {QStringLiteral("从 2.4 升级到 2.5"), QStringLiteral("24to25"), QStringLiteral("qxmle24.db")},
    };
    return choices;
}

TDBUpgrader::TDBUpgrader(TDatabase& db)
    : scriptFolders(DefaultScriptFolders(db)), oldFolder(Paths::ProgramFolder()), m_db(db)
{
}

QStringList TDBUpgrader::DefaultScriptFolders(TDatabase& db)
{
    QStringList folders{Paths::ProgramFolder()};
    // The delivered scripts read older files of the embedded engine only.
    if (db.engine() != Engine::SQLite)
        return folders;
    if (QCoreApplication::instance())
        folders << QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/agency"));
#ifdef AGENCY_SOURCE_UPGRADE_DIR
    folders << QStringLiteral(AGENCY_SOURCE_UPGRADE_DIR);
#endif
    return folders;
}

QString TDBUpgrader::LocateScript(const QString& scriptName) const
{
    for (const QString& folder : scriptFolders) {
        const QString file = QDir(folder).filePath(scriptName + QStringLiteral(".sql"));
        if (QFileInfo(file).isFile())
            return file;
    }
    return {};
}

QString TDBUpgrader::FailureText(const QString& error, const QString& statement)
{
    return QStringLiteral("\r\n对不起! 数据库升级失败.详细如下:\r\n") + error + QStringLiteral("\r\n") +
           QStringLiteral("附当时语句是:") + statement;
}

TDBUpgrader::Result TDBUpgrader::Run(int choice, const Progress& progress)
{
    if (choice < 0 || choice >= Choices().size())
        return Result::Failed;
    const Choice& c = Choices().at(choice);
    // Only the embedded engine reads an older file; a server script names none.
    const QString oldFile = m_db.engine() == Engine::SQLite ? QDir(oldFolder).filePath(c.oldFile) : QString();
    return RunScript(LocateScript(c.script), oldFile, progress);
}

TDBUpgrader::Result TDBUpgrader::RunScript(const QString& scriptFile, const QString& oldFile, const Progress& progress)
{
    if (scriptFile.isEmpty() || !QFileInfo(scriptFile).isFile()) {
        ShowMessage(kNoScript);
        return Result::Failed;
    }
    if (!oldFile.isEmpty() && !QFileInfo(oldFile).isFile()) {
        ShowMessage(kNoOldFile + QDir::toNativeSeparators(oldFile));
        return Result::Failed;
    }
    QFile file(scriptFile);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMessage(kNoScript + QStringLiteral("\r\n") + file.errorString());
        return Result::Failed;
    }
    const QList<TUpgradeScript::Line> lines = TUpgradeScript::Parse(file.readAll(), oldFolder);
    file.close();
    if (lines.isEmpty()) {
        ShowMessage(kEmptyScript);
        return Result::Failed;
    }
    const int count = int(lines.size());
    if (progress)
        progress(0, count);

    // SQLite attaches and detaches only outside a transaction: the older
    // file is attached before it begins and detached after it ends, however
    // it ends.
    const bool aroundTransaction = m_db.engine() == Engine::SQLite;
    auto outside = [&](const TUpgradeScript::Line& l, bool (*test)(const QString&)) {
        return aroundTransaction && l.kind == TUpgradeScript::Kind::Statement && test(l.text);
    };
    struct Detacher {
        QStringList statements;
        TDatabase& db;
        void run()
        {
            for (const QString& st : std::as_const(statements)) {
                try {
                    db.ExecuteDirect(st);
                } catch (const AgencyError&) {
                    // Not attached (an attach failed): nothing to undo.
                }
            }
            statements.clear();
        }
        ~Detacher() { run(); }
    } detacher{{}, m_db};
    for (const TUpgradeScript::Line& l : lines)
        if (outside(l, &TUpgradeScript::IsDetachment))
            detacher.statements << l.text;

    std::optional<TTransaction> tx;
    // A failure rolls back, detaches and names the statement.
    auto fail = [&](const QString& error, const QString& statement) {
        tx.reset();
        detacher.run();
        ShowMessage(FailureText(error, statement));
        return Result::Failed;
    };
    auto execute = [&](const QString& statement) -> std::optional<Result> {
        try {
            m_db.ExecuteDirect(statement);
            return std::nullopt;
        } catch (const AgencyError& e) {
            return fail(errorText(e), statement);
        }
    };
    for (const TUpgradeScript::Line& l : lines)
        if (outside(l, &TUpgradeScript::IsAttachment))
            if (const auto failed = execute(l.text))
                return *failed;
    try {
        tx.emplace(m_db);
    } catch (const AgencyError& e) {
        return fail(errorText(e), QStringLiteral("begin transaction"));
    }
    for (int i = 0; i < count; ++i) {
        if (progress)
            progress(i + 1, count);
        const TUpgradeScript::Line& l = lines.at(i);
        if (l.kind == TUpgradeScript::Kind::Question) {
            if (!Messages::show(MsgKind::ConfirmAction, QStringLiteral("\r\n") + l.text)) {
                tx.reset();
                detacher.run();
                return Result::Cancelled;
            }
            continue;
        }
        if (l.kind != TUpgradeScript::Kind::Statement || outside(l, &TUpgradeScript::IsAttachment) ||
            outside(l, &TUpgradeScript::IsDetachment))
            continue;
        if (const auto failed = execute(l.text))
            return *failed;
    }
    try {
        // The copied rows come without initials; the same transaction fills them.
        InitialsColumns::FillMissing(m_db);
    } catch (const AgencyError& e) {
        return fail(errorText(e), QStringLiteral("initials"));
    }
    try {
        tx->commit();
    } catch (const AgencyError& e) {
        return fail(errorText(e), QStringLiteral("commit"));
    }
    tx.reset();
    detacher.run();
    ShowMessage(kSucceeded);
    return Result::Succeeded;
}

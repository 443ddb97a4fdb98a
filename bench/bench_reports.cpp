// The report benchmark: the delivered house list template laid out over a
// large house list and exported to PDF, each against drawing the same
// strings with QPainter::drawText, in one run.
//   bench_reports [--db FILE] [--houses N] [--rounds N] [--small] [--no-pdf]
// Without --db a SQLite database of N houses is made first by agency_gendb
// (beside this program). Links the report engine and Qt Gui and Sql only.
#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>

#include "bench/reportbench.h"
#include "core/localzone.h"
#include "reports/engine/reportdata.h"

namespace {
QTextStream& err()
{
    static QTextStream s(stderr);
    return s;
}

// The house list as the program opens it: every column of the houses not
// in the recycle box, dates as date-times.
bool loadHouses(const QString& file, TReportTable* table, QString* error)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
    db.setDatabaseName(file);
    if (!db.open()) {
        *error = db.lastError().text();
        return false;
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("select * from house where abs(IsRecycle)=0 order by Id"))) {
        *error = q.lastError().text();
        return false;
    }
    const QSqlRecord rec = q.record();
    QStringList fields;
    for (int i = 0; i < rec.count(); ++i)
        fields << rec.fieldName(i);
    table->SetFields(fields);
    const int billTime = int(fields.indexOf(QStringLiteral("BillTime")));
    while (q.next()) {
        std::vector<QVariant> row(size_t(rec.count()));
        for (int i = 0; i < rec.count(); ++i)
            row[size_t(i)] = q.value(i);
        if (billTime >= 0)
            row[size_t(billTime)] = QDateTime::fromString(row[size_t(billTime)].toString(),
                                                          QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        table->AddRow(std::move(row));
    }
    return true;
}
}  // namespace

int main(int argc, char** argv)
{
    LocalZone::Pin();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("bench_reports"));
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Measures the report engine on a large house list."));
    p.addHelpOption();
    const QCommandLineOption dbFile(QStringLiteral("db"), QStringLiteral("an agency SQLite database"),
                                    QStringLiteral("file"));
    const QCommandLineOption houses(QStringLiteral("houses"), QStringLiteral("houses to generate"), QStringLiteral("n"),
                                    QStringLiteral("100000"));
    const QCommandLineOption rounds(QStringLiteral("rounds"), QStringLiteral("timed runs per figure"),
                                    QStringLiteral("n"), QStringLiteral("3"));
    const QCommandLineOption small(QStringLiteral("small"), QStringLiteral("2000 houses, one round"));
    const QCommandLineOption noPdf(QStringLiteral("no-pdf"), QStringLiteral("skip the PDF export"));
    p.addOptions({dbFile, houses, rounds, small, noPdf});
    p.process(app);

    bool ok = false;
    const int n = p.isSet(small) && !p.isSet(houses) ? 2000 : p.value(houses).toInt(&ok);
    ReportBench::Config config;
    config.rounds = p.isSet(small) && !p.isSet(rounds) ? 1 : p.value(rounds).toInt();
    config.pdf = !p.isSet(noPdf);
    config.log = [](const QString& s) { err() << s << Qt::endl; };
    if (n <= 0 || config.rounds <= 0) {
        err() << "bench_reports: sizes must be whole numbers above 0\n";
        return 2;
    }

    QTemporaryDir tmp;
    QString file = p.value(dbFile);
    if (file.isEmpty()) {
        file = tmp.filePath(QStringLiteral("bench.db"));
        const QString gendb = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("agency_gendb"));
        err() << "generating " << n << " houses..." << Qt::endl;
        // Its progress goes with ours to stderr; stdout holds the table alone.
        QProcess gen;
        gen.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        gen.start(gendb, {"--engine", "sqlite", "--file", file, "--houses", QString::number(n), "--clients", "1",
                          "--visits", "0", "--deals", "0", "--changes", "0"});
        gen.waitForFinished(-1);
        err() << QString::fromUtf8(gen.readAllStandardOutput());
        if (gen.exitStatus() != QProcess::NormalExit || gen.exitCode() != 0) {
            err() << "bench_reports: " << gendb << " failed: " << gen.errorString() << Qt::endl;
            return 1;
        }
    }
    TReportTable table;
    QString error;
    if (!loadHouses(file, &table, &error)) {
        err() << "bench_reports: " << error << Qt::endl;
        return 1;
    }
    QFile tpl(QStringLiteral(AGENCY_SOURCE_DIR "/resources/reports/houselist.arpt"));
    if (!tpl.open(QIODevice::ReadOnly)) {
        err() << "bench_reports: " << tpl.fileName() << ": " << tpl.errorString() << Qt::endl;
        return 1;
    }
    const ReportBench::Result r = ReportBench::Run(table, tpl.readAll(), config);
    if (!r.error.isEmpty()) {
        err() << "bench_reports: " << r.error << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << ReportBench::FormatTable(r, table.RowCount());
    return 0;
}

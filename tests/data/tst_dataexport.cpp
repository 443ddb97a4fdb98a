// The file formats of the data export: text, CSV and HTML lines.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "core/dataset.h"
#include "core/errors.h"
#include "data/dataexport.h"

namespace {
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

class TestDataExport : public QObject {
    Q_OBJECT
    TDataSet m_ds;
    QList<TField*> m_fields;

private Q_SLOTS:
    void initTestCase()
    {
        m_fields << m_ds.AddField(TFieldKind::WideString, "Code", 20, true, "编号")
                 << m_ds.AddField(TFieldKind::WideString, "Note", 50, true, "备注")
                 << m_ds.AddField(TFieldKind::Float, "Fund", -1, true, "售价(万元)");
        m_ds.Open();
        const QList<QStringList> rows = {{"FY00001", "南北通透", "85.5"},
                                         {"FY00002", "带\"车位\",近地铁\t满五", "120"},
                                         // memos hold CR LF; a lone LF or CR breaks a line just as well
                                         {"FY00003", "满五\r\n唯一\n近地铁\r", "0.5"}};
        for (const QStringList& r : rows) {
            m_ds.Append();
            for (int i = 0; i < 3; ++i)
                m_fields[i]->SetValue(r[i]);
            m_ds.Post();
        }
        m_ds.First();
    }

    void csvLinesEndWithTheSeparatorAndQuoteWhatWouldShiftColumns()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("x.csv");
        QCOMPARE(TDataExport::Write(path, TDataExport::Csv, &m_ds, m_fields, {"编号", "备注", "售价(万元)"}), 3);
        QCOMPARE(
            readAll(path),
            QStringLiteral(
                "编号,备注,售价(万元),\r\nFY00001,南北通透,85.5,\r\nFY00002,\"带\"\"车位\"\",近地铁\t满五\",120,\r\n"
                "FY00003,\"满五\r\n唯一\n近地铁\r\",0.5,\r\n")
                .toUtf8());
        QCOMPARE(m_ds.RecNo(), 0);  // the current row stays
    }

    // Whatever would end a CSV line or a field inside a value is quoted.
    void csvValue_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "南北通透"
                               << "南北通透";
        QTest::newRow("comma") << "a,b"
                               << "\"a,b\"";
        QTest::newRow("quote") << "带\"车位\""
                               << "\"带\"\"车位\"\"\"";
        QTest::newRow("CR LF of a memo") << "满五\r\n唯一"
                                         << "\"满五\r\n唯一\"";
        QTest::newRow("LF alone") << "满五\n唯一"
                                  << "\"满五\n唯一\"";
        QTest::newRow("CR alone") << "满五\r唯一"
                                  << "\"满五\r唯一\"";
        QTest::newRow("tab stays bare") << "a\tb"
                                        << "a\tb";
    }
    void csvValue()
    {
        QFETCH(QString, value);
        QFETCH(QString, written);
        QCOMPARE(TDataExport::CsvValue(value), written);
    }

    void textAndHtml()
    {
        QTemporaryDir dir;
        TDataExport::Write(dir.filePath("x.txt"), TDataExport::Text, &m_ds, m_fields.mid(0, 2), {"编号", "备注"});
        // Spreadsheet programs need the byte-order mark to read UTF-8.
        QCOMPARE(readAll(dir.filePath("x.txt")),
                 QByteArray("\xEF\xBB\xBF") +
                     QStringLiteral("编号\t备注\t\r\nFY00001\t南北通透\t\r\nFY00002\t带\"车位\",近地铁 满五\t\r\n"
                                    "FY00003\t满五  唯一 近地铁 \t\r\n")
                         .toUtf8());
        TDataExport::Write(dir.filePath("x.xls"), TDataExport::Excel, &m_ds, m_fields.mid(0, 2), {"编号", "备注"});
        QCOMPARE(readAll(dir.filePath("x.xls")), readAll(dir.filePath("x.txt")));
        TDataExport::Write(dir.filePath("x.html"), TDataExport::Html, &m_ds, m_fields.mid(0, 1), {"编号<"});
        QCOMPARE(QString::fromUtf8(readAll(dir.filePath("x.html"))),
                 QStringLiteral(
                     "<html>\r\n<head>\r\n<meta "
                     "charset=\"utf-8\">\r\n<title></title>\r\n</head>\r\n<body>\r\n<table>\r\n<tr>\r\n"
                     "<td nowrap>编号&lt;&nbsp;</td>\r\n</tr>\r\n<tr>\r\n<td nowrap>FY00001&nbsp;</td>\r\n</tr>\r\n"
                     "<tr>\r\n<td nowrap>FY00002&nbsp;</td>\r\n</tr>\r\n<tr>\r\n<td "
                     "nowrap>FY00003&nbsp;</td>\r\n</tr>\r\n</table>\r\n</body>\r\n</html>\r\n"));
    }

    // Progress comes in slices and once before the file is kept; a cancel
    // at any call leaves the file the user had, and no other.
    void progressAndCancel_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("cancelAt");  // the call that answers false; 0: none
        for (const auto& [name, format] :
             {std::pair{"csv", int(TDataExport::Csv)}, std::pair{"html", int(TDataExport::Html)},
              std::pair{"text", int(TDataExport::Text)}}) {
            QTest::newRow(qPrintable(QString("%1, run to the end").arg(name))) << format << 0;
            QTest::newRow(qPrintable(QString("%1, cancelled at the start").arg(name))) << format << 1;
            QTest::newRow(qPrintable(QString("%1, cancelled at the last call").arg(name))) << format << 2;
        }
    }
    void progressAndCancel()
    {
        QFETCH(int, format);
        QFETCH(int, cancelAt);
        QTemporaryDir dir;
        const QString path = dir.filePath("x.out");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        QList<QPair<int, int>> calls;
        const auto progress = [&](int done, int total) {
            calls << qMakePair(done, total);
            return calls.size() != cancelAt;
        };
        const auto fmt = static_cast<TDataExport::Format>(format);
        if (cancelAt == 0) {
            QCOMPARE(TDataExport::Write(path, fmt, &m_ds, m_fields, {"a", "b", "c"}, progress), m_ds.RecordCount());
            QCOMPARE(calls,
                     (QList<QPair<int, int>>{{0, m_ds.RecordCount()}, {m_ds.RecordCount(), m_ds.RecordCount()}}));
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(f.readAll().contains("FY00002"));
        } else {
            QVERIFY_THROWS_EXCEPTION(SilentAbort,
                                     TDataExport::Write(path, fmt, &m_ds, m_fields, {"a", "b", "c"}, progress));
            QCOMPARE(calls.size(), cancelAt);
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("old"));
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"x.out"});
    }

    void unwritablePathIsAnError()
    {
        QVERIFY_THROWS_EXCEPTION(AgencyError, TDataExport::Write("/nonexistent/dir/x.csv", TDataExport::Csv, &m_ds,
                                                                 m_fields, {"a", "b", "c"}));
        // The message gives the file error's reason.
        try {
            TDataExport::Write("/nonexistent/dir/x.csv", TDataExport::Csv, &m_ds, m_fields, {"a", "b", "c"});
        } catch (const AgencyError& e) {
            const QString prefix = QStringLiteral("无法写入文件 /nonexistent/dir/x.csv: ");
            QVERIFY2(e.message().startsWith(prefix) && e.message().size() > prefix.size(), qPrintable(e.message()));
        }
    }

    // A write that fails half-way leaves the file the user had, and no other.
    void failedWriteKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("x.csv");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        TDataSet ds;
        TField* code = ds.AddField(TFieldKind::WideString, "Code", 20, true, "编号");
        TField* bad = ds.AddCalcField(TFieldKind::WideString, "Bad", 20, true, "坏", [](int phys) -> QVariant {
            if (phys == 1)
                throw AgencyError("读取失败");
            return QString("ok");
        });
        ds.Open();
        for (int i = 0; i < 2; ++i) {
            ds.Append();
            code->SetValue(QString::number(i));
            ds.Post();
        }
        QVERIFY_THROWS_EXCEPTION(AgencyError,
                                 TDataExport::Write(path, TDataExport::Csv, &ds, {code, bad}, {"编号", "坏"}));
        QCOMPARE(readAll(path), QByteArray("old"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"x.csv"});
    }
};

QTEST_GUILESS_MAIN(TestDataExport)
#include "tst_dataexport.moc"

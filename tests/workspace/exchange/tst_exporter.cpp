// The export dialog on both engines: the two lists and their buttons, the
// pages, the format's filter and extension, the checks of OK in their
// order, the overwrite question, the written file, the stored column choice
// of a list, the question after writing and the current row.
#include <QApplication>
#include <QDesktopServices>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "core/dataset.h"
#include "core/keyvalue.h"
#include "core/messages.h"
#include "core/modalhook.h"
#include "core/ui/modaldialog.h"
#include "data/houseset.h"
#include "data/workbookreader.h"
#include "testdb.h"
#include "workspace/exchange/dataexporterfrm.h"

namespace {
// Gives the labels in row order, so a comparison with the result checks the order of the list as
// well as its content. The list must exist, because the pointer is used without a test.
QStringList entries(QDialog* d, const char* list)
{
    QStringList out;
    auto* l = d->findChild<QListWidget*>(list);
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

QPushButton* button(QDialog* d, const char* name)
{
    return d->findChild<QPushButton*>(name);
}

// A failed check leaves this helper and not the test function that called it, as with the QVERIFY
// macros in any function. The test is marked as failed, yet its next statements still run.
void click(QDialog* d, const char* name)
{
    QVERIFY2(ModalHook::clickButton(d, name), name);
}

// Moves the labels to the selected list, as a double click does.
void pick(QDialog* d, const QStringList& labels)
{
    auto* l = d->findChild<QListWidget*>("ListBox1");
    for (const QString& label : labels) {
        // Each label is looked up anew because the move before it has changed the list. A label
        // that is not found ends the loop, so the labels after it are not moved.
        const QList<QListWidgetItem*> found = l->findItems(label, Qt::MatchExactly);
        QVERIFY2(!found.isEmpty(), qPrintable(label));
        l->setCurrentItem(found.first());
        // Setting the current item emits no double click, so the signal is emitted by hand. The
        // dialog's connected slot runs inside this emit.
        emit l->itemDoubleClicked(found.first());
    }
}

// The radio button comes first because its click rewrites the extension of the name in the edit.
// The path set afterwards then stands as the test gave it.
void chooseOutput(QDialog* d, const char* radio, const QString& file)
{
    d->findChild<QRadioButton*>(radio)->click();
    d->findChild<QLineEdit*>("edtFileName1")->setText(file);
}

// A file that cannot be opened reads as empty, so a comparison with expected content fails for a
// missing file too and needs no check of its own.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Receives what the desktop would open.
class Opener : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    // Must remain a slot that takes one QUrl: QDesktopServices calls it by the name given in
    // initTestCase, so a renamed method would compile and receive nothing.
    void open(const QUrl& url) { urls << url; }
};
}  // namespace

class TestExporter : public QObject {
    Q_OBJECT
    TDataSet m_ds;
    // Replaced before each test function and data row. A file written by one test therefore cannot
    // raise the overwrite question in the next, and the old folder is deleted with its object.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Has to live as long as it is registered for the file scheme, from initTestCase to
    // cleanupTestCase.
    Opener m_opener;

private Q_SLOTS:
    void initTestCase()
    {
        Messages::setScripted(true);
        ModalHook::setStrict(true);
        // Stands before the early return below because cleanupTestCase removes the handler at the
        // end of a run, so the second engine's run has to register it again.
        QDesktopServices::setUrlHandler("file", &m_opener, "open");
        if (m_ds.FieldCount() > 0)
            return;  // made for the first engine
        TField* code = m_ds.AddField(TFieldKind::WideString, "Code", 20, true, "编号");
        TField* note = m_ds.AddField(TFieldKind::WideString, "Note", 50, true, "备注");
        TField* fund = m_ds.AddField(TFieldKind::Float, "Fund", -1, true, "售价(万元)");
        // Passes false where the other fields pass true. The dialog offers the field all the same,
        // which everyFieldIsAvailableInFieldOrder expects.
        m_ds.AddField(TFieldKind::Integer, "Id", -1, false, "Id");
        // The text is computed from the Fund field at the row asked for and not at the current
        // record, so 85.5 in the first row gives "85.5万" whichever record is current.
        m_ds.AddCalcField(TFieldKind::WideString, "FundText", 20, true, "[售价]",
                          [fund](int phys) { return fund->DisplayTextAtPhys(phys) + QStringLiteral("万"); });
        m_ds.Open();
        const QList<QStringList> rows{{"FY00001", "南北通透", "85.5"}, {"FY00002", "近地铁", "120"}};
        for (const QStringList& r : rows) {
            // Append and Post enclose the values of one record. The price is handed over as text
            // and shows up in the export as 85.5 and 120.
            m_ds.Append();
            code->SetValue(r[0]);
            note->SetValue(r[1]);
            fund->SetValue(r[2]);
            m_ds.Post();
        }
    }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler("file"); }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        Messages::clearShown();
        ModalHook::clear();
        m_opener.urls.clear();
    }
    void cleanup()
    {
        // Runs after each test. A handler still pending means that a dialog the test expected did
        // not come up, and the failure is counted against the test that has just run.
        QCOMPARE(ModalHook::pending(), 0);
        QCOMPARE(ModalHook::unscripted(), 0);
    }

    void everyFieldIsAvailableInFieldOrder()
    {
        TDataExporterFrm frm(&m_ds);
        QCOMPARE(entries(&frm, "ListBox1"), (QStringList{"编号", "备注", "售价(万元)", "Id", "[售价]"}));
        // No key for a stored choice was passed, so nothing is chosen beforehand.
        QVERIFY(entries(&frm, "ListBox2").isEmpty());
        QCOMPARE(frm.windowTitle(), QStringLiteral("导出..."));
    }

    void exportsThreeColumnsOfTwoRowsToCsv()
    {
        const QString path = m_dir->filePath("three.csv");
        // Starts on the second record, since record numbers count from 0. The file must still
        // begin with FY00001, and the last check wants the record number back at 1 after the
        // export has passed over both rows.
        m_ds.SetRecNo(1);
        // Answers and handlers are queued before Execute, which does not return until the dialog
        // is closed.
        Messages::queueAnswer(false);  // do not open it
        ModalHook::push([&](QDialog* d) {
            // The picking order becomes the column order. "[售价]" is the last field of the dataset
            // but the second column of the file.
            pick(d, {"编号", "[售价]", "备注"});
            // The same button serves both pages: here it turns to the output page, and its second
            // click is the OK that writes the file.
            click(d, "NextBtn1");
            chooseOutput(d, "rbCsv1", path);
            click(d, "NextBtn1");
        });
        QVERIFY(TDataExporterFrm::Execute(&m_ds, nullptr));
        // Compares the exact bytes: a comma follows the last column too, lines end in CR LF, the
        // header is a line like the others, and no byte order mark comes first.
        QCOMPARE(readAll(path),
                 QByteArray("编号,[售价],备注,\r\nFY00001,85.5万,南北通透,\r\nFY00002,120万,近地铁,\r\n"));
        QCOMPARE(Messages::lastText(), TDataExporterFrm::DoneText(2));
        // The literal fixes the wording, the leading line break and the trailing spaces, which the
        // comparison with DoneText alone would let change unnoticed.
        QCOMPARE(Messages::lastText(), QStringLiteral("\r\n数据导出成功,共 2条记录,是否现在就打开?    "));
        QVERIFY(m_opener.urls.isEmpty());
        QCOMPARE(m_ds.RecNo(), 1);
    }

    void openingTheWrittenFile()
    {
        const QString path = m_dir->filePath("open.html");
        Messages::queueAnswer(true);
        ModalHook::push([&](QDialog* d) {
            pick(d, {"编号"});
            click(d, "NextBtn1");
            chooseOutput(d, "rbHtml1", path);
            click(d, "NextBtn1");
        });
        QVERIFY(TDataExporterFrm::Execute(&m_ds, nullptr));
        // The answer yes leads to exactly one request, for the path that was written. The handler
        // for the file scheme catches it before a desktop program would start.
        QCOMPARE(m_opener.urls, QList<QUrl>{QUrl::fromLocalFile(path)});
    }

    // A stored choice restores the labels that still exist, in order, and
    // the choice made is stored after OK only.
    void storedSelection_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("ok stores the choice") << true;
        QTest::newRow("cancel keeps the stored one") << false;
    }
    void storedSelection()
    {
        QFETCH(bool, ok);
        // The middle label belongs to no field. The dialog drops it and shows 备注, 编号 in the stored
        // order, while the three remaining fields stay available in field order.
        const QString stored = QStringLiteral("备注\r\n已删除的列\r\n编号");
        TKeyValue::SetValue(Keys::HouseExportColumns.Id, stored);
        // Read before the dialog runs, to show at the end that storing the choice for houses
        // leaves the clients' choice alone.
        const QString clients = TKeyValue::GetText(Keys::ClientExportColumns);
        Messages::queueAnswer(false);
        ModalHook::push([&](QDialog* d) {
            QCOMPARE(entries(d, "ListBox2"), (QStringList{"备注", "编号"}));
            QCOMPARE(entries(d, "ListBox1"), (QStringList{"售价(万元)", "Id", "[售价]"}));
            // Changes the chosen list in both data rows, so the cancel row really has a changed
            // choice to discard.
            pick(d, {"售价(万元)"});
            if (!ok) {
                click(d, "CancelBtn1");
                return;
            }
            click(d, "NextBtn1");
            chooseOutput(d, "rbText1", m_dir->filePath("stored.txt"));
            click(d, "NextBtn1");
        });
        QCOMPARE(TDataExporterFrm::Execute(&m_ds, nullptr, &Keys::HouseExportColumns), ok);
        // After OK the text is rebuilt from the chosen list: the deleted column is gone and the
        // new one stands last. After cancel the old text is unchanged, with the deleted column
        // still in it.
        QCOMPARE(TKeyValue::GetText(Keys::HouseExportColumns),
                 ok ? QStringLiteral("备注\r\n编号\r\n售价(万元)") : stored);
        QCOMPARE(TKeyValue::GetText(Keys::ClientExportColumns), clients);
    }

    void formatSetsFilterAndExtension_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("ext");
        QTest::newRow("txt to csv") << "/data/houses.txt"
                                    << "rbCsv1"
                                    << "/data/houses.csv"
                                    << "CSV文件(*.csv)"
                                    << "csv";
        QTest::newRow("no extension") << "houses"
                                      << "rbHtml1"
                                      << "houses.html"
                                      << "网页文件(*.htm *.html)"
                                      << "html";
        // The last dot of the path belongs to the folder, not to the file name. The extension has
        // to be appended here, not put in place of "b/houses".
        QTest::newRow("dot in the folder") << "/a.b/houses"
                                           << "rbText1"
                                           << "/a.b/houses.txt"
                                           << "文本文件(*.txt)"
                                           << "txt";
        // Only the part after the last dot is replaced, so ".old" stays in the name.
        QTest::newRow("two dots") << "报表.old.csv"
                                  << "rbExcel1"
                                  << "报表.old.xls"
                                  << "Microsoft Excel 电子表格 (*.xls)"
                                  << "xls";
        // An empty name stays empty and does not turn into ".csv", although the filter and the
        // extension are set.
        QTest::newRow("nothing typed") << ""
                                       << "rbCsv1"
                                       << ""
                                       << "CSV文件(*.csv)"
                                       << "csv";
    }
    void formatSetsFilterAndExtension()
    {
        QFETCH(QString, typed);
        QFETCH(QString, radio);
        QFETCH(QString, name);
        QFETCH(QString, filter);
        QFETCH(QString, ext);
        TDataExporterFrm frm(&m_ds);
        QVERIFY(frm.SaveFilter().isEmpty());
        // The name is set before the format, the reverse of chooseOutput, because the click's
        // effect on an existing name is what this test measures.
        frm.findChild<QLineEdit*>("edtFileName1")->setText(typed);
        frm.findChild<QRadioButton*>(radio)->click();
        QCOMPARE(frm.findChild<QLineEdit*>("edtFileName1")->text(), name);
        QCOMPARE(frm.SaveFilter(), filter);
        QCOMPARE(frm.DefaultExt(), ext);
    }

    // Each failing check shows its text and keeps the dialog open.
    void checksOfOkInOrder()
    {
        TDataExporterFrm frm(&m_ds);
        // Shown without a modal loop, so the test clicks in it directly and needs no handler. The
        // visibility checks below depend on this call.
        frm.show();
        // Turning the page asks for nothing: the output page opens with no column chosen, and the
        // missing columns are reported at OK.
        click(&frm, "NextBtn1");
        // Clears the shown messages first, so a text left from the check before cannot pass for
        // the new one. The dialog puts a line break before the text and a tab after it.
        auto ok = [&](const QString& expected) {
            Messages::clearShown();
            click(&frm, "NextBtn1");
            QCOMPARE(Messages::lastText(), QStringLiteral("\r\n") + expected + QStringLiteral("\t"));
            QVERIFY(frm.isVisible());
        };
        // Columns, format and file name are all missing here, and the columns are reported first.
        // Each step below supplies just the item last complained about, which brings up the next
        // check.
        ok(TDataExporterFrm::NoColumnsText);
        pick(&frm, {"编号"});
        ok(TDataExporterFrm::NoFormatText);
        frm.findChild<QRadioButton*>("rbCsv1")->click();
        // Spaces alone count as no name.
        frm.findChild<QLineEdit*>("edtFileName1")->setText("   ");
        ok(TDataExporterFrm::NoFileText);
        QCOMPARE(frm.focusWidget(), frm.findChild<QLineEdit*>("edtFileName1"));
        // A path that cannot be written: the file error's reason, the dialog stays.
        frm.findChild<QLineEdit*>("edtFileName1")->setText("/nonexistent/dir/x.csv");
        Messages::clearShown();
        click(&frm, "NextBtn1");
        QVERIFY2(Messages::lastText().contains("/nonexistent/dir/x.csv: "), qPrintable(Messages::lastText()));
        QVERIFY(frm.isVisible());
        // Rejected is the result a QDialog starts with, so this shows that the failed write did
        // not accept the dialog.
        QCOMPARE(frm.result(), int(QDialog::Rejected));
    }

    void overwriteQuestion_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no keeps the file and the dialog") << false;
        QTest::newRow("yes overwrites") << true;
    }
    void overwriteQuestion()
    {
        QFETCH(bool, yes);
        const QString path = m_dir->filePath("exists.csv");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
        f.close();
        TDataExporterFrm frm(&m_ds);
        frm.show();
        pick(&frm, {"编号"});
        click(&frm, "NextBtn1");
        chooseOutput(&frm, "rbCsv1", path);
        // The answers are taken in this order: the first for the overwrite question, the second
        // for the offer to open the file, which follows a successful write.
        Messages::queueAnswer(yes);
        Messages::queueAnswer(false);
        click(&frm, "NextBtn1");
        // Looks at the first message because, after yes, the last one is the question about
        // opening.
        QCOMPARE(Messages::shown().first().kind, MsgKind::Confirm);
        QCOMPARE(Messages::shown().first().text, TDataExporterFrm::OverwriteText);
        QCOMPARE(frm.isVisible(), !yes);
        // After yes the old content is replaced, not appended to. After no the three bytes are
        // untouched.
        QCOMPARE(readAll(path), yes ? QByteArray("编号,\r\nFY00001,\r\nFY00002,\r\n") : QByteArray("old"));
    }

    void listButtonsFollowTheCurrentEntries()
    {
        TDataExporterFrm frm(&m_ds);
        auto* avail = frm.findChild<QListWidget*>("ListBox1");
        auto* chosen = frm.findChild<QListWidget*>("ListBox2");
        // A new dialog has a current entry in the available list, so adding works at once. The
        // other three buttons need an entry in the chosen list, which is empty.
        QVERIFY(button(&frm, "AddBtn1")->isEnabled());
        for (const char* b : {"RemoveBtn1", "upBtn1", "downBtn1"})
            QVERIFY2(!button(&frm, b)->isEnabled(), b);
        // Adding keeps the position current, or the one before after the last.
        avail->setCurrentRow(1);
        // Row 1 is 备注. When it leaves, 售价(万元) moves up into row 1 and becomes the current entry.
        click(&frm, "AddBtn1");
        QCOMPARE(entries(&frm, "ListBox2"), QStringList{"备注"});
        QCOMPARE(avail->currentItem()->text(), QStringLiteral("售价(万元)"));
        avail->setCurrentRow(avail->count() - 1);
        // The last of four entries leaves, so its row no longer exists and the entry above it, Id,
        // becomes current.
        click(&frm, "AddBtn1");
        QCOMPARE(avail->currentItem()->text(), QStringLiteral("Id"));
        QCOMPARE(entries(&frm, "ListBox2"), (QStringList{"备注", "[售价]"}));
        // Up and down swap with the neighbour, nothing beyond the ends.
        chosen->setCurrentRow(1);
        click(&frm, "upBtn1");
        QCOMPARE(entries(&frm, "ListBox2"), (QStringList{"[售价]", "备注"}));
        // The current row follows the moved entry. [售价] is now at the top and stays there; had the
        // current row remained at 1, this click would have swapped the two back.
        click(&frm, "upBtn1");
        QCOMPARE(entries(&frm, "ListBox2"), (QStringList{"[售价]", "备注"}));
        click(&frm, "downBtn1");
        click(&frm, "downBtn1");
        QCOMPARE(entries(&frm, "ListBox2"), (QStringList{"备注", "[售价]"}));
        // Removing puts the entry at the end of the available list.
        chosen->setCurrentRow(0);
        click(&frm, "RemoveBtn1");
        // 备注 comes after Id, although its field is the second one: a removed entry does not return
        // to its field position.
        QCOMPARE(entries(&frm, "ListBox1"), (QStringList{"编号", "售价(万元)", "Id", "备注"}));
        QCOMPARE(chosen->currentItem()->text(), QStringLiteral("[售价]"));
        // An empty available list cannot add.
        while (avail->count() > 0) {
            // Taking row 0 again and again empties the list from the top, so the entries are
            // chosen in the order they had there.
            avail->setCurrentRow(0);
            click(&frm, "AddBtn1");
        }
        QVERIFY(!button(&frm, "AddBtn1")->isEnabled());
        // One label per line in chosen order, with no line break after the last. This is the form
        // in which the choice is stored.
        QCOMPARE(frm.SelectedFields(), QStringLiteral("[售价]\r\n编号\r\n售价(万元)\r\nId\r\n备注"));
    }

    void pagesShowOneTabAtATime()
    {
        TDataExporterFrm frm(&m_ds);
        auto* pages = frm.findChild<QTabWidget*>("PageControl1");
        // Packs the page state into strings so that one comparison covers it: current page,
        // visibility of the two tabs, whether going back is possible, and the caption of the next
        // button.
        auto state = [&] {
            return QStringList{QString::number(pages->currentIndex()), QString::number(pages->isTabVisible(0)),
                               QString::number(pages->isTabVisible(1)),
                               button(&frm, "PriorBtn1")->isEnabled() ? "1" : "0", button(&frm, "NextBtn1")->text()};
        };
        QCOMPARE(state(), (QStringList{"0", "1", "0", "0", "下一步(&N)"}));
        click(&frm, "NextBtn1");
        QCOMPARE(state(), (QStringList{"1", "0", "1", "1", "确定(&N)"}));
        click(&frm, "PriorBtn1");
        QCOMPARE(state(), (QStringList{"0", "1", "0", "0", "下一步(&N)"}));
        // "帮助" opens the dialog's own page.
        click(&frm, "HelpBtn1");
        QCOMPARE(m_opener.urls.size(), 1);
        QVERIFY2(m_opener.urls.first().toLocalFile().endsWith("/export.html"),
                 qPrintable(m_opener.urls.first().toString()));
    }

    // The house list to .xls, read back as a spreadsheet program would:
    // the Chinese labels and values arrive intact.
    void houseListToXls()
    {
        THouseSet houses;
        // The test needs at least one house, because the value of the first row is compared below.
        QVERIFY(houses.Find(THouseCriteria()) > 0);
        const QString path = m_dir->filePath("房源.xls");
        Messages::queueAnswer(false);
        ModalHook::push([&](QDialog* d) {
            pick(d, {"编号", "区域", "物业名称"});
            click(d, "NextBtn1");
            chooseOutput(d, "rbExcel1", path);
            click(d, "NextBtn1");
        });
        QVERIFY(TDataExporterFrm::Execute(houses.DataSet(), nullptr));
        // The .xls is written as text with a UTF-8 byte order mark, unlike the CSV. The reader has
        // to accept this form as a workbook.
        QVERIFY(readAll(path).startsWith("\xEF\xBB\xBF"));
        const TSheetTable t = TWorkbookReader::Open(path)->ReadSheet(0);
        QCOMPARE(t.Columns, (QStringList{"编号", "区域", "物业名称"}));
        QCOMPARE(t.RowCount(), houses.DataSet()->RecordCount());
        // Row 0 and column 2 of the sheet against the first house's name, which shows that the
        // rows keep the dataset's order.
        QCOMPARE(t.Value(0, 2).toString(), houses.HouseNameFld->DisplayTextAt(0));
        QCOMPARE(Messages::lastText(), TDataExporterFrm::DoneText(houses.DataSet()->RecordCount()));
    }
};

// The .moc include after this line is needed because the classes with Q_OBJECT are declared in
// this source file and not in a header.
AGENCY_TEST_ON_ENGINES(TestExporter, Delivered)
#include "tst_exporter.moc"

// The import wizard on both engines, driven as a user does: the pages and
// their checks, the sheets, the mapping with its preselection, the preview
// with its bulk edit, delete and cell editing, the finish with its message,
// and the rollback that keeps the wizard and its preview.
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

#include "core/database.h"
#include "core/messages.h"
#include "core/modalhook.h"
#include "core/session.h"
#include "core/ui/modaldialog.h"
#include "data/clientset.h"
#include "data/houseset.h"
#include "testdb.h"
#include "workspace/exchange/dataimporterfrm.h"

namespace {
// Does not check that the file exists; the test of a missing workbook relies on that.
QString fixture(const QString& name)
{
    return QStringLiteral(AGENCY_TEST_WORKBOOKS "/") + name;
}

// Asks the database anew on each call and counts recycled houses too. Rows that exist only in the
// preview do not appear in it, which is how the tests tell a preview from a finished import.
int houses()
{
    return Database().SelectValue("select count(*) from house").toInt();
}

void next(QDialog& d)
{
    QVERIFY(ModalHook::clickButton(&d, "NextBtn1"));
}

QTableView* preview(QDialog& d)
{
    return d.findChild<QTableView*>("TargetDBGrid1");
}

// The preview's column of a field.
int columnOf(QDialog& d, const QString& label)
{
    // Finds the column by its heading, so the tests do not depend on the order of the preview's
    // columns. The result is -1 when no heading matches.
    QAbstractItemModel* m = preview(d)->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == label)
            return c;
    return -1;
}

QStringList previewColumn(QDialog& d, const QString& label)
{
    QStringList out;
    QAbstractItemModel* m = preview(d)->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, columnOf(d, label)).data().toString();
    return out;
}

// The selected rows and the current cell are set apart because the commands use both: the rows say
// which records are affected, and the current column says which field the bulk edit changes. The
// list of rows must not be empty.
void selectRows(QDialog& d, const QList<int>& rows, const QString& currentLabel)
{
    QTableView* g = preview(d);
    g->clearSelection();
    // NoUpdate moves the current cell without touching the selection, which the loop below then
    // builds row by row.
    g->selectionModel()->setCurrentIndex(g->model()->index(rows.first(), columnOf(d, currentLabel)),
                                         QItemSelectionModel::NoUpdate);
    for (int r : rows)
        g->selectionModel()->select(g->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}
}  // namespace

class TestImporter : public QObject {
    Q_OBJECT
    int m_before = 0;

    // Opens the workbook and goes on to the preview with the chosen sheet.
    void toPreview(THouseImporterFrm& frm, const QString& file, int sheet = 0)
    {
        frm.show();
        frm.findChild<QLineEdit*>("edtExcelFile1")->setText(fixture(file));
        next(frm);
        QCOMPARE(frm.CurrentPage(), int(TDataImporterFrm::Source));
        auto* tables = frm.findChild<QComboBox*>("cmbTables1");
        tables->setCurrentIndex(sheet);
        // QComboBox emits activated for a user's choice and not for setCurrentIndex, so the signal
        // is emitted by hand.
        emit tables->activated(sheet);
        next(frm);
        QCOMPARE(frm.CurrentPage(), int(TDataImporterFrm::Mapping));
        // The page reached is left to the caller to check: a value that does not convert keeps the
        // wizard on the mapping page, and one test wants exactly that.
        next(frm);
    }

private Q_SLOTS:
    void initTestCase()
    {
        Messages::setScripted(true);
        ModalHook::setStrict(true);
    }
    void init()
    {
        // Brings both tables back to the delivered rows, so imports of the test before do not add
        // up.
        TestDb::ReloadDelivered({"house", "client"});
        Session::Set(QStringLiteral("lina"), 1);
        Messages::clearShown();
        ModalHook::clear();
        // Has to follow the reload, since the tests compare the later number of houses with this
        // one.
        m_before = houses();
    }
    void cleanup()
    {
        QCOMPARE(ModalHook::pending(), 0);
        QCOMPARE(ModalHook::unscripted(), 0);
    }

    void firstPageAtCreation()
    {
        THouseImporterFrm frm;
        QCOMPARE(frm.windowTitle(), QStringLiteral("导入"));
        QCOMPARE(frm.CurrentPage(), int(TDataImporterFrm::Prepare));
        QVERIFY(frm.findChild<QLineEdit*>("edtExcelFile1")->text().isEmpty());
        // Compares resolved paths, because the same file can be spelled in different ways, for
        // instance with ".." in it.
        QCOMPARE(QFileInfo(frm.findChild<QLineEdit*>("edtExample1")->text()).canonicalFilePath(),
                 QFileInfo(QStringLiteral(AGENCY_SAMPLES_DIR "/house.xls")).canonicalFilePath());
        QVERIFY(frm.findChild<QProgressBar*>("ProgressBar1")->isHidden());
        QVERIFY(!frm.findChild<QPushButton*>("PriorBtn1")->isEnabled());
        auto* pages = frm.findChild<QTabWidget*>("PageControl1");
        QCOMPARE(pages->isTabVisible(0), true);
        QCOMPARE(pages->isTabVisible(1), false);
        // The wizard for clients shares the page but offers its own sample workbook.
        TClientImporterFrm clients;
        QVERIFY(clients.findChild<QLineEdit*>("edtExample1")->text().endsWith("client.xls"));
    }

    // A file that is missing or cannot be read keeps the first page.
    void unreadableWorkbookKeepsTheFirstPage_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        // A missing file is a warning, while a file that exists but cannot be read is reported as
        // information. The kind travels as an int, which a test data column takes without further
        // registration.
        QTest::newRow("missing") << fixture("none.xlsx") << int(MsgKind::Warning)
                                 << TDataImporterFrm::MissingFileText(fixture("none.xlsx"));
        QTest::newRow("damaged") << fixture("damaged.xls") << int(MsgKind::Info) << "文件已损坏或不完整";
        QTest::newRow("zero bytes") << fixture("empty.xls") << int(MsgKind::Info) << "文件是空的";
        QTest::newRow("password") << fixture("encrypted.xlsx") << int(MsgKind::Info) << "密码保护";
    }
    void unreadableWorkbookKeepsTheFirstPage()
    {
        QFETCH(QString, file);
        QFETCH(int, kind);
        QFETCH(QString, text);
        THouseImporterFrm frm;
        frm.show();
        frm.findChild<QLineEdit*>("edtExcelFile1")->setText(file);
        next(frm);
        QCOMPARE(frm.CurrentPage(), int(TDataImporterFrm::Prepare));
        // One message and no more: the failure must not be reported a second time on its way up.
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(int(Messages::shown().first().kind), kind);
        // For the unreadable files the expected text is just the reason, so the message is
        // searched for it and not compared as a whole.
        QVERIFY2(Messages::lastText().contains(text), qPrintable(Messages::lastText()));
        QCOMPARE(frm.findChild<QComboBox*>("cmbTables1")->count(), 0);
    }

    void sheetsAndTheSourceGrid()
    {
        THouseImporterFrm frm;
        frm.show();
        frm.findChild<QLineEdit*>("edtExcelFile1")->setText(fixture("houses.xls"));
        next(frm);
        auto* tables = frm.findChild<QComboBox*>("cmbTables1");
        QCOMPARE(tables->count(), 3);
        QCOMPARE(tables->currentText(), QStringLiteral("房源"));
        auto* grid = frm.findChild<QTableView*>("SourceDBGrid1");
        QCOMPARE(grid->model()->rowCount(), 3);
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("编号"));
        QCOMPARE(grid->columnWidth(0), 80);
        tables->setCurrentIndex(2);
        // Brings the third sheet into the grid, as a choice by the user would; the row count below
        // drops from 3 to 1.
        emit tables->activated(2);
        QCOMPARE(grid->model()->rowCount(), 1);
        // A code of "FY" and 19 zeros must arrive complete. Read as a number it would lose its
        // zeros.
        QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("FY") + QString(19, u'0'));
        QVERIFY(ModalHook::clickButton(&frm, "PriorBtn1"));
        QCOMPARE(frm.CurrentPage(), int(TDataImporterFrm::Prepare));
    }

    // The sample's labels choose every sheet column without the user.
    void sampleMapsEveryColumnInTheGrid()
    {
        THouseImporterFrm frm;
        frm.show();
        frm.findChild<QLineEdit*>("edtExcelFile1")->setText(QStringLiteral(AGENCY_SAMPLES_DIR "/house.xls"));
        next(frm);
        // No sheet is chosen in between, so the mapping works on the first one.
        next(frm);
        QCOMPARE(frm.CurrentPage(), int(TDataImporterFrm::Mapping));
        auto* grid = frm.findChild<QTableWidget*>("vleMapping1");
        QStringList unmapped;
        int mapped = 0;
        for (int r = 0; r < grid->rowCount(); ++r) {
            auto* pick = qobject_cast<QComboBox*>(grid->cellWidget(r, 1));
            QVERIFY(pick);
            // One entry more than the sheet has columns: the empty one, which leaves a field
            // without a source.
            QCOMPARE(pick->count(), int(frm.findChild<QTableView*>("SourceDBGrid1")->model()->columnCount()) + 1);
            if (pick->currentText().isEmpty())
                unmapped << grid->item(r, 0)->text();
            else {
                QCOMPARE(pick->currentText(), grid->item(r, 0)->text());
                ++mapped;
            }
        }
        // The fields for which the sample has no column. They stay without a source and do not
        // stop the wizard.
        QCOMPARE(unmapped, (QStringList{"Id", "IsRecycle", "分店ID"}));
        // Together with the equal labels checked in the loop, the matching numbers mean that no
        // column of the sample is left over.
        QCOMPARE(mapped, frm.findChild<QTableView*>("SourceDBGrid1")->model()->columnCount());
        // A choice made in the grid is the mapping used.
        qobject_cast<QComboBox*>(grid->cellWidget(0, 1))->setCurrentText("编号");
        QCOMPARE(frm.CurrentMapping().first().Source, QStringLiteral("编号"));
    }

    void valueThatDoesNotConvertStopsOnTheMappingPage()
    {
        THouseImporterFrm frm;
        // The second sheet holds the bad value. toPreview asks for the preview, but the conversion
        // fails on the way there.
        toPreview(frm, "houses.xlsx", 1);
        QCOMPARE(frm.CurrentPage(), int(TDataImporterFrm::Mapping));
        // The row is counted from 1 in the message, so the second data row is "第 2 行". Field label
        // and offending text follow.
        QCOMPARE(Messages::lastText(), QStringLiteral("\r\n第 2 行 层次: \"三楼\" 不是整数\t"));
        QVERIFY(frm.findChild<QProgressBar*>("ProgressBar1")->isHidden());
        QCOMPARE(houses(), m_before);
    }

    // Bulk edit of the selected rows' current column, delete of the
    // selected rows, a typed cell, then the finish.
    void previewCommandsAndFinish()
    {
        THouseImporterFrm frm;
        toPreview(frm, "houses.xls");
        QCOMPARE(frm.CurrentPage(), int(TDataImporterFrm::Preview));
        QCOMPARE(frm.findChild<QPushButton*>("NextBtn1")->text(), QStringLiteral("完成(&N)"));
        QCOMPARE(previewColumn(frm, "物业名称"), (QStringList{"金色家园", "紫金花园", "河西新城"}));
        // The preview shows three houses while the table still has its old number: nothing is
        // written before the finish.
        QCOMPARE(houses(), m_before);

        // Rows 0 and 2 are selected and row 1 is not, so its 玄武区 must survive the bulk edit.
        selectRows(frm, {0, 2}, "区域");
        // Pushed before the trigger, because the action opens the input dialog and waits for it.
        // The label shows which column the edit will change.
        ModalHook::push([](QDialog* d) {
            auto* in = qobject_cast<QInputDialog*>(d);
            QVERIFY(in);
            QCOMPARE(in->windowTitle(), QStringLiteral("批量修改"));
            QCOMPARE(in->labelText(), QStringLiteral("区域"));
            in->setTextValue("秦淮区");
            in->accept();
        });
        frm.BulkEditAction()->trigger();
        QCOMPARE(previewColumn(frm, "区域"), (QStringList{"秦淮区", "玄武区", "秦淮区"}));
        // The edit also wrote row 2, yet the preview's dataset is on the row that was current
        // before.
        QCOMPARE(frm.Target()->DataSet()->RecNo(), 0);

        // A typed value is converted as a sheet value is.
        QAbstractItemModel* m = preview(frm)->model();
        // The model refuses the text by returning false and names the row counted from 1, so model
        // row 0 is "第 1 行".
        QVERIFY(!m->setData(m->index(0, columnOf(frm, "层次")), "五楼"));
        QCOMPARE(Messages::lastText(), QStringLiteral("\r\n第 1 行 层次: \"五楼\" 不是整数\t"));
        QVERIFY(m->setData(m->index(0, columnOf(frm, "层次")), "6"));

        selectRows(frm, {1}, "编号");
        Messages::queueAnswer(true);
        // Asks before it deletes; the answer is queued above. Row 1, 紫金花园, goes, and the edited
        // rows 0 and 2 remain.
        frm.DeleteAction()->trigger();
        QCOMPARE(Messages::lastText(), TDataImporterFrm::DeleteRowsText);
        QCOMPARE(previewColumn(frm, "物业名称"), (QStringList{"金色家园", "河西新城"}));

        next(frm);
        QCOMPARE(Messages::lastText(), QStringLiteral("导入非常成功,建议打开该资料表查证一下!\t\t"));
        QCOMPARE(frm.result(), int(QDialog::Accepted));
        // Three rows were read and one was deleted in the preview, so two are added.
        QCOMPARE(houses(), m_before + 2);
        // The bulk edit and the typed floor reach the table, not just the preview.
        QCOMPARE(Database().SelectValue("select count(*) from house where District='秦淮区'").toInt(), 2);
        QCOMPARE(Database().SelectValue("select Floor from house where HouseName='金色家园'").toInt(), 6);
    }

    void deletingEveryRowFinishesWithNothing()
    {
        THouseImporterFrm frm;
        toPreview(frm, "houses.xlsx");
        selectRows(frm, {0, 1, 2}, "编号");
        Messages::queueAnswer(true);
        frm.DeleteAction()->trigger();
        QCOMPARE(preview(frm)->model()->rowCount(), 0);
        // An empty preview can still be finished: the wizard reports success, closes as accepted
        // and writes no row.
        next(frm);
        QCOMPARE(Messages::lastText(), TDataImporterFrm::DoneText);
        QCOMPARE(frm.result(), int(QDialog::Accepted));
        QCOMPARE(houses(), m_before);
    }

    void saveErrorKeepsTheWizardAndItsPreview()
    {
        THouseImporterFrm frm;
        toPreview(frm, "houses.xls");
        // Makes the insert of the preview's third house fail. Houses already inserted before it
        // must be taken back, which the unchanged count below confirms.
        TestDb::FailOn("house", "insert", "new.HouseName='河西新城'");
        next(frm);
        // Switched off right after the click, before the checks. A failing check leaves the
        // function at once and would otherwise leave the table refusing rows for later tests.
        TestDb::StopFailing("house");
        QVERIFY2(Messages::lastText().contains("table locked"), qPrintable(Messages::lastText()));
        QVERIFY(frm.isVisible());
        QCOMPARE(frm.CurrentPage(), int(TDataImporterFrm::Preview));
        QVERIFY(frm.findChild<QProgressBar*>("ProgressBar1")->isHidden());
        QCOMPARE(houses(), m_before);
        // The second house came without a code, and its cell must still be blank after the failed
        // attempt, like the rest of the preview.
        QCOMPARE(previewColumn(frm, "编号"), (QStringList{"FY10001", "", "FY10003"}));
        // Once the database takes rows, the same preview imports.
        next(frm);
        QCOMPARE(frm.result(), int(QDialog::Accepted));
        QCOMPARE(houses(), m_before + 3);
    }

    void clientImport()
    {
        // Counted here because m_before holds the number of houses.
        const int clients = Database().SelectValue("select count(*) from client").toInt();
        // Drives the wizard through Execute, so the steps run in a handler while Execute waits for
        // the dialog to close.
        ModalHook::push([](QDialog* d) {
            d->findChild<QLineEdit*>("edtExcelFile1")->setText(fixture("cells.xlsx"));
            // Three clicks lead through the sheet and the mapping to the preview. The fourth one
            // below is the finish.
            for (int i = 0; i < 3; ++i)
                QVERIFY(ModalHook::clickButton(d, "NextBtn1"));
            // No column of this sheet carries a client label: one empty row
            // per sheet row, which the finish refuses.
            QVERIFY(ModalHook::clickButton(d, "NextBtn1"));
            QVERIFY2(Messages::lastText().contains("第 1 行是空行"), qPrintable(Messages::lastText()));
            QVERIFY(ModalHook::clickButton(d, "CancelBtn1"));
        });
        // The refused finish keeps the wizard open, so it takes the cancel to end it, and Execute
        // then reports false.
        QVERIFY(!TClientImporterFrm::Execute(nullptr));
        QCOMPARE(Database().SelectValue("select count(*) from client").toInt(), clients);
    }
};

AGENCY_TEST_ON_ENGINES(TestImporter, Delivered)
#include "tst_importer.moc"

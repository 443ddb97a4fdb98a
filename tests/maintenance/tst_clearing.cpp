// Data clearing on both engines: each choice deletes its side in one
// transaction and nothing else, recycled rows included; the refusals and a
// failure keep the dialog open with the data as it was.
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "core/database.h"
#include "core/messages.h"
#include "core/utils.h"
#include "data/clientset.h"
#include "data/houseset.h"
#include "data/schema.h"
#include "maintenance/cleardatafrm.h"
#include "maintenance/dataclearer.h"
#include "testdb.h"

namespace {
// Counts each table the schema names, recycled rows included. Two such maps compare equal only if
// no table gained or lost a row, which lets a test state "nothing changed" in one line.
QMap<QString, int> tableCounts()
{
    QMap<QString, int> out;
    for (const QString& t : Schema::TableNames())
        out[t] = VarToInt(Database().SelectValue(QStringLiteral("select count(*) from %1").arg(t)));
    return out;
}

// The tests use these lists to look up which tables must end up empty; their order does not matter
// to the checks. A table missing here would be expected to keep its rows.
const QStringList kHouseTables{"houseattention", "housechanges", "housevisits", "houseimages",
                               "deals",          "housetel",     "house"};
const QStringList kClientTables{"clientattention", "clientchanges", "clientvisits", "clienttel", "client"};
}  // namespace

// The tests press the dialog's own buttons and judge by the row counts of the whole schema, so a
// delete that reaches too far is noticed as well as one that leaves rows.
class TestClearing : public QObject {
    Q_OBJECT

    // Runs the dialog's OK with the choice (0 none, 1 houses, 2 clients).
    static void pressOk(TClearDataFrm& dlg, int choice)
    {
        // Choice 0 leaves the radio buttons as the dialog set them. The dialog is then shown, so
        // that isVisible() can tell afterwards whether OK closed it. Any answer to the question
        // must be queued before this call.
        if (choice > 0)
            dlg.findChild<QRadioButton*>(QStringLiteral("RadioButton%1").arg(choice))->setChecked(true);
        dlg.show();
        dlg.findChild<QPushButton*>("OkBtn1")->click();
    }

private Q_SLOTS:
    void init()
    {
        Messages::clearShown();
        TestDb::ReloadAllDelivered();
        // The three additions are written together and need the commit() at the end to stay.
        TTransaction tx;
        // A picture, and a recycled row on each side.
        Database().Execute(
            "insert into houseimages (Id, HouseId, TypeId, Ext, Subject) values (1, 1, 1, '.jpg', '客厅')");
        Database().ExecuteDirect("update house set IsRecycle = 1 where Id = 2");
        Database().ExecuteDirect("update client set IsRecycle = 1 where Id = 2");
        tx.commit();
    }

    void eachChoiceClearsItsSideAndNothingElse_data()
    {
        QTest::addColumn<int>("choice");
        QTest::newRow("houses") << 1;
        QTest::newRow("clients") << 2;
    }
    // With choice 1 "house" must fall to 0 while "client" keeps its number, and with choice 2 the
    // other way round. Tables in neither list keep theirs in both cases.
    void eachChoiceClearsItsSideAndNothingElse()
    {
        QFETCH(int, choice);
        const QStringList& cleared = choice == 1 ? kHouseTables : kClientTables;
        const QMap<QString, int> before = tableCounts();
        for (const QString& t : cleared)
            QVERIFY2(before.value(t) > 0, qPrintable(t));  // the fixture has rows to lose
        // The dialog gets pointers to these lists, so they are declared before it and are
        // destroyed after it.
        THouseSet houseList;
        TClientSet clientList;
        houseList.Open("select * from house");
        clientList.Open("select * from client");
        TClearDataFrm dlg(Database(), &houseList, &clientList);
        Messages::queueAnswer(true);
        pressOk(dlg, choice);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // Exactly one message: the question. A successful clearing closes the dialog without a
        // report.
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::shown().first().kind, MsgKind::ConfirmDelete);
        QCOMPARE(Messages::lastText(), QStringLiteral("\r您确定要删除 所选中的数据 吗?\t\t"));

        const QMap<QString, int> after = tableCounts();
        for (const QString& t : Schema::TableNames())
            QCOMPARE(after.value(t), cleared.contains(t) ? 0 : before.value(t));
        // The list of the cleared side is read again; the other keeps its rows.
        QCOMPARE(houseList.DataSet()->RecordCount(), choice == 1 ? 0 : before.value("house"));
        QCOMPARE(clientList.DataSet()->RecordCount(), choice == 2 ? 0 : before.value("client"));
    }

    void refusalsKeepTheDialogOpen()
    {
        const QMap<QString, int> before = tableCounts();
        // Without lists there is nothing to read again; these tests look only at the dialog and
        // the tables.
        TClearDataFrm dlg(Database(), nullptr, nullptr);
        pressOk(dlg, 0);
        QVERIFY(dlg.isVisible());
        QCOMPARE(Messages::lastText(), QStringLiteral("\r\n必须选择要清除的数据范围!\t"));
        // Needed only for the second press: without a choice the dialog refuses before it asks
        // anything.
        Messages::queueAnswer(false);
        pressOk(dlg, 1);
        QVERIFY(dlg.isVisible());
        QCOMPARE(Messages::shown().last().kind, MsgKind::ConfirmDelete);
        QCOMPARE(tableCounts(), before);
        dlg.findChild<QPushButton*>("CancelBtn1")->click();
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QCOMPARE(tableCounts(), before);
    }

    void failureRollsBackEveryTable()
    {
        const QMap<QString, int> before = tableCounts();
        TClearDataFrm dlg(Database(), nullptr, nullptr);
        // The last statement fails, after the detail tables were emptied.
        TestDb::FailOn("house", "delete");
        Messages::queueAnswer(true);
        pressOk(dlg, 1);
        // Lifted before the checks, since a failing one would leave the function with the block
        // still set.
        TestDb::StopFailing("house");
        QVERIFY(dlg.isVisible());
        QCOMPARE(Messages::shown().last().kind, MsgKind::Info);
        QVERIFY2(Messages::lastText().contains("table locked"), qPrintable(Messages::lastText()));
        // The detail rows deleted before the failing statement must be back, so the whole map is
        // compared and not just the house table.
        QCOMPARE(tableCounts(), before);
        // A transaction left open would take in the writes that follow, and they would be lost
        // with it.
        QVERIFY(!Database().InTransaction());
    }

    void anEmptyTableClearsQuietly()
    {
        // Empties the client side directly, without the dialog, so the counts taken next already
        // hold 0 for its tables and the second clearing finds nothing to delete.
        TDataClearer::Clear(Database(), TDataClearer::Scope::Clients);
        const QMap<QString, int> before = tableCounts();
        TClearDataFrm dlg(Database(), nullptr, nullptr);
        Messages::queueAnswer(true);
        pressOk(dlg, 2);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(Messages::shown().size(), 1);  // the question only
        QCOMPARE(tableCounts(), before);
    }
};

AGENCY_TEST_ON_ENGINES(TestClearing, Delivered)
#include "tst_clearing.moc"

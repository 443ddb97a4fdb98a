// The statistics window on both engines: its state when opened, the pie
// and the list with its total, the shop and date limits (the end date
// excludes that day after midnight), empty values in one slice, switching
// between houses and clients, and printing the chart to a PDF file.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QListWidget>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtCharts/QChartView>
#include <QtCharts/QPieSeries>
#include <QtTest>

#include "core/database.h"
#include "core/messages.h"
#include "core/modalhook.h"
#include "core/ui/modaldialog.h"
#include "core/utils.h"
#include "data/countset.h"
#include "data/shopset.h"
#include "testdb.h"
#include "workspace/editors/qxctrls.h"
#include "workspace/exchange/statisticianfrm.h"

namespace {
int count(const QString& sql)
{
    return Database().SelectValue(sql).toInt();
}

// The district is a QVariant so that a test can store null as well as an empty text. IsRecycle is
// 0, so the house is counted, and the caller must choose an Id that is not in use.
void addHouse(int id, const QVariant& district, const QDateTime& addTime, int shopId = 1)
{
    Database().Execute(
        "insert into house(Id, IsRecycle, ShopId, Code, District, AddTime) "
        "values (:Id, 0, :ShopId, :Code, :District, :AddTime)",
        {{"Id", id},
         {"ShopId", shopId},
         {"Code", QString("T%1").arg(id)},
         {"District", district},
         {"AddTime", addTime}});
}

// Item label and count per slice.
QStringList slices(TStatisticianFrm& frm)
{
    QStringList out;
    for (QPieSlice* s : frm.Series()->slices())
        out << s->label() + "=" + QString::number(s->value());
    return out;
}

int sliceSum(TStatisticianFrm& frm)
{
    int sum = 0;
    for (QPieSlice* s : frm.Series()->slices())
        sum += int(s->value());
    return sum;
}

QString title(TStatisticianFrm& frm)
{
    return frm.findChild<QChartView*>("Chart1")->chart()->title();
}

// Setting the current item emits no click, and the window counts on the click, so the signal is
// emitted by hand. Choosing the same item again counts again, which the tests of the limits use.
void choose(TStatisticianFrm& frm, const QString& item)
{
    auto* list = frm.findChild<QListWidget*>("ListBox1");
    const QList<QListWidgetItem*> found = list->findItems(item, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(item));
    list->setCurrentItem(found.first());
    emit list->itemClicked(found.first());
}

// An invalid date leaves the picker unchecked, which means no limit on that side. The check mark
// is set last, so it holds whatever setting the value did to it.
void setDate(TStatisticianFrm& frm, const char* picker, const QDate& date)
{
    auto* p = frm.findChild<TqxDateTimePicker*>(picker);
    p->SetAsDateTime(QDateTime(date, QTime(0, 0)));
    p->SetChecked(date.isValid());
}
}  // namespace

class TestStatistician : public QObject {
    Q_OBJECT
    QPointer<TStatisticianFrm> m_frm;

    TStatisticianFrm& open()
    {
        // A QPointer, because the window deletes itself after closing: the pointer turns null
        // then, and cleanup can test for it. The reference returned is valid until that happens.
        m_frm = TStatisticianFrm::Open(nullptr);
        return *m_frm;
    }

private Q_SLOTS:
    void initTestCase()
    {
        Messages::setScripted(true);
        ModalHook::setStrict(true);
    }
    void init()
    {
        TestDb::ReloadDelivered({"house", "client", "shops"});
        // Opened again after the reload, because the window fills its shop list from this shared
        // set.
        SharedShopSet().OpenAll();
        Messages::clearShown();
        ModalHook::clear();
    }
    void cleanup()
    {
        if (m_frm)
            m_frm->close();
        // Deletion after close is a posted event, and no event loop runs here to deliver it.
        // Without this call the window would still exist at the check below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!m_frm);  // freed when closed
        QCOMPARE(ModalHook::unscripted(), 0);
    }

    void stateWhenOpened()
    {
        TStatisticianFrm& frm = open();
        QCOMPARE(frm.windowTitle(), QStringLiteral("统计"));
        QVERIFY(frm.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(frm.findChild<QTabWidget*>("PageControl1")->currentIndex(), 0);
        auto* kinds = frm.findChild<QComboBox*>("cmbTable1");
        QCOMPARE(kinds->count(), 2);
        QCOMPARE(kinds->currentText(), QStringLiteral("房源"));
        QStringList items;
        // The index is the position in the box of kinds: 0 for houses and 1 for clients.
        frm.Counts()->ListItems(0, items);
        auto* list = frm.findChild<QListWidget*>("ListBox1");
        QCOMPARE(list->count(), items.size());
        QCOMPARE(list->currentRow(), 0);
        auto* shops = frm.findChild<QComboBox*>("cmbShop1");
        // The entry for no limit comes first, followed by the shops in the order of their dataset.
        QStringList names{"不限"};
        for (int r = 0; r < SharedShopSet().DataSet()->RecordCount(); ++r)
            names << SharedShopSet().ShopNameFld->DisplayTextAt(r);
        QStringList shown;
        for (int i = 0; i < shops->count(); ++i)
            shown << shops->itemText(i);
        QCOMPARE(shown, names);
        // Both pickers show today but are unchecked, so opening the window limits nothing.
        for (const char* p : {"dtpBeginDate1", "dtpEndDate1"}) {
            auto* picker = frm.findChild<TqxDateTimePicker*>(p);
            QVERIFY2(!picker->Checked(), p);
            QCOMPARE(picker->editor()->date(), QDate::currentDate());
        }
        // The first item is counted at once, over every house.
        QCOMPARE(title(frm), QStringLiteral("房源 . ") + items.first());
        // With abs() a recycle mark of 1 and one of -1 are treated alike; only rows with 0 are
        // counted.
        QCOMPARE(sliceSum(frm), count("select count(*) from house where abs(IsRecycle)=0"));
    }

    // One slice per row, labelled with the item and its count; the list's
    // footer holds the total; recycled houses are not counted.
    void pieAndListByDistrict()
    {
        // Done before the window opens, because the first count is made while it opens.
        Database().Execute("update house set IsRecycle=1 where Id=1");
        TStatisticianFrm& frm = open();
        choose(frm, "区域");
        QCOMPARE(title(frm), QStringLiteral("房源 . 区域"));
        TDataSet* ds = frm.Counts()->DataSet();
        QStringList expected;
        // For a district with 3 houses the label is its name, a space and "3", and slices() adds
        // "=3". Comparing the whole list also ties the order of the slices to the order of the
        // rows.
        for (int r = 0; r < ds->RecordCount(); ++r)
            expected << frm.Counts()->ItemField->DisplayTextAt(r) + " " + frm.Counts()->CountField->DisplayTextAt(r) +
                            "=" + frm.Counts()->CountField->DisplayTextAt(r);
        QCOMPARE(slices(frm), expected);
        const int all = count("select count(*) from house where abs(IsRecycle)=0");
        QCOMPARE(sliceSum(frm), all);
        QCOMPARE(frm.FooterSum(), all);
        auto* grid = frm.findChild<QTableView*>("DBGrid1");
        // The total is an extra last row of the grid's model and not a record of the dataset,
        // hence the one row more. Its index equals the record count.
        QCOMPARE(grid->model()->rowCount(), ds->RecordCount() + 1);
        QCOMPARE(grid->model()->index(ds->RecordCount(), 1).data().toInt(), all);
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("区域"));
    }

    void emptyDistrictsAreOneSlice()
    {
        // One house with null and one with an empty text. Grouped as the database stores them,
        // these could give two rows.
        addHouse(9001, QVariant(), QDateTime::currentDateTime());
        addHouse(9002, QString(""), QDateTime::currentDateTime());
        // Counts both forms of empty, with delivered houses included, so the expected slice is at
        // least 2.
        const int empty = count(
            "select count(*) from house where abs(IsRecycle)=0 and (District is null or District='')");
        TStatisticianFrm& frm = open();
        choose(frm, "区域");
        QStringList unnamed;
        // A slice without a name has just its count as label. If null and empty text were kept
        // apart, neither slice would reach the common number and the list would stay empty.
        for (QPieSlice* s : frm.Series()->slices())
            if (s->label() == QString::number(s->value()) && int(s->value()) == empty)
                unnamed << s->label();
        QCOMPARE(unnamed.size(), 1);
        int emptyRows = 0;
        for (int r = 0; r < frm.Counts()->DataSet()->RecordCount(); ++r)
            emptyRows += frm.Counts()->ItemField->DisplayTextAt(r).isEmpty();
        QCOMPARE(emptyRows, 1);
    }

    // The date limits, checked by the user and counted on the next click.
    void dateAndShopLimits_data()
    {
        const QDate today = QDate::currentDate();
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("shop");
        QTest::addColumn<int>("expected");
        // The three houses were added today at 10:00, yesterday at 10:00 in shop 2, and five days
        // ago. A shop of 0 stands for no limit.
        QTest::newRow("no limit") << QDate() << QDate() << 0 << 3;
        // The end date means 00:00 of that day, so today's house at 10:00 falls outside and the
        // other two are counted.
        QTest::newRow("to today: not today after midnight") << QDate() << today << 0 << 2;
        QTest::newRow("from today") << today << QDate() << 0 << 1;
        // The start includes yesterday at 10:00, and the end at today's midnight leaves out
        // today's house, so one remains.
        QTest::newRow("from yesterday to today") << today.addDays(-1) << today << 0 << 1;
        QTest::newRow("second shop") << QDate() << QDate() << 2 << 1;
    }
    void dateAndShopLimits()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, shop);
        QFETCH(int, expected);
        const QDate today = QDate::currentDate();
        addHouse(9001, "测试区", QDateTime(today, QTime(10, 0)));
        addHouse(9002, "测试区", QDateTime(today.addDays(-1), QTime(10, 0)), 2);
        addHouse(9003, "测试区", QDateTime(today.addDays(-5), QTime(10, 0)));
        TStatisticianFrm& frm = open();
        choose(frm, "区域");
        setDate(frm, "dtpBeginDate1", from);
        setDate(frm, "dtpEndDate1", to);
        auto* shops = frm.findChild<QComboBox*>("cmbShop1");
        // The entry for no limit carries -1 as its data. The check below is needed because
        // findData also returns -1, as an index, when it finds nothing.
        shops->setCurrentIndex(shops->findData(shop == 0 ? -1 : shop));
        QVERIFY(shops->currentIndex() >= 0);
        // The limits alone change nothing on the chart; this second click counts with them.
        choose(frm, "区域");
        int n = 0;
        // The space after the name separates it from the count in the label. With no such slice
        // the number stays 0.
        for (QPieSlice* s : frm.Series()->slices())
            if (s->label().startsWith("测试区 "))
                n = int(s->value());
        QCOMPARE(n, expected);
    }

    void switchingToClientsKeepsTheResultUntilAnItemIsChosen()
    {
        TStatisticianFrm& frm = open();
        choose(frm, "区域");
        const QStringList before = slices(frm);
        // Fills the item list for clients but starts no count, so chart and title still describe
        // the houses until an item is clicked.
        frm.findChild<QComboBox*>("cmbTable1")->setCurrentIndex(1);
        QStringList items;
        frm.Counts()->ListItems(1, items);
        auto* list = frm.findChild<QListWidget*>("ListBox1");
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->text();
        QCOMPARE(shown, items);
        QCOMPARE(slices(frm), before);
        QCOMPARE(title(frm), QStringLiteral("房源 . 区域"));
        choose(frm, "类型");
        // The first word of the title changes now, with the count, and not when the kind was
        // switched.
        QCOMPARE(title(frm), QStringLiteral("客户 . 类型"));
        QCOMPARE(sliceSum(frm), count("select count(*) from client where abs(IsRecycle)=0"));
    }

    void printsTheChartToPdf()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath("统计.pdf");
        TStatisticianFrm& frm = open();
        choose(frm, "区域");
        // Redirects the dialog's printer to a PDF file, then ends the dialog by setting the result
        // and hiding it, so accept() of the print dialog does not run.
        ModalHook::push([&](QDialog* d) {
            auto* print = qobject_cast<QPrintDialog*>(d);
            QVERIFY(print);
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(pdf);
            d->setResult(QDialog::Accepted);
            d->hide();
        });
        QVERIFY(ModalHook::clickButton(&frm, "PrintBtn1"));
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        // Looks for the page entry followed by a line end or a space, because "/Type /Pages", the
        // node that groups the pages, begins with the same text. The chart must fit on one page.
        QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);
        QVERIFY(Messages::shown().isEmpty());
    }
};

AGENCY_TEST_ON_ENGINES(TestStatistician, Delivered)
#include "tst_statistician.moc"

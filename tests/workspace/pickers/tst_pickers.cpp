// The check-list picker and the house finder: comma text, pre-ticked items,
// the ticked result, and the finder's lists, "不限" rules and date ranges.
#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QtTest>
#include <functional>

#include "core/errors.h"
#include "core/messages.h"
#include "core/options.h"
#include "core/ui/modaldialog.h"
#include "core/utils.h"
#include "data/shopset.h"
#include "testdb.h"
#include "workspace/editors/housefinderwfrm.h"
#include "workspace/editors/qxctrls.h"
#include "workspace/pickers/multipickerfrm.h"

namespace {
using FinderRead = std::function<QVariant(const THouseFinderwFrm&)>;

// Maps a criterion's name to the getter that reads it, so that data rows can name a getter as
// plain text. Each name used in a `value` column must be listed here: QHash::value() gives an
// empty function for an unknown key, and calling that throws.
const QHash<QString, FinderRead>& finderReads()
{
    // Built on the first call and kept, which makes returning a reference valid.
    static const QHash<QString, FinderRead> reads = {
        {"City", [](const THouseFinderwFrm& f) { return QVariant(f.City()); }},
        {"HouseName", [](const THouseFinderwFrm& f) { return QVariant(f.HouseName()); }},
        {"Address", [](const THouseFinderwFrm& f) { return QVariant(f.Address()); }},
        {"Code", [](const THouseFinderwFrm& f) { return QVariant(f.Code()); }},
        {"Keys", [](const THouseFinderwFrm& f) { return QVariant(f.Keys()); }},
        {"VisitHandman", [](const THouseFinderwFrm& f) { return QVariant(f.VisitHandman()); }},
        {"Room", [](const THouseFinderwFrm& f) { return QVariant(f.Room()); }},
        {"Hall", [](const THouseFinderwFrm& f) { return QVariant(f.Hall()); }},
        {"FundFrom", [](const THouseFinderwFrm& f) { return QVariant(f.FundFrom()); }},
        {"RentTo", [](const THouseFinderwFrm& f) { return QVariant(f.RentTo()); }},
        {"FloorFrom", [](const THouseFinderwFrm& f) { return QVariant(f.FloorFrom()); }},
        {"FloorTo", [](const THouseFinderwFrm& f) { return QVariant(f.FloorTo()); }},
        {"AreaFrom", [](const THouseFinderwFrm& f) { return QVariant(f.AreaFrom()); }},
        {"BuildYearFrom", [](const THouseFinderwFrm& f) { return QVariant(f.BuildYearFrom()); }},
    };
    return reads;
}

// Types into either kind of field. For a combo box this sets the edit text and selects no item, so
// values outside its list, such as "三", can be entered. It works only while the combo box is
// editable, and a null or other widget is left alone.
void setText(QWidget* w, const QString& text)
{
    if (auto* c = qobject_cast<QComboBox*>(w))
        c->setEditText(text);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
}
}  // namespace

// Most tests read the finder's getters straight from a form that is never shown. Only the
// check-list test and finderValues() run a dialog, each with a script queued beforehand.
class TestPickers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Drops scripts and messages of the previous test, so a failed one cannot steer the dialogs of
    // the next.
    void init()
    {
        Messages::clearShown();
        ModalHook::clear();
    }
    // Every dialog was scripted: nothing waited for a user.
    void cleanupTestCase() { QCOMPARE(ModalHook::unscripted(), 0); }

    // Each row is checked in both directions, so `items` and `text` must be exact counterparts.
    // Input that splits but would never be written that way belongs in
    // commaTextSplitsAtUnquotedBlanks().
    void commaText_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QStringList{"空调", "冰箱"} << "空调,冰箱";
        QTest::newRow("comma quoted") << QStringList{"a,b", "c"} << "\"a,b\",c";
        QTest::newRow("blank quoted") << QStringList{"地铁 1号线"} << "\"地铁 1号线\"";
        // The item say "hi" contains blanks and quotes: each inner quote is doubled and the whole
        // is put in quotes, giving "say ""hi""".
        QTest::newRow("quote doubled") << QStringList{"say \"hi\""} << "\"say \"\"hi\"\"\"";
        QTest::newRow("none") << QStringList{} << "";
    }
    void commaText()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, text);
        QCOMPARE(CommaTextJoin(items), text);
        QCOMPARE(CommaTextSplit(text), items);
    }

    void commaTextSplitsAtUnquotedBlanks()
    {
        // Blanks at both ends are dropped, and a comma followed by two blanks counts as one
        // separator, so three items remain.
        QCOMPARE(CommaTextSplit(" 空调 冰箱,  洗衣机 "), (QStringList{"空调", "冰箱", "洗衣机"}));
        // Nothing follows the last comma, yet it still produces an item, an empty one. A trailing
        // blank, as above, does not.
        QCOMPARE(CommaTextSplit("a,"), (QStringList{"a", ""}));
    }

    void pickerPreTicksAndReturnsTickedItemsInListOrder()
    {
        TOptions options;
        const QString list = options.GetList(10);
        const QStringList choices = OptionChoices(list);
        // With at least four choices the positions 0, 1, 2 and last are all different, which the
        // ticking below depends on.
        QVERIFY(choices.size() > 3);
        // Runs inside PickMulti() below, so `choices` must be complete before that call.
        ModalHook::push([&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("选择"));
            auto* box = d->findChild<QListWidget*>("CheckListBox1");
            QVERIFY(box);
            QCOMPARE(box->count(), choices.size());
            QStringList ticked;
            // Collected in list order. The call passes the third choice before the first, so the
            // comparison also shows that the order of the given text does not matter.
            for (int i = 0; i < box->count(); ++i)
                if (box->item(i)->checkState() == Qt::Checked)
                    ticked << box->item(i)->text();
            // "不存在" is not an item and ticks nothing.
            QCOMPARE(ticked, (QStringList{choices[0], choices[2]}));
            // A double click toggles: untick the first, tick the second and the last.
            box->doItemsLayout();
            // Starts with items 0 and 2 ticked. Toggling 0, 1 and the last one leaves 1, 2 and the
            // last, which is the result expected below. The size is cast so that all list elements
            // are ints.
            for (int i : {0, 1, int(choices.size()) - 1}) {
                const QRect r = box->visualItemRect(box->item(i));
                // Mouse events go to the viewport, which is the widget that receives them in an
                // item view, and the item rectangles use its coordinates.
                QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, r.center());
                QTest::mouseDClick(box->viewport(), Qt::LeftButton, {}, r.center());
            }
            ModalHook::clickButton(d, "OkBtn1");
        });
        // A marker value: OK must overwrite it, and Cancel, tested further down, must leave it
        // untouched.
        QString result = "unchanged";
        QVERIFY(PickMulti(list, choices[2] + ",不存在," + choices[0], &result));
        // The result is comma text in list order, so choices that contain blanks or commas come
        // back quoted.
        QCOMPARE(result, CommaTextJoin({choices[1], choices[2], choices.last()}));
        // Checked here because this class has no cleanup() that does it after each test.
        QCOMPARE(ModalHook::pending(), 0);

        // On Cancel the function returns false, and the caller can keep using its old text.
        ModalHook::push([](QDialog* d) { ModalHook::clickButton(d, "CancelBtn1"); });
        result = "unchanged";
        QVERIFY(!PickMulti(list, choices[0], &result));
        QCOMPARE(result, QStringLiteral("unchanged"));
    }

    void finderStartsClearedWithItsLists()
    {
        TOptions options;
        // Given the same options object that supplies the expected lists below, so both sides read
        // the same choices.
        THouseFinderwFrm f(&options);
        QCOMPARE(f.windowTitle(), QStringLiteral("房源查找"));
        QCOMPARE(f.findChild<QTabWidget*>("PageControl1")->currentIndex(), 0);
        // Each combo box with the number of the option list that must fill it, entry for entry and
        // in the same order.
        const std::pair<const char*, int> lists[] = {{"cmbCity1", 48},     {"cmbDistrict1", 0},  {"cmbPlace1", 32},
                                                     {"cmbHouseType1", 1}, {"cmbPropRight1", 5}, {"cmbCanSchool1", 28},
                                                     {"cmbPurpose1", 9},   {"cmbComeFrom1", 33}, {"cmbState1", 41}};
        for (const auto& [name, list] : lists) {
            auto* c = f.findChild<QComboBox*>(name);
            QVERIFY2(c, name);
            QStringList items;
            for (int i = 0; i < c->count(); ++i)
                items << c->itemText(i);
            QCOMPARE(items, options.Choices(list));
            // Filled, but with nothing chosen. A combo box left on its first item would silently
            // narrow the search.
            QCOMPARE(c->currentText(), QString());
        }
        auto* floors = f.findChild<QComboBox*>("cmbFloor1");
        // The offered floors start below ground at -1, which is why -1 cannot stand for "not
        // given" in FloorFrom().
        QCOMPARE(floors->count(), 31);
        QCOMPARE(floors->itemText(0), QStringLiteral("-1"));
        QCOMPARE(f.findChild<QComboBox*>("cmbBuildYear1")->itemText(0), QStringLiteral("2010"));
        QCOMPARE(f.findChild<QComboBox*>("cmbRentFund2")->count(), 17);
        auto* billmen = f.findChild<QComboBox*>("cmbBillman1");
        QVERIFY(billmen->findText("wangfang") >= 0);
        QVERIFY(billmen->findText("sa") >= 0);
        // Filled lists of people must also start without a choice.
        QCOMPARE(f.findChild<QComboBox*>("cmbVizman1")->currentText(), QString());
        auto* shops = f.findChild<QComboBox*>("cmbShop1");
        // One entry per shop with no extra "不限" line, so the position in the box equals the row in
        // the shop set. finderShopIdIsTheChosenShopsId() builds on that.
        QCOMPARE(shops->count(), SharedShopSet().DataSet()->RecordCount());
        QCOMPARE(f.ShopId(), -1);
        // While their check box is not ticked, the date pickers are disabled and show "不限" in
        // place of a date.
        for (const char* name : {"dtpBilDateBgn1", "dtpBilDateEnd1", "dtpVizDate1", "dtpVizDate2"}) {
            auto* p = f.findChild<TqxDateTimePicker*>(name);
            QVERIFY2(p && !p->isEnabled(), name);
            QCOMPARE(p->editor()->text(), QStringLiteral("不限"));
        }
        // Nothing chosen: every criterion at its not-given value.
        QCOMPARE(f.FloorFrom(), -5);
        QCOMPARE(f.FloorTo(), -1);
        QCOMPARE(f.Room(), -1);
        QVERIFY(!f.CanSettle());
        // An invalid date means no limit on that side.
        QVERIFY(!f.BillFrom().isValid());
        QVERIFY(!f.VisitTo().isValid());
        QCOMPARE(f.City(), QString());
    }

    // `control` is the object name of the field, `value` the key in finderReads(). `expected`
    // carries the type as well: a string for text criteria, an int for numbers.
    void finderValues_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QVariant>("expected");
        // "不限" reads as an empty string, the same as a field left blank.
        QTest::newRow("city 不限") << "cmbCity1"
                                   << "不限"
                                   << "City" << QVariant(QString());
        QTest::newRow("city") << "cmbCity1"
                              << "成都"
                              << "City" << QVariant("成都");
        // The house name loses its outer blanks, while the address and the code in the next two
        // rows keep theirs.
        QTest::newRow("house name trimmed") << "edtHouseName1"
                                            << " 锦城 "
                                            << "HouseName" << QVariant("锦城");
        QTest::newRow("address as typed") << "edtAddress1"
                                          << " 春熙路 "
                                          << "Address" << QVariant(" 春熙路 ");
        QTest::newRow("code as typed") << "edtCodes1"
                                       << "FY0 "
                                       << "Code" << QVariant("FY0 ");
        QTest::newRow("keys 不限") << "edtKeys1"
                                   << "不限"
                                   << "Keys" << QVariant(QString());
        QTest::newRow("visit handman") << "cmbVizman1"
                                       << "lina"
                                       << "VisitHandman" << QVariant("lina");
        QTest::newRow("room") << "cmbRoomQty1"
                              << "3"
                              << "Room" << QVariant(3);
        QTest::newRow("room 不限") << "cmbRoomQty1"
                                   << "不限"
                                   << "Room" << QVariant(-1);
        // 0 is a real answer and must not be confused with a criterion that was not given.
        QTest::newRow("hall 0") << "cmbHallQty1"
                                << "0"
                                << "Hall" << QVariant(0);
        // Blanks around a number are ignored: " 50 " reads as 50.
        QTest::newRow("fund blanks") << "cmbFundBgn1"
                                     << " 50 "
                                     << "FundFrom" << QVariant(50);
        QTest::newRow("rent to") << "cmbRentFund2"
                                 << "2500"
                                 << "RentTo" << QVariant(2500);
        QTest::newRow("floor from basements") << "cmbFloor1"
                                              << "-1"
                                              << "FloorFrom" << QVariant(-1);
        // The lowest floor tested, one above the not-given value -5.
        QTest::newRow("floor from -4") << "cmbFloor1"
                                       << "-4"
                                       << "FloorFrom" << QVariant(-4);
        QTest::newRow("floor from 不限") << "cmbFloor1"
                                         << "不限"
                                         << "FloorFrom" << QVariant(-5);
        // Comes back as -1, which for the upper bound means no limit.
        QTest::newRow("floor to -1 no bound") << "cmbFloorCount1"
                                              << "-1"
                                              << "FloorTo" << QVariant(-1);
        QTest::newRow("floor to") << "cmbFloorCount1"
                                  << "12"
                                  << "FloorTo" << QVariant(12);
        QTest::newRow("area from") << "cmbBldAreaBgn1"
                                   << "90"
                                   << "AreaFrom" << QVariant(90);
        QTest::newRow("build year") << "cmbBuildYear1"
                                    << "2005"
                                    << "BuildYearFrom" << QVariant(2005);
    }
    void finderValues()
    {
        QFETCH(QString, control);
        QFETCH(QString, text);
        QFETCH(QString, value);
        QFETCH(QVariant, expected);
        THouseFinderwFrm f;
        // The text is entered while the dialog is open and the getters are called after it has
        // closed, so the form has to keep its contents past OK.
        ModalHook::push([&](QDialog* d) {
            setText(d->findChild<QWidget*>(control), text);
            ModalHook::clickButton(d, "OkBtn1");
        });
        QCOMPARE(ExecModal(&f), int(QDialog::Accepted));
        QCOMPARE(finderReads().value(value)(f), expected);
    }

    // One field each for rooms, floors and prices, all fed the same unreadable text.
    void finderNumberThatIsNoNumberFails_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("value");
        QTest::newRow("room") << "cmbRoomQty1"
                              << "Room";
        QTest::newRow("floor") << "cmbFloor1"
                               << "FloorFrom";
        QTest::newRow("fund") << "cmbFundBgn1"
                              << "FundFrom";
    }
    void finderNumberThatIsNoNumberFails()
    {
        QFETCH(QString, control);
        QFETCH(QString, value);
        THouseFinderwFrm f;
        // Entering the text raises nothing. The error comes only when the getter converts it, so
        // code that reads the finder must be ready for AgencyError.
        setText(f.findChild<QWidget*>(control), "三");
        try {
            finderReads().value(value)(f);
            // Reached only if the getter returned a value, for example by treating the text as not
            // given.
            QFAIL("no error");
        } catch (const AgencyError& e) {
            // The message repeats the typed text in quotes, so the user can find the wrong field.
            QCOMPARE(e.message(), QStringLiteral("\"三\" 不是有效的整数."));
        }
    }

    // Each row ties a check box to the two pickers it switches.
    void finderDateRangesCountOnlyWhenTicked_data()
    {
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("bill") << "CheckBox1"
                              << "dtpBilDateBgn1"
                              << "dtpBilDateEnd1";
        QTest::newRow("visit") << "CheckBox2"
                               << "dtpVizDate1"
                               << "dtpVizDate2";
    }
    void finderDateRangesCountOnlyWhenTicked()
    {
        QFETCH(QString, check);
        QFETCH(QString, from);
        QFETCH(QString, to);
        THouseFinderwFrm f;
        const bool bill = check == "CheckBox1";
        // Lambdas and not stored values, because the same getters are read again after every
        // change of the check box.
        auto readFrom = [&] { return bill ? f.BillFrom() : f.VisitFrom(); };
        auto readTo = [&] { return bill ? f.BillTo() : f.VisitTo(); };
        auto* box = f.findChild<QCheckBox*>(check);
        auto* p1 = f.findChild<TqxDateTimePicker*>(from);
        auto* p2 = f.findChild<TqxDateTimePicker*>(to);
        QVERIFY(!readFrom().isValid());
        box->setChecked(true);
        QVERIFY(p1->isEnabled() && p2->isEnabled());
        // Ticking the box replaces the "不限" text, even before a date has been set.
        QVERIFY(p1->editor()->text() != QStringLiteral("不限"));
        // Set with a time of 15:00, but the getter returns a plain date, so only 2026-01-05 is
        // compared.
        p1->SetAsDateTime(QDateTime(QDate(2026, 1, 5), QTime(15, 0)));
        p2->SetAsDateTime(QDateTime(QDate(2026, 2, 1), QTime(9, 0)));
        QCOMPARE(readFrom(), QDate(2026, 1, 5));
        QCOMPARE(readTo(), QDate(2026, 2, 1));
        // The dates were set a moment ago, yet once the box is unticked both getters must be
        // invalid again: the check box decides, not the picker's contents.
        box->setChecked(false);
        QVERIFY(!p1->isEnabled());
        QCOMPARE(p2->editor()->text(), QStringLiteral("不限"));
        QVERIFY(!readFrom().isValid());
        QVERIFY(!readTo().isValid());
    }

    void finderShopIdIsTheChosenShopsId()
    {
        THouseFinderwFrm f;
        TShopSet& shops = SharedShopSet();
        // Rows 0 and 1 are both used below.
        QVERIFY(shops.DataSet()->RecordCount() >= 2);
        auto* box = f.findChild<QComboBox*>("cmbShop1");
        // Not editable, so the box can only hold one of the listed shops and ShopId() need not
        // deal with free text.
        QVERIFY(!box->isEditable());
        box->setCurrentIndex(1);
        QCOMPARE(box->currentText(), VarToStr(shops.ShopNameFld->ValueAt(1)));
        // The chosen position is used as the row in the shop set, so box and set must stay in the
        // same order.
        QCOMPARE(f.ShopId(), VarToInt(shops.IdFld->ValueAt(1)));
        // The way back: an Id is turned into the position of its shop.
        f.SetShopId(VarToInt(shops.IdFld->ValueAt(0)));
        QCOMPARE(box->currentIndex(), 0);
        // An Id that no shop has clears the choice, so the shop selected just before does not
        // remain.
        f.SetShopId(9999);
        QCOMPARE(f.ShopId(), -1);
    }
};

// As in the palette tests, the moc output is included because the Q_OBJECT class lives in this
// source file.
AGENCY_TEST_ON_ENGINES(TestPickers, Delivered)
#include "tst_pickers.moc"

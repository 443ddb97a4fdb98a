// The house editor on both engines: every property through its control, the
// column widths, masking, the sale and rent switches, the price helpers, the
// closing checks, numbering, facility pickers and the bad-number messages.
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QtTest>
#include <functional>

#include "core/errors.h"
#include "core/keyvalue.h"
#include "core/messages.h"
#include "core/money.h"
#include "core/options.h"
#include "core/ui/modaldialog.h"
#include "data/schema.h"
#include "testdb.h"
#include "testui.h"
#include "workspace/editors/houseeditorfrm.h"
#include "workspace/editors/qxctrls.h"
#include "workspace/pickers/multipickerfrm.h"

namespace {
using TestUi::child;
using TestUi::info;

// Gives the text as the user sees it, so a masked box returns the mask and a memo returns line
// feeds. A widget of another type reads as an empty string, just like an empty box; pass only
// these three kinds.
QString textOf(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    if (auto* m = qobject_cast<const QPlainTextEdit*>(w))
        return m->toPlainText();
    return {};
}

// Writes into the control and bypasses the property, which stands for typing. A combo box must be
// editable for this to work, and a widget of another type is ignored.
void setTextOf(QWidget* w, const QString& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setEditText(text);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        m->setPlainText(text);
}

// A dialog that passes every closing check.
void fillValid(THouseEditorFrm* ed)
{
    // The deal type comes first because writing it clears the sale and rent amounts; set last, it
    // would wipe the fund and price below.
    ed->SetDealType("出售");
    ed->SetCity("成都");
    ed->SetDistrict("锦江区");
    ed->SetHouseName("锦城花园");
    ed->SetLinkTel("13800001111");
    // The area is entered as text, like typed input. It also fits the prices: 60 times 10000
    // divided by 85 is 7058.8, close to the 7059 set below.
    child(ed, "edtBuildArea1")->setProperty("text", "85");
    ed->SetFund(Money(60));
    ed->SetPrice(Money(7059));
}

void focusOn(QWidget* w)
{
    // A widget gets the focus only in the active window, and the masked boxes react to focus.
    // Activating the window first makes setFocus take effect at once.
    QApplication::setActiveWindow(w->window());
    w->setFocus();
}

// Turns an expected failure into a comparable text. If nothing is thrown, the result "no error"
// differs from the expected message and the comparison fails; exceptions of other types pass
// through.
QString readError(const std::function<void()>& read)
{
    try {
        read();
    } catch (const AgencyError& e) {
        return e.message();
    }
    return QStringLiteral("no error");
}
}  // namespace

// The tests reach the editor from two sides, through its properties and through its controls by
// object name, and check that both agree. Object names follow the property names, a prefix before
// and a 1 after, and many rows rely on that. Scripts for modal runs are queued in ModalHook
// beforehand. Unlike the other test class, cleanup here does not check for scripts left over, so
// some tests compare pending themselves.
class TestHouseEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Both lists are shared between tests. priceHelpers and closingChecks compare the last
        // message and the number of messages, which makes sense only from an empty start.
        Messages::clearShown();
        ModalHook::clear();
    }
    // The numbering setting is stored outside the editor, and fullAutoNumbering switches it off.
    // Resetting it here works even when that test fails halfway, because cleanup still runs then.
    void cleanup() { TKeyValue::SetValue(::Keys::FullAutoCode.Id, true); }
    // Every dialog was scripted: nothing waited for a user.
    void cleanupTestCase() { QCOMPARE(ModalHook::unscripted(), 0); }

    void propertiesRoundTrip_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        // The control's name is built from the property's: Code gives edtCode1. A property whose
        // control breaks this scheme needs a row of its own, like the confidential ones at the
        // end.
        for (const char* p :
             {"Code", "Billman", "Broker", "HouseName", "Address", "Seat", "Stairs", "Door", "OtherArea", "PropNo",
              "DealNote", "Decorations", "Utilities", "HomeWirings", "Furnitures", "Markets", "Hospitals", "Traffics"})
            QTest::newRow(p) << p << QStringLiteral("edt%1").arg(p) + "1" << QVariant("甲乙3") << "甲乙3";
        // The value need not be one of a box's choices: these combo boxes take free text, so the
        // same word serves for each of them.
        for (const char* p :
             {"State",     "ComeFrom",  "City",       "District", "Place",       "HouseType",    "Purpose",
              "Direction", "RightProp", "Burgage",    "Keys",     "MgrFundUnit", "RentFundUnit", "Decoration",
              "OutWall",   "InnerWall", "FloorBoard", "WinDoor",  "CanSchool",   "CanSettle"})
            QTest::newRow(p) << p << QStringLiteral("cmb%1").arg(p) + "1" << QVariant("不能") << "不能";
        for (const char* p : {"FloorB", "FloorCount", "Room", "Hall", "Bath", "Balcony", "BuildYear", "BuildMonth",
                              "DecorateYear", "DecorateMonth"})
            QTest::newRow(p) << p << QStringLiteral("edt%1").arg(p) + "1" << QVariant(7) << "7";
        // Floors below ground are negative, so the box must accept and return a minus sign.
        QTest::newRow("Floor below ground") << "Floor"
                                            << "edtFloor1" << QVariant(-2) << "-2";
        QTest::newRow("BuildArea") << "BuildArea"
                                   << "edtBuildArea1" << QVariant(88.5) << "88.5";
        // Four decimals must survive the trip through the box; an amount rounded to two would come
        // back as a different value.
        for (const char* p : {"MgrFund", "Fund", "Price", "RentFund"})
            QTest::newRow(p) << p << QStringLiteral("edt%1").arg(p) + "1"
                             << QVariant::fromValue(Money::FromString("1234.5678")) << "1234.5678";
        // The note is the row where the shown text differs from the value only in its line breaks:
        // CR LF in the property, a line feed in the memo.
        QTest::newRow("Note") << "Note"
                              << "edtNote1" << QVariant("第一行\r\n第二行") << "第一行\n第二行";
        QTest::newRow("BillTime") << "BillTime"
                                  << "edtBillTime1" << QVariant(QDateTime(QDate(2026, 3, 1), QTime(8, 30)))
                                  << "2026-03-01 08:30:00";
        // These six show the mask in the box while the property still returns the real value. The
        // two base prices hold free text here, not amounts.
        for (const auto& [p, c] : {std::pair{"DoorNo", "edtDoorNo1"},
                                   {"Linkman", "edtLinkman1"},
                                   {"LinkTel", "edtLinkTel1"},
                                   {"LinkNote", "MmLinkNote1"},
                                   {"BasePrice", "edtBasePrice1"},
                                   {"RentBasePrice", "edtRentBasePrice1"}})
            QTest::newRow(p) << p << c << QVariant("保密值") << "*****";
    }
    void propertiesRoundTrip()
    {
        QFETCH(QString, property);
        QFETCH(QString, control);
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        THouseEditorFrm ed;
        QWidget* box = child(&ed, control);
        const QByteArray name = property.toLatin1();
        // setProperty returns false for a name the class does not declare, so a misspelt property
        // fails here instead of quietly becoming a dynamic one. The new editor has no deal type,
        // so its sale and rent boxes are disabled, yet their properties can be written.
        QVERIFY(ed.setProperty(name, value));
        QCOMPARE(textOf(box), shown);
        QCOMPARE(ed.property(name), value);
        if (shown == TvEditorFrm::kMask)
            return;  // typing into a masked box: see confidentialBoxes
        // And typed into the control, read through the property.
        setTextOf(box, QString());
        // Emptying the box first proves that the getter reads the control. If it returned a
        // remembered value, the comparison after retyping would succeed without testing anything.
        QVERIFY(ed.property(name) != value);
        setTextOf(box, shown);
        QCOMPARE(ed.property(name), value);
    }

    void everyPropertyHasItsControl()
    {
        THouseEditorFrm ed;
        const QMetaObject* mo = ed.metaObject();
        // Counting from propertyOffset leaves out what the base classes declare. The number has to
        // be raised together with each new property, which is the reminder to give it a control.
        QCOMPARE(mo->propertyCount() - mo->propertyOffset(), 63);
        QStringList missing;
        for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i) {
            const QString p = QString::fromLatin1(mo->property(i).name());
            // The deal type has no box of its own; it is put together from the check boxes cbSale1
            // and cbRent1.
            if (p == "DealType")
                continue;
            bool found = false;
            for (const char* prefix : {"edt", "cmb", "Mm"})
                found = found || ed.findChild<QWidget*>(QLatin1String(prefix) + p + "1");
            // The names are collected rather than failed one at a time, so a single run reports
            // each property that lacks a control.
            if (!found)
                missing << p;
        }
        QCOMPARE(missing, QStringList());
    }

    void textBoxesTakeTheirColumnWidth()
    {
        // The widths come from the schema script itself, so a changed column makes this test fail
        // until the box follows. The match is lazy and ends at the first line that begins with the
        // closing bracket and semicolon, which keeps later tables out.
        const QRegularExpression table(QStringLiteral("create table house \\((.*?)\\n\\);"),
                                       QRegularExpression::DotMatchesEverythingOption);
        const QString body = table.match(Schema::SchemaScript()).captured(1);
        // If the layout of the script changed and the pattern no longer matched, the loop below
        // would have nothing to check. This stops the test before that.
        QVERIFY(!body.isEmpty());
        THouseEditorFrm ed;
        int checked = 0;
        // Picks out lines such as a name, with or without square brackets, followed by TEXT(30),
        // and captures the name and the number. Multiline mode lets the caret match at each line;
        // columns of other types do not match.
        QRegularExpression column(QStringLiteral("^\\s*\\[?(\\w+)\\]?\\s+TEXT\\((\\d+)\\)"),
                                  QRegularExpression::MultilineOption);
        for (auto it = column.globalMatch(body); it.hasNext();) {
            const auto m = it.next();
            const QString name = m.captured(1);
            const int width = m.captured(2).toInt();
            // Columns the dialog has no property for are skipped, and so is DealType, which is two
            // check boxes and has no text to limit.
            if (ed.metaObject()->indexOfProperty(name.toLatin1()) < 0 || name == "DealType")
                continue;
            QWidget* box = nullptr;
            for (const char* prefix : {"edt", "cmb"})
                if (!box)
                    box = ed.findChild<QWidget*>(QLatin1String(prefix) + name + "1");
            QVERIFY2(box, qPrintable(name));
            // Longer text is cut at the width, whichever way it arrives.
            const QString longText(width + 5, QChar(0x623F));
            // QPlainTextEdit has no maximum length of its own, so the cut has to come from the
            // editor. Inserting the text follows the path of typing or pasting, with the memo
            // emptied first so that the whole width is available.
            if (auto* memo = qobject_cast<QPlainTextEdit*>(box)) {
                memo->setPlainText(QString());
                memo->insertPlainText(longText);
                QCOMPARE(memo->toPlainText().size(), width);
            } else {
                QLineEdit* line = qobject_cast<QLineEdit*>(box);
                // A combo box keeps its limit in its inner line edit, which exists only while the
                // box is editable. The check after it catches a box that is not.
                if (auto* combo = qobject_cast<QComboBox*>(box))
                    line = combo->lineEdit();
                QVERIFY2(line, qPrintable(name));
                QCOMPARE(line->maxLength(), width);
                // For the confidential boxes only the limit of the line is compared here. Writing
                // their property puts the mask in the box, so the text in it is not the value.
                if (name != "BasePrice" && name != "RentBasePrice" && name != "DoorNo" && name != "Linkman" &&
                    name != "LinkTel") {
                    QVERIFY(ed.setProperty(name.toLatin1(), longText));
                    QCOMPARE(ed.property(name.toLatin1()).toString().size(), width);
                }
            }
            ++checked;
        }
        // The count also guards the pattern above: if it matched fewer columns, the loop would
        // pass with less work done. It changes along with the schema.
        QCOMPARE(checked, 44);  // every text column the dialog edits
    }

    void noteCountsLineBreaksAsStored()
    {
        THouseEditorFrm ed;
        auto* memo = child<QPlainTextEdit>(&ed, "edtNote1");
        // The text is 249 letters, a break and three more letters. Counted as CR LF the break
        // takes two places, 249+2=251, and the limit falls between them. The whole break is
        // dropped along with everything after it.
        memo->insertPlainText(QString(249, QLatin1Char('a')) + "\nbcd");
        QCOMPARE(ed.Note(), QString(249, QLatin1Char('a')));  // a line break is CR LF: no half of it stays
    }

    void pickListsComeFromTheOptionLists()
    {
        // The editor receives a pointer to the options. Declaring them first means they are
        // destroyed last and stay valid for as long as the editor lives.
        TOptions options;
        THouseEditorFrm ed(&options);
        // Each box is paired with the number of its option list. Two boxes can share a list: the
        // units for the management fund and the rent both use 30.
        const std::pair<const char*, int> lists[] = {
            {"cmbComeFrom1", 33},    {"cmbState1", 41},       {"cmbCity1", 48},     {"cmbDistrict1", 0},
            {"cmbPlace1", 32},       {"cmbHouseType1", 1},    {"cmbDirection1", 3}, {"cmbDecoration1", 4},
            {"cmbBurgage1", 40},     {"cmbRightProp1", 5},    {"cmbPurpose1", 9},   {"cmbOutWall1", 26},
            {"cmbInnerWall1", 34},   {"cmbFloorBoard1", 27},  {"cmbWinDoor1", 35},  {"cmbCanSchool1", 28},
            {"cmbMgrFundUnit1", 30}, {"cmbRentFundUnit1", 30}};
        auto itemsOf = [](QComboBox* c) {
            QStringList items;
            for (int i = 0; i < c->count(); ++i)
                items << c->itemText(i);
            return items;
        };
        for (const auto& [name, list] : lists) {
            auto* c = child<QComboBox>(&ed, name);
            // An empty option list would equal an empty box, so the list must have content for the
            // next comparison to mean anything.
            QVERIFY2(!options.Choices(list).isEmpty(), name);
            QCOMPARE(itemsOf(c), options.Choices(list));
            QVERIFY(c->isEditable());
            // A combo box selects its first item by itself when it is filled. The editor has to
            // clear that, or a new house would carry values nobody chose.
            QCOMPARE(c->currentText(), QString());
        }
        // These two lists are fixed in the editor and do not come from the options.
        QCOMPARE(itemsOf(child<QComboBox>(&ed, "cmbKeys1")), (QStringList{"有", "无"}));
        QCOMPARE(itemsOf(child<QComboBox>(&ed, "cmbCanSettle1")), (QStringList{"能", "不能"}));
        auto* pages = child<QTabWidget>(&ed, "PageControl1");
        QCOMPARE(pages->currentIndex(), 0);
        QCOMPARE(pages->tabText(0), QStringLiteral("基本信息"));
        QCOMPARE(pages->tabText(1), QStringLiteral("其他信息"));
        // The broker cannot be typed in, but the property still writes the box, as
        // propertiesRoundTrip shows.
        QVERIFY(!child(&ed, "edtBroker1")->isEnabled());
    }

    void confidentialBoxes_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("control");
        QTest::newRow("DoorNo") << "DoorNo"
                                << "edtDoorNo1";
        QTest::newRow("Linkman") << "Linkman"
                                 << "edtLinkman1";
        QTest::newRow("LinkTel") << "LinkTel"
                                 << "edtLinkTel1";
        QTest::newRow("LinkNote") << "LinkNote"
                                  << "MmLinkNote1";
        QTest::newRow("BasePrice") << "BasePrice"
                                   << "edtBasePrice1";
        QTest::newRow("RentBasePrice") << "RentBasePrice"
                                       << "edtRentBasePrice1";
    }
    void confidentialBoxes()
    {
        QFETCH(QString, property);
        QFETCH(QString, control);
        const QByteArray name = property.toLatin1();
        THouseEditorFrm ed;
        // Both deal types are switched on because the base price boxes are disabled otherwise, and
        // a disabled box cannot take the focus.
        ed.SetDealType("租售");
        QWidget* box = child(&ed, control);
        QWidget* other = child(&ed, "edtHouseName1");
        ed.setProperty(name, "老值");
        QCOMPARE(textOf(box), TvEditorFrm::kMask);
        // The window must be visible before focus can move into a box, and the mask follows the
        // focus.
        ed.show();
        focusOn(box);
        QCOMPARE(textOf(box), QStringLiteral("老值"));  // shown only while focused
        setTextOf(box, "新值");
        // Read while the box still has the focus: the getter must not wait for the focus to leave
        // before it knows the new text.
        QCOMPARE(ed.property(name).toString(), QStringLiteral("新值"));
        focusOn(other);
        QCOMPARE(textOf(box), TvEditorFrm::kMask);
        // Checked again after the mask is back, so that the mask itself is never returned as the
        // value.
        QCOMPARE(ed.property(name).toString(), QStringLiteral("新值"));
        focusOn(box);
        setTextOf(box, "  ");
        focusOn(other);
        QCOMPARE(textOf(box), QString());  // blanks: an empty box, no mask
        // The blanks are kept as typed in the property although the box now looks empty. Blank
        // text therefore has to be recognised where it matters, as the closing checks do.
        QCOMPARE(ed.property(name).toString(), QStringLiteral("  "));
        // Written while another box has the focus, an empty value must leave the box empty; a mask
        // there would suggest a hidden value.
        ed.setProperty(name, QString());
        QCOMPARE(textOf(box), QString());
    }

    void saleAndRentSwitches_data()
    {
        QTest::addColumn<QString>("check");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("masked");
        // Each row names a check box, the boxes it controls and the one among them that is
        // confidential.
        QTest::newRow("sale") << "cbSale1" << QStringList{"edtFund1", "edtPrice1", "edtBasePrice1"} << "BasePrice";
        QTest::newRow("rent") << "cbRent1" << QStringList{"edtRentFund1", "cmbRentFundUnit1", "edtRentBasePrice1"}
                              << "RentBasePrice";
    }
    void saleAndRentSwitches()
    {
        QFETCH(QString, check);
        QFETCH(QStringList, boxes);
        QFETCH(QString, masked);
        THouseEditorFrm ed;
        auto* cb = child<QCheckBox>(&ed, check);
        QCOMPARE(cb->text(), check == "cbSale1" ? QStringLiteral("出售") : QStringLiteral("出租"));
        // A new editor starts with both switches off, so the boxes must be disabled and empty
        // before anything is clicked.
        for (const QString& b : boxes)
            QVERIFY2(!child(&ed, b)->isEnabled() && textOf(child(&ed, b)).isEmpty(), qPrintable(b));
        cb->click();
        for (const QString& b : boxes) {
            QVERIFY2(child(&ed, b)->isEnabled(), qPrintable(b));
            setTextOf(child(&ed, b), "1500");
        }
        // Replaces the 1500 typed above with a value set through the property, which the box hides
        // behind the mask.
        ed.setProperty(masked.toLatin1(), "底价保密");
        cb->click();
        for (const QString& b : boxes)
            QVERIFY2(!child(&ed, b)->isEnabled() && textOf(child(&ed, b)).isEmpty(), qPrintable(b));
        // The box being empty is not enough for a confidential field, because its value is held
        // apart from what is shown. The property is read to make sure that the hidden value is
        // gone too.
        QCOMPARE(ed.property(masked.toLatin1()).toString(), QString());
        cb->click();  // ticking again brings nothing back
        for (const QString& b : boxes)
            QVERIFY2(child(&ed, b)->isEnabled() && textOf(child(&ed, b)).isEmpty(), qPrintable(b));
    }

    void dealType_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("sale");
        QTest::addColumn<bool>("rent");
        QTest::addColumn<QString>("read");
        QTest::newRow("sale") << "出售" << true << false << "出售";
        QTest::newRow("rent") << "出租" << false << true << "出租";
        QTest::newRow("both") << "租售" << true << true << "租售";
        QTest::newRow("none") << "" << false << false << "";
        // A word that is neither sale, rent nor both ticks nothing and reads back as empty, not as
        // the word written.
        QTest::newRow("other") << "全部" << false << false << "";
    }
    void dealType()
    {
        QFETCH(QString, value);
        QFETCH(bool, sale);
        QFETCH(bool, rent);
        QFETCH(QString, read);
        THouseEditorFrm ed;
        // Both groups are filled first, so that the clearing at the end can be seen. It holds even
        // for the row that writes the same deal type again.
        ed.SetDealType("租售");
        ed.SetFund(Money(60));
        ed.SetRentFund(Money(2000));
        ed.SetDealType(value);
        QCOMPARE(child<QCheckBox>(&ed, "cbSale1")->isChecked(), sale);
        QCOMPARE(child<QCheckBox>(&ed, "cbRent1")->isChecked(), rent);
        QCOMPARE(ed.DealType(), read);
        // Writing the deal type starts both groups afresh.
        QCOMPARE(ed.Fund(), Money());
        QCOMPARE(ed.RentFund(), Money());
    }

    // The total is in units of ten thousand and the unit price in single yuan. Fund from price:
    // 8000*75/10000=60. Price from fund: 60*10000/75=8000.
    void priceHelpers_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("fund");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("message");
        QTest::newRow("fund from price") << "edtFund1"
                                         << ""
                                         << "8000"
                                         << "75"
                                         << "60"
                                         << "";
        // 12345*88.88/10000 is 109.72236, which is rounded to four decimals and gives 109.7224.
        QTest::newRow("fund rounded") << "edtFund1"
                                      << ""
                                      << "12345"
                                      << "88.88"
                                      << "109.7224"
                                      << "";
        // Without an area the total becomes 0, which shows as an empty box. The old 9 is replaced
        // and no message appears, unlike in the other direction, where the area is the divisor.
        QTest::newRow("fund zero area") << "edtFund1"
                                        << "9"
                                        << "8000"
                                        << ""
                                        << ""
                                        << "";
        QTest::newRow("price from fund") << "edtPrice1"
                                         << "60"
                                         << ""
                                         << "75"
                                         << "8000"
                                         << "";
        // 100*10000/3 is 333333.33; the fraction is cut off and not rounded. The negative row
        // below tells cutting from rounding down, which would give -333334.
        QTest::newRow("price cut to whole yuan") << "edtPrice1"
                                                 << "100"
                                                 << ""
                                                 << "3"
                                                 << "333333"
                                                 << "";
        QTest::newRow("price cut toward zero") << "edtPrice1"
                                               << "-100"
                                               << ""
                                               << "3"
                                               << "-333333"
                                               << "";
        const QString zero = info("建筑面积为0, 无法从售价算出单价.");
        // An empty area counts as 0. The price stays at 5, because the message replaces the
        // calculation.
        QTest::newRow("price empty area") << "edtPrice1"
                                          << "60"
                                          << "5"
                                          << ""
                                          << "5" << zero;
        QTest::newRow("price zero area") << "edtPrice1"
                                         << "60"
                                         << "5"
                                         << "0"
                                         << "5" << zero;
        // Bad input is the user's to correct: an information box, no fault report.
        QTest::newRow("price bad area") << "edtPrice1"
                                        << "60"
                                        << "5"
                                        << "八十"
                                        << "5" << info("\"八十\" 不是有效的数字.");
        QTest::newRow("fund bad price") << "edtFund1"
                                        << "7"
                                        << "8千"
                                        << "75"
                                        << "7" << info("\"8千\" 不是有效的数字.");
    }
    void priceHelpers()
    {
        QFETCH(QString, target);
        QFETCH(QString, fund);
        QFETCH(QString, price);
        QFETCH(QString, area);
        QFETCH(QString, result);
        QFETCH(QString, message);
        THouseEditorFrm ed;
        // Selling is switched on first: a disabled box receives no double click, and writing the
        // deal type later would clear the two amounts.
        ed.SetDealType("出售");
        setTextOf(child(&ed, "edtFund1"), fund);
        setTextOf(child(&ed, "edtPrice1"), price);
        setTextOf(child(&ed, "edtBuildArea1"), area);
        ed.show();
        // The double click goes to the box to be calculated; the other two supply the numbers.
        QTest::mouseDClick(child(&ed, target), Qt::LeftButton);
        QCOMPARE(textOf(child(&ed, target)), result);
        // Rows without a message expect an empty text here, which relies on init having cleared
        // the messages before the row.
        QCOMPARE(Messages::lastText(), message);
    }

    void closingChecks_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        // The constants are in the order in which the checks run: deal type, required fields, sale
        // prices, rent. Rows with two faults, such as "dealNone,city", expect the message of the
        // earlier check.
        const QString m1 = info("出售或出租至少要选一项");
        const QString m2 = info("城市、区域、物业名称、联系电话、建筑面积为必填项.");
        const QString m3 = info("出售房源必须填写售价及单价.");
        const QString m4 = info("出租房源必须填写租价.");
        QTest::newRow("valid") << ""
                               << "";
        QTest::newRow("no deal type") << "dealNone" << m1;
        QTest::newRow("deal type before the required fields") << "dealNone,city" << m1;
        QTest::newRow("no city") << "city" << m2;
        QTest::newRow("no district") << "district" << m2;
        QTest::newRow("blank telephone") << "telBlank" << m2;
        QTest::newRow("blank house name") << "nameBlank" << m2;
        QTest::newRow("no area") << "area" << m2;
        // The check asks whether the area box has text and not whether the number is above zero,
        // so a typed 0 is accepted.
        QTest::newRow("area 0 passes") << "area0"
                                       << "";
        QTest::newRow("required fields before prices") << "city,fund" << m2;
        QTest::newRow("sale without fund") << "fund" << m3;
        QTest::newRow("sale with blank unit price") << "priceBlank" << m3;
        // The sale stays ticked from fillValid with valid prices, so this row reaches the rent
        // check with both deal types on.
        QTest::newRow("rent without rent") << "rent" << m4;
        QTest::newRow("rent with rent") << "rent,rentFund"
                                        << "";
    }
    void closingChecks()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        // Maps the words of the change column to actions on a valid dialog. A word missing here
        // yields an empty std::function, and calling that throws.
        const QHash<QString, std::function<void(THouseEditorFrm*)>> changes = {
            {"dealNone", [](THouseEditorFrm* ed) { ed->SetDealType(""); }},
            {"city", [](THouseEditorFrm* ed) { ed->SetCity(""); }},
            {"district", [](THouseEditorFrm* ed) { ed->SetDistrict(""); }},
            {"telBlank", [](THouseEditorFrm* ed) { ed->SetLinkTel("   "); }},
            {"nameBlank", [](THouseEditorFrm* ed) { ed->SetHouseName("  "); }},
            {"area", [](THouseEditorFrm* ed) { setTextOf(child(ed, "edtBuildArea1"), ""); }},
            {"area0", [](THouseEditorFrm* ed) { setTextOf(child(ed, "edtBuildArea1"), "0"); }},
            {"fund", [](THouseEditorFrm* ed) { ed->SetFund(Money()); }},
            {"priceBlank", [](THouseEditorFrm* ed) { setTextOf(child(ed, "edtPrice1"), " "); }},
            {"rent", [](THouseEditorFrm* ed) { child<QCheckBox>(ed, "cbRent1")->setChecked(true); }},
            {"rentFund", [](THouseEditorFrm* ed) { ed->SetRentFund(Money(1800)); }},
        };
        THouseEditorFrm ed;
        ModalHook::push([&](QDialog* d) {
            // The dialog handed to the script is the one given to ExecModal below, so the cast to
            // the editor's type holds.
            auto* e = static_cast<THouseEditorFrm*>(d);
            fillValid(e);
            // Changes are applied from left to right. Skipping empty parts makes the empty string
            // of the valid row mean no change at all.
            for (const QString& c : change.split(',', Qt::SkipEmptyParts))
                changes.value(c)(e);
            ModalHook::clickButton(d, "OkBtn1");
            QCOMPARE(d->isVisible(), !message.isEmpty());  // a failed check keeps it open
        });
        const int result = ExecModal(&ed);
        // For a row with a message the result must not be Accepted, although the script clicked
        // OK.
        QCOMPARE(result, message.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
        // Exactly one message: the first failed check ends the closing attempt, and later ones do
        // not add theirs.
        QCOMPARE(Messages::shown().size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QCOMPARE(Messages::lastText(), message);
        if (change == "area0")
            QCOMPARE(ed.BuildArea(), 0.0);
    }

    // The untouched editor has no deal type and would fail the first closing check on OK. Cancel
    // shows no message, so the checks did not run.
    void cancelIsNeverChecked()
    {
        THouseEditorFrm ed;
        ModalHook::push([](QDialog* d) { ModalHook::clickButton(d, "CancelBtn1"); });
        QCOMPARE(ExecModal(&ed), int(QDialog::Rejected));
        QVERIFY(Messages::shown().isEmpty());
    }

    // Zero and empty are the same to these fields: a 0 written leaves the box empty, and the empty
    // box reads back as 0 without an error. For the bill time, which nobody set, empty reads as an
    // invalid date.
    void zeroShowsAnEmptyBox()
    {
        THouseEditorFrm ed;
        ed.SetFloor(0);
        ed.SetRoom(0);
        ed.SetBuildArea(0);
        ed.SetMgrFund(Money());
        for (const char* b : {"edtFloor1", "edtRoom1", "edtBuildArea1", "edtMgrFund1"})
            QCOMPARE(textOf(child(&ed, b)), QString());
        QCOMPARE(ed.Floor(), 0);
        QCOMPARE(ed.BuildArea(), 0.0);
        QCOMPARE(ed.MgrFund(), Money());
        QVERIFY(!ed.BillTime().isValid());
    }

    void badNumbersFailOnRead_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("message");
        QTest::newRow("floor") << "edtFloor1"
                               << "五"
                               << "Floor"
                               << "\"五\" 不是有效的整数.";
        // 5.5 is a number but not a whole one, so it fails in an integer field and gets the
        // message for integers.
        QTest::newRow("floor decimal") << "edtFloorCount1"
                                       << "5.5"
                                       << "FloorCount"
                                       << "\"5.5\" 不是有效的整数.";
        QTest::newRow("area") << "edtBuildArea1"
                              << "八十"
                              << "BuildArea"
                              << "\"八十\" 不是有效的数字.";
        QTest::newRow("fund") << "edtFund1"
                              << "六十"
                              << "Fund"
                              << "\"六十\" 不是有效的数字.";
        // A thousands separator is not accepted: "8,000" is refused and not read as 8000 or 8.
        QTest::newRow("price") << "edtPrice1"
                               << "8,000"
                               << "Price"
                               << "\"8,000\" 不是有效的数字.";
        QTest::newRow("bill time") << "edtBillTime1"
                                   << "昨天"
                                   << "BillTime"
                                   << "\"昨天\" 不是有效的日期.";
    }
    void badNumbersFailOnRead()
    {
        QFETCH(QString, control);
        QFETCH(QString, text);
        QFETCH(QString, property);
        QFETCH(QString, message);
        THouseEditorFrm ed;
        // OK passes (the closing checks look at text only), then the read
        // fails; shown again, the dialog still holds everything typed.
        ModalHook::push([&](QDialog* d) {
            auto* e = static_cast<THouseEditorFrm*>(d);
            fillValid(e);
            // The contact name is confidential. With the focus in its box the text below is typed
            // where the value can be seen, as a user would do it.
            focusOn(child(d, "edtLinkman1"));
            setTextOf(child(d, "edtLinkman1"), "张先生");
            // Comes after fillValid, so that the wrong text replaces a valid area, fund or price.
            setTextOf(child(d, control), text);
            ModalHook::clickButton(d, "OkBtn1");
        });
        QCOMPARE(ExecModal(&ed), int(QDialog::Accepted));
        // The dialog has already closed with Accepted at this point. The error appears only when
        // the property is read, so a caller must be ready for AgencyError from a getter even after
        // OK.
        QCOMPARE(readError([&] { ed.property(property.toLatin1()); }), message);
        // The same editor object is run a second time, which is how a user gets to correct the
        // entry without typing everything again.
        ModalHook::push([&](QDialog* d) {
            auto* e = static_cast<THouseEditorFrm*>(d);
            QCOMPARE(textOf(child(d, control)), text);
            // The name was still being edited when the dialog closed; its value must have survived
            // the closing and the reopening.
            QCOMPARE(e->Linkman(), QStringLiteral("张先生"));
            QCOMPARE(e->LinkTel(), QStringLiteral("13800001111"));
            QCOMPARE(textOf(child(d, "edtLinkTel1")), TvEditorFrm::kMask);
            QCOMPARE(e->HouseName(), QStringLiteral("锦城花园"));
            ModalHook::clickButton(d, "CancelBtn1");
        });
        QCOMPARE(ExecModal(&ed), int(QDialog::Rejected));
        // Proves that both scripts ran. If the second one had been left out, the comparisons
        // inside it would not have happened.
        QCOMPARE(ModalHook::pending(), 0);
    }

    void fullAutoNumbering_data()
    {
        QTest::addColumn<bool>("fullAuto");
        QTest::addColumn<QString>("firstFocus");
        QTest::newRow("on") << true << "edtHouseName1";
        QTest::newRow("off") << false << "edtCode1";
    }
    void fullAutoNumbering()
    {
        QFETCH(bool, fullAuto);
        QFETCH(QString, firstFocus);
        // The setting is written before the editor is built, because the state of the code box is
        // compared right after construction.
        TKeyValue::SetValue(::Keys::FullAutoCode.Id, fullAuto);
        THouseEditorFrm ed;
        QCOMPARE(child(&ed, "edtCode1")->isEnabled(), !fullAuto);
        QString focused;
        ModalHook::push([&](QDialog* d) {
            // Without a focused widget the name stays empty, which gives a readable mismatch
            // instead of a crash on a null pointer.
            focused = d->focusWidget() ? d->focusWidget()->objectName() : QString();
            ModalHook::clickButton(d, "CancelBtn1");
        });
        ExecModal(&ed);
        // With automatic numbering the code box is disabled and cannot take the focus, so entry
        // starts at the house name.
        QCOMPARE(focused, firstFocus);
    }

    // The button numbers do not follow the order of the boxes: Button3 belongs to HomeWirings and
    // Button2 to Markets. Change a row as a whole.
    void facilityPickers_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("list");
        QTest::newRow("Utilities") << "Button1"
                                   << "edtUtilities1" << 36;
        QTest::newRow("HomeWirings") << "Button3"
                                     << "edtHomeWirings1" << 7;
        QTest::newRow("Furnitures") << "Button5"
                                    << "edtFurnitures1" << 37;
        QTest::newRow("Markets") << "Button2"
                                 << "edtMarkets1" << 39;
        QTest::newRow("Hospitals") << "Button4"
                                   << "edtHospitals1" << 38;
        QTest::newRow("Traffics") << "Button6"
                                  << "edtTraffics1" << 10;
    }
    void facilityPickers()
    {
        QFETCH(QString, button);
        QFETCH(QString, box);
        QFETCH(int, list);
        TOptions options;
        const QStringList choices = options.Choices(list);
        // The test uses the first two choices by index, so a shorter list must stop it here.
        QVERIFY(choices.size() >= 2);
        THouseEditorFrm ed(&options);
        auto* edit = child<QLineEdit>(&ed, box);
        // The second choice is put in the box beforehand, so the picker has to open with exactly
        // that line ticked.
        edit->setText(choices[1]);
        QStringList offered, preTicked;
        ModalHook::push([&](QDialog* d) {
            auto* items = child<QListWidget>(d, "CheckListBox1");
            for (int i = 0; i < items->count(); ++i) {
                offered << items->item(i)->text();
                if (items->item(i)->checkState() == Qt::Checked)
                    preTicked << items->item(i)->text();
            }
            // The first line is ticked after the second one was already set, yet the result must
            // be in the order of the list, first choice before second.
            items->item(0)->setCheckState(Qt::Checked);
            ModalHook::clickButton(d, "OkBtn1");
        });
        child<QPushButton>(&ed, button)->click();
        QCOMPARE(offered, choices);
        QCOMPARE(preTicked, QStringList{choices[1]});
        QCOMPARE(edit->text(), CommaTextJoin({choices[0], choices[1]}));
        // Cancel leaves the box alone.
        ModalHook::push([](QDialog* d) { ModalHook::clickButton(d, "CancelBtn1"); });
        // Opens the picker again with the two lines in the box; the script queued above has to be
        // in place before this click.
        child<QPushButton>(&ed, button)->click();
        QCOMPARE(edit->text(), CommaTextJoin({choices[0], choices[1]}));
        QCOMPARE(ModalHook::pending(), 0);
    }

    // A pick that does not fit the column is refused with a message and the
    // picker stays open: a cut list is never stored.
    void facilityPickNeverCutsTheList_data()
    {
        QTest::addColumn<int>("ticked");
        QTest::addColumn<bool>("fits");
        // Eight lines make 47 characters; the box holds 30.
        QTest::newRow("all eight") << 8 << false;
        // Each line has five characters, plus a comma between lines. Six make 6*5+5=35, over the
        // limit of 30; five make 5*5+4=29 and fit.
        QTest::newRow("six, one too many") << 6 << false;
        QTest::newRow("five, 29 characters") << 5 << true;
    }
    void facilityPickNeverCutsTheList()
    {
        QFETCH(int, ticked);
        QFETCH(bool, fits);
        TOptions options;
        QStringList lines;
        // Numbers of a single digit keep each line at five characters, which the lengths in the
        // data rows depend on.
        for (int i = 1; i <= 8; ++i)
            lines << QStringLiteral("地铁%1号线").arg(i);
        // List 10 is the one behind Button6 and the traffic box. It is replaced before the editor
        // is built and the picker opened.
        options.SetList(10, lines.join("\r\n"));
        THouseEditorFrm ed(&options);
        auto* box = child<QLineEdit>(&ed, "edtTraffics1");
        QCOMPARE(box->maxLength(), 30);
        // This text is not among the lines of the list. After a refusal it must still be there;
        // after a pick that fits, the box holds just the picked lines.
        box->setText("公交27路");
        const QString picked = CommaTextJoin(lines.mid(0, ticked));
        bool openAfterOk = false;
        ModalHook::push([&](QDialog* d) {
            auto* items = child<QListWidget>(d, "CheckListBox1");
            // Each tick is set outright in both directions, so the result does not depend on what
            // the picker ticked when it opened.
            for (int i = 0; i < items->count(); ++i)
                items->item(i)->setCheckState(i < ticked ? Qt::Checked : Qt::Unchecked);
            ModalHook::clickButton(d, "OkBtn1");
            // Whether the dialog is still visible right after OK tells a refusal from an accepted
            // pick. A refused picker then has to be cancelled, or it would stay open.
            openAfterOk = d->isVisible();
            if (openAfterOk)
                ModalHook::clickButton(d, "CancelBtn1");
        });
        child<QPushButton>(&ed, "Button6")->click();
        QCOMPARE(ModalHook::pending(), 0);
        QCOMPARE(openAfterOk, !fits);
        if (fits) {
            QCOMPARE(Messages::shown().size(), 0);
            QCOMPARE(box->text(), picked);
        } else {
            // The message names the limit of the box, 30, which the length check above has
            // confirmed.
            QCOMPARE(Messages::lastText(), info(TMultiPickerFrm::kTooLong.arg(30)));
            // Makes sure that the row really asks for more than the box can hold, so that the
            // refusal has the right cause.
            QVERIFY(picked.size() > 30);
            QCOMPARE(box->text(), QStringLiteral("公交27路"));
        }
    }
};

// Names the class to run, in place of a main function. The moc include below belongs after the
// class, whose Q_OBJECT code has to be compiled in this same unit.
AGENCY_TEST_ON_ENGINES(TestHouseEditor, Delivered)
#include "tst_houseeditor.moc"

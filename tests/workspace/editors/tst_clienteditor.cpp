// The client editor, driven offscreen on both engines: defaults and pick
// lists, property round trips, masking, typed number reading, the closing
// check and the column widths of its boxes.
#include <QApplication>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QtTest>

#include "core/database.h"
#include "core/errors.h"
#include "core/keyvalue.h"
#include "core/messages.h"
#include "core/options.h"
#include "core/ui/modaldialog.h"
#include "data/schema.h"
#include "testdb.h"
#include "testui.h"
#include "workspace/editors/clienteditorfrm.h"
#include "workspace/editors/qxctrls.h"

namespace {
using TestUi::child;
// The closing check compares this with the whole message text, so the leading CR LF and the
// trailing tab are part of the expected value.
const QString kRequired = QStringLiteral("\r\n客户姓名、联系电话、性别、区域为必填项.\t");

// Width of every TEXT(n) column of a table, by column name.
QHash<QString, int> textWidths(const QString& table)
{
    // The widths are parsed from the schema script itself instead of being repeated here, so a
    // column widened in the schema changes what the boxes are measured against.
    const QString script = Schema::SchemaScript();
    // The " (" after the name keeps a table whose name merely begins with the wanted one from
    // matching. The search is case sensitive, so the script has to spell the statement exactly
    // this way.
    const qsizetype start = script.indexOf(QStringLiteral("create table %1 (").arg(table));
    // The first ");" after the start ends the table, so columns of later tables stay out of the
    // result.
    const qsizetype end = script.indexOf(QStringLiteral(");"), start);
    QHash<QString, int> out;
    // MultilineOption lets ^ match at the start of each line, so there is at most one match per
    // line. A line such as "[Abc] TEXT(20)," gives Abc and 20, with or without the brackets;
    // columns of another type do not match and are absent from the hash.
    static const QRegularExpression col(QStringLiteral("^\\s*\\[?(\\w+)\\]?\\s+TEXT\\((\\d+)\\)"),
                                        QRegularExpression::MultilineOption);
    auto it = col.globalMatch(script.mid(start, end - start));
    while (it.hasNext()) {
        const auto m = it.next();
        out.insert(m.captured(1), m.captured(2).toInt());
    }
    return out;
}

// The box that carries a column: edtLinkTel1 / cmbSex1 carry LinkTel / Sex.
QString columnOf(const QWidget* box)
{
    // Drops a three-letter prefix and one trailing digit, so edtCode1 becomes Code1 and then Code.
    // A name of three characters or fewer must not get here, because chopped(1) needs at least one
    // character left to cut.
    return box->objectName().mid(3).chopped(1);
}

// Types into a box as a user does: focus in, text, focus out (which is what
// hands a masked box's text to its property).
void typeInto(QWidget* dialog, QWidget* box, const QString& text)
{
    // Focus only takes effect in the active window. Without this, setFocus() would merely be
    // remembered and the box would get neither the focus-in nor the focus-out event.
    QApplication::setActiveWindow(dialog);
    box->setFocus();
    // The new text replaces the old contents. On a line edit, setText() still cuts at maxLength,
    // which the column width test relies on, but it emits textChanged without textEdited. A widget
    // of another kind keeps its contents and only has the focus passed through it.
    if (auto* e = qobject_cast<QLineEdit*>(box))
        e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(box))
        c->setEditText(text);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(box))
        m->setPlainText(text);
    // Giving the focus to the address box is what makes the typed box lose it, so the dialog must
    // own an edtAddress1. When the address box is itself the target, the focus simply stays there.
    child<QWidget>(dialog, "edtAddress1")->setFocus();
}

}  // namespace

// Tests build their own dialogs, so what they share is global: the message log, the queue of modal
// scripts, the numbering option and the database. A slot ending in _data supplies the rows for the
// slot of the same name, which then runs once per row.
class TestClientEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // messages or scripts of the one before. Full automatic numbering is the common starting
    // point; codeBoxFollowsFullAutoNumbering turns it off for one of its rows, and later tests
    // must not inherit that.
    void init()
    {
        Messages::clearShown();
        ModalHook::clear();
        TKeyValue::SetValue(Keys::FullAutoCode.Id, true);
    }
    // A script still queued here means the dialog it was meant for never ran, so the checks inside
    // it were skipped. The test then fails instead of passing silently.
    void cleanup() { QCOMPARE(ModalHook::pending(), 0); }

    void newClientDefaults()
    {
        TClientEditorFrm ed;
        QCOMPARE(ed.windowTitle(), QStringLiteral("客户"));
        // The deal type comes from a pair of radio buttons, so a new client already has a value
        // here. That is why it is tested apart from the properties that must be empty.
        QCOMPARE(ed.DealType(), QStringLiteral("求购"));
        // On failure the message is the unexpected value itself, which has to serve as the clue to
        // the property it came from.
        for (const QString& v :
             {ed.Code(),      ed.State(),      ed.ComeFrom(),   ed.Billman(),    ed.Broker(),    ed.Linkman(),
              ed.LinkTel(),   ed.LinkNote(),   ed.Sex(),        ed.IdCode(),     ed.Address(),   ed.Industry(),
              ed.HouseName(), ed.Place(),      ed.City(),       ed.District(),   ed.HouseType(), ed.Purpose(),
              ed.Direction(), ed.Decoration(), ed.RoomCircum(), ed.LiveCircum(), ed.Note()})
            QVERIFY2(v.isEmpty(), qPrintable(v));
        QVERIFY(!ed.BillTime().isValid());
        QCOMPARE(ed.Room1(), 0);
        QCOMPARE(ed.Area2(), 0.0);
        QCOMPARE(ed.Fund1(), Money());
        // The broker cannot be typed in this dialog, although SetBroker() can still fill the box.
        // The column width test therefore checks the length limit of this box but does not type
        // into it.
        QVERIFY(!child<QWidget>(&ed, "edtBroker1")->isEnabled());

        // Pick lists come from the option lists of the database.
        TOptions options;
        // Pairs a box with the number of the option list that must fill it; the number is passed
        // unchanged to Choices().
        const std::pair<const char*, int> lists[] = {{"cmbCity1", 48},     {"cmbDistrict1", 0},   {"cmbHouseType1", 1},
                                                     {"cmbDirection1", 3}, {"cmbDecoration1", 4}, {"cmbPurpose1", 9},
                                                     {"cmbComeFrom1", 33}, {"cmbState1", 43},     {"cmbIndustry1", 46}};
        for (const auto& [name, list] : lists) {
            auto* box = child<QComboBox>(&ed, name);
            QStringList items;
            for (int i = 0; i < box->count(); ++i)
                items << box->itemText(i);
            // Without this, an empty box would equal an empty option list and the comparison below
            // would prove nothing. The box name is the failure message, since the loop covers
            // several boxes.
            QVERIFY2(!items.isEmpty(), name);
            // List equality covers order and repeated entries as well as the set of items.
            QCOMPARE(items, options.Choices(list));
            // An editable box also accepts a value that is missing from its list, so a stored
            // value that was later dropped from the options can still be shown.
            QVERIFY(box->isEditable());
        }
        // This box is compared with fixed texts and not with an option list, and the order of the
        // two entries counts.
        auto* sex = child<QComboBox>(&ed, "cmbSex1");
        QCOMPARE(sex->count(), 2);
        QCOMPARE(sex->itemText(0), QStringLiteral("男"));
        QCOMPARE(sex->itemText(1), QStringLiteral("女"));
    }

    void codeBoxFollowsFullAutoNumbering_data()
    {
        QTest::addColumn<bool>("fullAuto");
        QTest::newRow("full auto: code disabled, focus on district") << true;
        QTest::newRow("manual: code enabled and focused") << false;
    }
    void codeBoxFollowsFullAutoNumbering()
    {
        QFETCH(bool, fullAuto);
        // The option is written before the dialog is built, so the row's value is in place
        // whenever the dialog reads it, in its constructor or on being shown.
        TKeyValue::SetValue(Keys::FullAutoCode.Id, fullAuto);
        TClientEditorFrm ed;
        auto* code = child<QWidget>(&ed, "edtCode1");
        QCOMPARE(code->isEnabled(), !fullAuto);
        ed.show();
        QApplication::setActiveWindow(&ed);
        // A disabled widget cannot hold the focus, so with full numbering the first focus has to
        // land elsewhere, on the district. hasFocus() is true only in an active window, hence the
        // activation above.
        QWidget* expected = fullAuto ? child<QWidget>(&ed, "cmbDistrict1") : code;
        QVERIFY(expected->hasFocus());
    }

    void propertiesRoundTrip()
    {
        // The dialog stays hidden while the values are written and read, so the properties must
        // work without any focus change. Paired boxes get different values, such as 2 and 3 rooms,
        // so that a getter wired to the wrong box of a pair shows up.
        TClientEditorFrm ed;
        ed.SetCode("KH00021");
        ed.SetState("有效");
        ed.SetComeFrom("来电");
        ed.SetBillman("zhangwei");
        ed.SetBillTime(QDate(2026, 3, 5));
        ed.SetBroker("lina");
        ed.SetLinkman("赵先生");
        ed.SetLinkTel("13912345678");
        ed.SetLinkNote("晚上联系\r\n周末有空");
        ed.SetSex("女");
        ed.SetIdCode("510104199001011234");
        ed.SetAddress("成都市青羊区");
        ed.SetIndustry("金融");
        ed.SetDealType("求租");
        ed.SetRoom1(2);
        ed.SetRoom2(3);
        ed.SetArea1(65.5);
        ed.SetArea2(90);
        // Four decimals check that the price survives its trip through the text box without being
        // rounded to two.
        ed.SetFund1(Money::FromString("1500.1234"));
        ed.SetFund2(Money(3000));
        ed.SetHouseName("天府花园");
        ed.SetPlace("春熙路");
        ed.SetCity("成都");
        ed.SetDistrict("青羊区");
        ed.SetHouseType("多层住宅");
        ed.SetPurpose("住宅");
        ed.SetDirection("南");
        ed.SetDecoration("精装");
        ed.SetRoomCircum("家电齐全");
        ed.SetLiveCircum("地铁");
        ed.SetNote("第一行\r\n第二行");

        QCOMPARE(ed.Code(), QStringLiteral("KH00021"));
        QCOMPARE(ed.State(), QStringLiteral("有效"));
        QCOMPARE(ed.ComeFrom(), QStringLiteral("来电"));
        QCOMPARE(ed.Billman(), QStringLiteral("zhangwei"));
        // The text is checked as well as the date: month and day are padded with zeros, so 5 March
        // 2026 shows as 2026-03-05.
        QCOMPARE(child<QLineEdit>(&ed, "edtBillTime1")->text(), QStringLiteral("2026-03-05"));
        QCOMPARE(ed.BillTime(), QDate(2026, 3, 5));
        QCOMPARE(ed.Broker(), QStringLiteral("lina"));
        QCOMPARE(ed.Linkman(), QStringLiteral("赵先生"));
        QCOMPARE(ed.LinkTel(), QStringLiteral("13912345678"));
        // QPlainTextEdit hands its text back with bare LF line ends, so the CR LF expected here
        // has to be restored by the property.
        QCOMPARE(ed.LinkNote(), QStringLiteral("晚上联系\r\n周末有空"));
        QCOMPARE(ed.Sex(), QStringLiteral("女"));
        QCOMPARE(ed.IdCode(), QStringLiteral("510104199001011234"));
        QCOMPARE(ed.Address(), QStringLiteral("成都市青羊区"));
        QCOMPARE(ed.Industry(), QStringLiteral("金融"));
        QCOMPARE(ed.DealType(), QStringLiteral("求租"));
        QCOMPARE(ed.Room1(), 2);
        QCOMPARE(ed.Room2(), 3);
        QCOMPARE(ed.Area1(), 65.5);
        QCOMPARE(ed.Area2(), 90.0);
        QCOMPARE(ed.Fund1(), Money::FromString("1500.1234"));
        QCOMPARE(ed.Fund2(), Money(3000));
        QCOMPARE(ed.HouseName(), QStringLiteral("天府花园"));
        QCOMPARE(ed.Place(), QStringLiteral("春熙路"));
        QCOMPARE(ed.City(), QStringLiteral("成都"));
        QCOMPARE(ed.District(), QStringLiteral("青羊区"));
        QCOMPARE(ed.HouseType(), QStringLiteral("多层住宅"));
        QCOMPARE(ed.Purpose(), QStringLiteral("住宅"));
        QCOMPARE(ed.Direction(), QStringLiteral("南"));
        QCOMPARE(ed.Decoration(), QStringLiteral("精装"));
        QCOMPARE(ed.RoomCircum(), QStringLiteral("家电齐全"));
        QCOMPARE(ed.LiveCircum(), QStringLiteral("地铁"));
        QCOMPARE(ed.Note(), QStringLiteral("第一行\r\n第二行"));  // stored memos break lines with CR LF

        // The confidential boxes never show their values without the focus.
        QCOMPARE(child<QLineEdit>(&ed, "edtLinkman1")->text(), TvEditorFrm::kMask);
        // The real values were read through the properties just above, so the mask replaces only
        // what is displayed. Reading the widget's text in place of the property would return the
        // mask.
        QCOMPARE(child<QLineEdit>(&ed, "edtLinkTel1")->text(), TvEditorFrm::kMask);
        QCOMPARE(child<QPlainTextEdit>(&ed, "memLinkNote1")->toPlainText(), TvEditorFrm::kMask);
        ed.show();
        QApplication::setActiveWindow(&ed);
        // Entering the box swaps the mask for the real number. The dialog has to be visible and
        // active first, or the box would not receive the focus.
        child<QWidget>(&ed, "edtLinkTel1")->setFocus();
        QCOMPARE(child<QLineEdit>(&ed, "edtLinkTel1")->text(), QStringLiteral("13912345678"));
    }

    void dealType_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("read");
        QTest::newRow("buy") << "求购"
                             << "求购";
        QTest::newRow("rent") << "求租"
                              << "求租";
        QTest::newRow("other value selects rent") << "租售"
                                                  << "求租";
        QTest::newRow("empty selects rent") << ""
                                            << "求租";
    }
    void dealType()
    {
        QFETCH(QString, written);
        QFETCH(QString, read);
        TClientEditorFrm ed;
        // Only the exact text for buying selects that button; anything else falls to renting, so a
        // value such as 租售 is read back as 求租 and not as it was written.
        ed.SetDealType(written);
        QCOMPARE(ed.DealType(), read);
        // The button is checked too, so that a property which merely remembered its text would not
        // pass.
        QCOMPARE(child<QRadioButton>(&ed, "rbBorrow1")->isChecked(), read == QStringLiteral("求租"));
    }

    void numberBoxes_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("error");
        // Whole-number boxes and decimal boxes report different texts, with %1 standing for the
        // input as typed. For 三 in a rooms box the full message is "三" 不是有效的整数. In the rows that
        // expect an error the value column is only a filler.
        const QString integer = QStringLiteral("\"%1\" 不是有效的整数.");
        const QString number = QStringLiteral("\"%1\" 不是有效的数字.");
        QTest::newRow("rooms") << "edtRoom1"
                               << "3" << 3.0 << "";
        QTest::newRow("rooms to below from") << "edtRoom2"
                                             << "2" << 2.0 << "";
        QTest::newRow("empty reads 0") << "edtRoom1"
                                       << "" << 0.0 << "";
        QTest::newRow("rooms in words") << "edtRoom1"
                                        << "三" << 0.0 << integer.arg("三");
        QTest::newRow("fractional rooms") << "edtRoom2"
                                          << "2.5" << 0.0 << integer.arg("2.5");
        QTest::newRow("area") << "edtArea1"
                              << "85.5" << 85.5 << "";
        QTest::newRow("area in words") << "edtArea2"
                                       << "八十" << 0.0 << number.arg("八十");
        QTest::newRow("price") << "edtFund1"
                               << "4500.25" << 4500.25 << "";
        QTest::newRow("price with unit") << "edtFund2"
                                         << "12万" << 0.0 << number.arg("12万");
    }
    void numberBoxes()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(QString, error);
        TClientEditorFrm ed;
        ed.findChild<QLineEdit*>(box)->setText(text);
        // Brings the int, double and Money properties to one type so that a single comparison
        // serves all rows. The last return handles edtFund2, so a row for a new box needs its own
        // branch, or it would read that price instead.
        const std::function<double()> read = [&]() -> double {
            if (box == "edtRoom1")
                return ed.Room1();
            if (box == "edtRoom2")
                return ed.Room2();
            if (box == "edtArea1")
                return ed.Area1();
            if (box == "edtArea2")
                return ed.Area2();
            if (box == "edtFund1")
                return ed.Fund1().ToDouble();
            return ed.Fund2().ToDouble();
        };
        // Both directions are covered. If 三 were quietly read as 0, the value comparison would
        // pass and the check on error would fail; if a good number threw, its message would be
        // compared with an empty text and fail in the handler.
        try {
            QCOMPARE(read(), value);
            QVERIFY2(error.isEmpty(), "no conversion error");
        } catch (const AgencyError& e) {
            QCOMPARE(e.message(), error);
        }
    }

    // Zero is displayed as an empty box, and an empty box reads as 0, so the two agree. Room1 is
    // first set to 4 to show that writing 0 clears existing text and does not just leave an
    // untouched box empty.
    void zeroEmptiesTheNumberBoxes()
    {
        TClientEditorFrm ed;
        ed.SetRoom1(4);
        ed.SetRoom1(0);
        ed.SetArea2(0);
        ed.SetFund1(Money());
        for (const char* name : {"edtRoom1", "edtArea2", "edtFund1"})
            QCOMPARE(child<QLineEdit>(&ed, name)->text(), QString());
        QCOMPARE(ed.Room1(), 0);
    }

    void closingCheck_data()
    {
        QTest::addColumn<QString>("linkman");
        QTest::addColumn<QString>("tel");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("district");
        QTest::addColumn<bool>("closes");
        QTest::newRow("complete") << "赵先生"
                                  << "139"
                                  << "男"
                                  << "锦江区" << true;
        // Blanks count as a name but not as a telephone number, as the row for a blank telephone
        // shows. Trimming both fields alike would break one of the two rows.
        QTest::newRow("name of blanks passes") << "  "
                                               << "139"
                                               << "男"
                                               << "锦江区" << true;
        QTest::newRow("no name") << ""
                                 << "139"
                                 << "男"
                                 << "锦江区" << false;
        QTest::newRow("telephone of blanks") << "赵先生"
                                             << "   "
                                             << "男"
                                             << "锦江区" << false;
        QTest::newRow("no telephone") << "赵先生"
                                      << ""
                                      << "男"
                                      << "锦江区" << false;
        QTest::newRow("no sex") << "赵先生"
                                << "139"
                                << ""
                                << "锦江区" << false;
        QTest::newRow("no district") << "赵先生"
                                     << "139"
                                     << "女"
                                     << "" << false;
    }
    void closingCheck()
    {
        QFETCH(QString, linkman);
        QFETCH(QString, tel);
        QFETCH(QString, sex);
        QFETCH(QString, district);
        QFETCH(bool, closes);
        TClientEditorFrm ed;
        ed.SetLinkman(linkman);
        ed.SetLinkTel(tel);
        ed.SetSex(sex);
        ed.SetDistrict(district);
        bool openAfterOk = false;
        // Queued before ExecModal() and run while the dialog is open, which is why it can write to
        // the local flag by reference. Visibility is recorded straight after OK; a refused dialog
        // then has to be cancelled, because otherwise ExecModal() would not return.
        ModalHook::push([&](QDialog* d) {
            ModalHook::clickButton(d, "OkBtn1");
            openAfterOk = d->isVisible();
            if (openAfterOk)
                ModalHook::clickButton(d, "CancelBtn1");
        });
        const int result = ExecModal(&ed);
        // A refused row ends as Rejected through the Cancel click, so the flag below is needed as
        // well to prove that OK itself left the dialog open.
        QCOMPARE(result == QDialog::Accepted, closes);
        QCOMPARE(openAfterOk, !closes);
        if (closes) {
            QVERIFY(Messages::shown().isEmpty());
        } else {
            // Exactly one message, although one text names all the required fields: the check does
            // not report field by field.
            QCOMPARE(Messages::shown().size(), 1);
            QCOMPARE(Messages::shown().first().kind, MsgKind::Info);
            QCOMPARE(Messages::lastText(), kRequired);
        }
    }

    void cancelIsNeverChecked()
    {
        TClientEditorFrm ed;
        // The required boxes are still empty, so OK would be refused here. Cancel has to close the
        // dialog all the same, without a message.
        ModalHook::push([](QDialog* d) { ModalHook::clickButton(d, "CancelBtn1"); });
        QCOMPARE(ExecModal(&ed), int(QDialog::Rejected));
        QVERIFY(Messages::shown().isEmpty());
    }

    // The caller reads an area it cannot convert, reports it and shows the
    // same dialog again: everything typed is still there.
    void reshownAfterConversionFailureKeepsEverything()
    {
        TClientEditorFrm ed;
        ModalHook::push([](QDialog* d) {
            typeInto(d, child<QWidget>(d, "edtLinkman1"), QStringLiteral("钱女士"));
            typeInto(d, child<QWidget>(d, "edtLinkTel1"), QStringLiteral("028-86660009"));
            typeInto(d, child<QWidget>(d, "cmbSex1"), QStringLiteral("女"));
            typeInto(d, child<QWidget>(d, "cmbDistrict1"), QStringLiteral("武侯区"));
            // An area in words does not stop OK: the closing check looks at the required fields
            // only, and the conversion fails later, when the caller reads the property.
            typeInto(d, child<QWidget>(d, "edtArea1"), QStringLiteral("八十"));
            typeInto(d, child<QWidget>(d, "edtFund2"), QStringLiteral("5000"));
            typeInto(d, child<QWidget>(d, "memLinkNote1"), QStringLiteral("下午\n方便"));
            ModalHook::clickButton(d, "OkBtn1");
        });
        QCOMPARE(ExecModal(&ed), int(QDialog::Accepted));
        try {
            ed.Area1();
            QFAIL("an area in words was read");
        } catch (const AgencyError& e) {
            QCOMPARE(e.message(), QStringLiteral("\"八十\" 不是有效的数字."));
        }

        QString areaShown, telShown;
        ModalHook::push([&](QDialog* d) {
            // Both texts are taken before anything is typed, so they show what the second opening
            // displays: the rejected area as it was entered, and the telephone masked again
            // because its box lacks the focus.
            areaShown = child<QLineEdit>(d, "edtArea1")->text();
            telShown = child<QLineEdit>(d, "edtLinkTel1")->text();
            typeInto(d, child<QWidget>(d, "edtArea1"), QStringLiteral("80"));
            ModalHook::clickButton(d, "OkBtn1");
        });
        QCOMPARE(ExecModal(&ed), int(QDialog::Accepted));
        QCOMPARE(areaShown, QStringLiteral("八十"));
        QCOMPARE(telShown, TvEditorFrm::kMask);
        QCOMPARE(ed.Area1(), 80.0);
        // From here on the values come from the first opening, since the second one changed only
        // the area. The note was typed with LF and is read back with CR LF.
        QCOMPARE(ed.Fund2(), Money(5000));
        QCOMPARE(ed.Linkman(), QStringLiteral("钱女士"));
        QCOMPARE(ed.LinkTel(), QStringLiteral("028-86660009"));
        QCOMPARE(ed.LinkNote(), QStringLiteral("下午\r\n方便"));
        QCOMPARE(ed.Sex(), QStringLiteral("女"));
        QCOMPARE(ed.District(), QStringLiteral("武侯区"));
    }

    // Every text box takes at most its column's width, so that what a user
    // can type is stored whole on both engines.
    void textBoxesTakeTheirColumnWidth()
    {
        const QHash<QString, int> widths = textWidths(QStringLiteral("client"));
        // If the table were not found or the pattern stopped matching, the loop below would skip
        // its boxes; this stops the test before that happens.
        QVERIFY(widths.size() > 20);
        TClientEditorFrm ed;
        ed.show();
        int checked = 0;
        for (QWidget* box : ed.findChildren<QWidget*>()) {
            if (!qobject_cast<TqxEdit*>(box) && !qobject_cast<TqxComboBox*>(box))
                continue;
            const QString column = columnOf(box);
            // Boxes for numbers and dates whose columns are not TEXT(n) have no width to compare
            // and are passed over.
            if (!widths.contains(column))
                continue;
            // A combo box is not a line edit itself; its limit sits on the inner editor, which
            // exists only while the box is editable.
            auto* line = qobject_cast<QLineEdit*>(box);
            if (!line)
                line = qobject_cast<QComboBox*>(box)->lineEdit();
            QVERIFY2(line->maxLength() == widths.value(column), qPrintable(box->objectName()));
            // 300 characters exceed the widths under test, so the box has to cut them. The
            // character takes three bytes in UTF-8, so 20 of them need 60 bytes, and a column that
            // counted bytes would not return the text whole. Disabled boxes are left alone, since
            // a user cannot type there either.
            if (box->isEnabled())
                typeInto(&ed, box, QString(300, QChar(0x623F)));
            ++checked;
        }
        // Fails when a box is renamed, removed or no longer matches a column, which the skips
        // above would otherwise hide. A new text box needs this number raised.
        QCOMPARE(checked, 21);  // every text column but the memos, DealType and Addor

        const QList<std::pair<QString, QString>> values = {{"Code", ed.Code()},
                                                           {"State", ed.State()},
                                                           {"ComeFrom", ed.ComeFrom()},
                                                           {"Billman", ed.Billman()},
                                                           {"Linkman", ed.Linkman()},
                                                           {"LinkTel", ed.LinkTel()},
                                                           {"Sex", ed.Sex()},
                                                           {"IdCode", ed.IdCode()},
                                                           {"Address", ed.Address()},
                                                           {"Industry", ed.Industry()},
                                                           {"DealType", ed.DealType()},
                                                           {"HouseName", ed.HouseName()},
                                                           {"Place", ed.Place()},
                                                           {"City", ed.City()},
                                                           {"District", ed.District()},
                                                           {"HouseType", ed.HouseType()},
                                                           {"Purpose", ed.Purpose()},
                                                           {"Direction", ed.Direction()},
                                                           {"Decoration", ed.Decoration()},
                                                           {"RoomCircum", ed.RoomCircum()},
                                                           {"LiveCircum", ed.LiveCircum()}};
        // Shows that the typing was really cut: 300 characters went in and 20 are left.
        QCOMPARE(ed.Linkman().size(), 20);
        QStringList columns{"Id"};
        QStringList params{":Id"};
        TDBParameters bound{{"Id", 9001}};
        // The three lists grow in step, so a column, its placeholder and its bound value share one
        // position. Column names become part of the statement text, while the values are only ever
        // bound.
        for (const auto& [column, value] : values) {
            columns << column;
            params << ":" + column;
            bound.append({column, value});
        }
        Database().Execute(
            QStringLiteral("insert into client(%1) values (%2)").arg(columns.join(','), params.join(',')), bound);
        // mid(1) drops Id, so field i of the result belongs to entry i of the values.
        QSqlQuery q = Database().Select(
            QStringLiteral("select %1 from client where Id=:Id").arg(columns.mid(1).join(',')), {{"Id", 9001}});
        QVERIFY(q.next());
        for (int i = 0; i < values.size(); ++i)
            QCOMPARE(q.value(i).toString(), values[i].second);
        // Removes the row again, so that the fixed Id is free and the client table is as it was.
        Database().Execute(QStringLiteral("delete from client where Id=:Id"), {{"Id", 9001}});
    }
};

// The .moc include after this is required because the Q_OBJECT class is defined in a .cpp file;
// without it the meta-object code would be missing at link time.
AGENCY_TEST_ON_ENGINES(TestClientEditor, Delivered)
#include "tst_clienteditor.moc"

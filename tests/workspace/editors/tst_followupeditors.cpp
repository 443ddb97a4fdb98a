// The visit and deal editors, the contact card and the notes and watch
// editors, driven offscreen on both engines.
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDateTimeEdit>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSqlQuery>
#include <QtTest>

#include "core/database.h"
#include "core/messages.h"
#include "core/ui/modaldialog.h"
#include "testdb.h"
#include "testui.h"
#include "workspace/editors/attentioneditorfrm.h"
#include "workspace/editors/contactfrm.h"
#include "workspace/editors/dealeditorfrm.h"
#include "workspace/editors/noteseditorfrm.h"
#include "workspace/editors/qxctrls.h"
#include "workspace/editors/visiteditorfrm.h"

namespace {
using TestUi::child;

// The items come back in display order, so comparing the result with a list checks the order of
// the choices as well as their text.
QStringList itemsOf(QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// The logins are read from the database rather than written into the tests. The order by clause
// matters: the result is compared item by item with the operator boxes, which must be sorted the
// same way.
QStringList operatorLogins()
{
    QStringList out;
    QSqlQuery q = Database().Select(QStringLiteral("select LoginId from operator order by LoginId"));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// One editor with a reminder, made by name.
std::unique_ptr<TvEditorFrm> makeEditor(const QString& kind)
{
    // Anything other than "visit" gives the deal editor, so a new kind in a data table needs its
    // own branch here, or its row would run against the wrong dialog.
    if (kind == QLatin1String("visit"))
        return std::make_unique<TVisitEditorFrm>();
    return std::make_unique<TDealEditorFrm>();
}

// HintDate is read through the concrete class, so the pointer is cast to each editor in turn. The
// second cast is dereferenced without a test: ed must be one of the two editors that makeEditor
// returns.
QVariant hintDateOf(TvEditorFrm* ed)
{
    if (auto* v = qobject_cast<TVisitEditorFrm*>(ed))
        return v->HintDate();
    return qobject_cast<TDealEditorFrm*>(ed)->HintDate();
}

// Sets an editable combo box, a line edit or a memo to a text.
void setText(QWidget* box, const QString& text)
{
    // The text goes into the control and not through the editor's setter, so a length limit on the
    // box applies as it would to typed input. A widget of another type is left unchanged without
    // any error.
    if (auto* c = qobject_cast<QComboBox*>(box))
        c->setEditText(text);
    else if (auto* e = qobject_cast<QLineEdit*>(box))
        e->setText(text);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(box))
        m->setPlainText(text);
}
}  // namespace

// Each test builds its own editor, finds the controls by object name and compares them with the
// editor's getters. Where a dialog must run, a script is queued in ModalHook before ExecModal. The
// messages shown and the queued scripts live outside the test object, so init clears them between
// tests. A slot named with _data supplies the rows for the slot of the same name.
class TestFollowUpEditors : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Both stores outlive a single test. Without the reset, a message or a queued script left
        // by one test would show up in the next.
        Messages::clearShown();
        ModalHook::clear();
    }
    // Runs after each data row. A script still queued means that a dialog the test expected was
    // never opened.
    void cleanup() { QCOMPARE(ModalHook::pending(), 0); }

    void visitDefaults()
    {
        TVisitEditorFrm ed;
        QCOMPARE(ed.windowTitle(), QStringLiteral("跟进"));
        // The default is today at the start of the day, so a new visit carries no time of day
        // until one is set.
        QCOMPARE(ed.VisDate(), QDate::currentDate().startOfDay());
        QCOMPARE(ed.VizType(), QString());
        QCOMPARE(ed.Handman(), QString());
        QCOMPARE(ed.Details(), QString());
        QCOMPARE(itemsOf(child<QComboBox>(&ed, "cmbVizType1")), QStringList({"上门", "电话", "电子邮件"}));
        const QStringList logins = operatorLogins();
        // The fixed count makes sure the query found the test operators. Without it, two empty
        // lists would compare as equal in the next check.
        QCOMPARE(logins.size(), 5);
        QCOMPARE(itemsOf(child<QComboBox>(&ed, "cmbHandman1")), logins);
        QVERIFY(child<QComboBox>(&ed, "cmbHandman1")->isEditable());
        // The getter follows the check box and not the picker: the picker already shows today's
        // date, yet the reminder date is null while CheckBox1 is off. The days behave differently
        // and read 3 although their box is disabled.
        QVERIFY(ed.HintDate().isNull());
        QCOMPARE(ed.HintDays(), 3);
        QCOMPARE(child<TqxEdit>(&ed, "edtHintDays1")->editType(), TqxEdit::EditType::Integer);
        QCOMPARE(child<TqxDateTimePicker>(&ed, "dtpHintDate1")->editor()->date(), QDate::currentDate());
        QVERIFY(!child<QCheckBox>(&ed, "CheckBox1")->isChecked());
        QVERIFY(!child<QWidget>(&ed, "dtpHintDate1")->isEnabled());
        QVERIFY(!child<QWidget>(&ed, "edtHintDays1")->isEnabled());
    }

    void visitRoundTrip()
    {
        TVisitEditorFrm ed;
        // The time is part of the test: a visit keeps 14:30, whereas the deal editor cuts its
        // signing date down to the day.
        const QDateTime when(QDate(2026, 5, 6), QTime(14, 30));
        ed.SetVisDate(when);
        ed.SetVizType("电话");
        ed.SetHandman("zhangwei");
        // A memo hands out its text with bare line feeds. The CR LF written here must come back as
        // CR LF, so the editor has to convert in both directions.
        ed.SetDetails("客户想看三楼\r\n下周再约");
        // Setting a date also ticks CheckBox1 and enables the reminder boxes, which is checked
        // further down without any click.
        ed.SetHintDate(QDate(2026, 5, 20));
        ed.SetHintDays(5);
        QCOMPARE(ed.VisDate(), when);
        QCOMPARE(ed.VizType(), QStringLiteral("电话"));
        QCOMPARE(ed.Handman(), QStringLiteral("zhangwei"));
        QCOMPARE(ed.Details(), QStringLiteral("客户想看三楼\r\n下周再约"));
        QCOMPARE(ed.HintDate(), QVariant(QDate(2026, 5, 20)));
        QVERIFY(child<QCheckBox>(&ed, "CheckBox1")->isChecked());
        QVERIFY(child<QWidget>(&ed, "dtpHintDate1")->isEnabled());
        QCOMPARE(ed.HintDays(), 5);

        // A null date is how a caller says there is no reminder: it unticks the box and disables
        // the fields again.
        ed.SetHintDate(QVariant());
        QVERIFY(ed.HintDate().isNull());
        QVERIFY(!child<QCheckBox>(&ed, "CheckBox1")->isChecked());
        QVERIFY(!child<QWidget>(&ed, "edtHintDays1")->isEnabled());
        // Zero days show as an empty box, and an empty box reads back as 0. This works although
        // the reminder is off and the box disabled at this point.
        ed.SetHintDays(0);
        QCOMPARE(child<QLineEdit>(&ed, "edtHintDays1")->text(), QString());
        QCOMPARE(ed.HintDays(), 0);
    }

    // editorsCloseWithoutChecks uses these rows too, so a kind added here runs through both tests.
    void reminderSwitch_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("visit") << "visit";
        QTest::newRow("deal") << "deal";
    }
    void reminderSwitch()
    {
        QFETCH(QString, kind);
        auto ed = makeEditor(kind);
        auto* check = child<QCheckBox>(ed.get(), "CheckBox1");
        auto* date = child<TqxDateTimePicker>(ed.get(), "dtpHintDate1");
        auto* days = child<TqxEdit>(ed.get(), "edtHintDays1");
        // A disabled days box is painted in the form's own background colour. The colour is taken
        // once, before the first click, and serves as the reference for both the off and the on
        // state.
        const QColor formColour = ed->palette().color(QPalette::Window);
        QCOMPARE(days->palette().color(QPalette::Base), formColour);

        // A real click is used, so the editor's reaction to the switch runs as it does for a user.
        check->click();
        QVERIFY(date->isEnabled());
        QVERIFY(days->isEnabled());
        QVERIFY(days->palette().color(QPalette::Base) != formColour);
        date->editor()->setDate(QDate(2026, 7, 1));
        days->setText("7");
        QCOMPARE(hintDateOf(ed.get()), QVariant(QDate(2026, 7, 1)));

        // Switched off, the values stay and come back with the switch.
        check->click();
        QVERIFY(!date->isEnabled());
        QVERIFY(!days->isEnabled());
        QCOMPARE(days->palette().color(QPalette::Base), formColour);
        QVERIFY(hintDateOf(ed.get()).isNull());
        // The days are read straight from the box: 7 is still there after switching off, while the
        // reminder date already reads as null.
        QCOMPARE(days->AsInteger(), 7);
        check->click();
        QCOMPARE(hintDateOf(ed.get()), QVariant(QDate(2026, 7, 1)));
    }

    // Neither editor checks anything: untouched, OK closes and a visit
    // without a reminder still carries its days ahead.
    void editorsCloseWithoutChecks_data() { reminderSwitch_data(); }
    void editorsCloseWithoutChecks()
    {
        QFETCH(QString, kind);
        auto ed = makeEditor(kind);
        // The script has to be queued first, because ExecModal returns only once the dialog is
        // closed, and here the script's click on OK is what closes it.
        ModalHook::push([](QDialog* d) { ModalHook::clickButton(d, "OkBtn1"); });
        QCOMPARE(ExecModal(ed.get()), int(QDialog::Accepted));
        QVERIFY(Messages::shown().isEmpty());
        QVERIFY(hintDateOf(ed.get()).isNull());
        QCOMPARE(child<TqxEdit>(ed.get(), "edtHintDays1")->AsInteger(), 3);
    }

    void dealDefaults()
    {
        TDealEditorFrm ed;
        QCOMPARE(ed.windowTitle(), QStringLiteral("成交"));
        QCOMPARE(ed.DealType(), QStringLiteral("置换"));
        QVERIFY(child<QRadioButton>(&ed, "RadioButton1")->isChecked());
        QCOMPARE(ed.ClientName(), QString());
        QCOMPARE(ed.ClientTel(), QString());
        QCOMPARE(ed.ClientNote(), QString());
        QCOMPARE(ed.Content(), QString());
        QCOMPARE(ed.Handman(), QString());
        // The signing date compares equal to a plain date, unlike the visit date, which is
        // compared with a date and time.
        QCOMPARE(ed.SignDate(), QDate::currentDate());
        QCOMPARE(itemsOf(child<QComboBox>(&ed, "cmbHandman1")), operatorLogins());
        // Read-only applies to typing. SetHouseCode still fills the box, as dealRoundTrip shows.
        QVERIFY(child<QLineEdit>(&ed, "edtHouseCode1")->isReadOnly());
        QVERIFY(ed.HintDate().isNull());
        QCOMPARE(ed.HintDays(), 3);
        QCOMPARE(child<TqxEdit>(&ed, "edtHintDays1")->editType(), TqxEdit::EditType::Integer);
    }

    // The type is held by two radio buttons, so reading gives one of two values. Only 置换 selects
    // the first button; 租赁, an unknown value such as 出售 and an empty string all read back as 租赁.
    void dealType_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("read");
        QTest::addColumn<bool>("first");
        QTest::newRow("exchange") << "置换"
                                  << "置换" << true;
        QTest::newRow("lease") << "租赁"
                               << "租赁" << false;
        QTest::newRow("other value shows lease") << "出售"
                                                 << "租赁" << false;
        QTest::newRow("empty shows lease") << ""
                                           << "租赁" << false;
    }
    void dealType()
    {
        QFETCH(QString, written);
        QFETCH(QString, read);
        QFETCH(bool, first);
        TDealEditorFrm ed;
        ed.SetDealType(written);
        QCOMPARE(ed.DealType(), read);
        QCOMPARE(child<QRadioButton>(&ed, "RadioButton1")->isChecked(), first);
        // The caption ends in a space but the value read has none, so the caption text cannot be
        // used unchanged as the deal type.
        QCOMPARE(child<QRadioButton>(&ed, "RadioButton2")->text(), QStringLiteral("租赁 "));
    }

    void dealRoundTrip()
    {
        TDealEditorFrm ed;
        ed.SetHouseCode("FY00007");
        ed.SetClientName("孙先生");
        ed.SetClientTel("13700000000");
        ed.SetClientNote("按揭");
        // The time of 15:20 is dropped on purpose in the expected value: SignDate gives back
        // 2026-04-01 alone.
        ed.SetSignDate(QDateTime(QDate(2026, 4, 1), QTime(15, 20)));
        ed.SetContent("首付三成\r\n月底过户");
        ed.SetHandman("lina");
        ed.SetHintDate(QDate(2026, 4, 25));
        ed.SetHintDays(2);
        QCOMPARE(ed.HouseCode(), QStringLiteral("FY00007"));
        QCOMPARE(ed.ClientName(), QStringLiteral("孙先生"));
        QCOMPARE(ed.ClientTel(), QStringLiteral("13700000000"));
        QCOMPARE(ed.ClientNote(), QStringLiteral("按揭"));
        QCOMPARE(ed.SignDate(), QDate(2026, 4, 1));
        QCOMPARE(ed.Content(), QStringLiteral("首付三成\r\n月底过户"));
        QCOMPARE(ed.Handman(), QStringLiteral("lina"));
        QCOMPARE(ed.HintDate(), QVariant(QDate(2026, 4, 25)));
        QCOMPARE(ed.HintDays(), 2);
    }

    // What the boxes accept is stored whole: over-long input is cut at the
    // column width, so the write succeeds on both engines.
    void visitTextsFitTheirColumns()
    {
        TVisitEditorFrm ed;
        // Each text is longer than its box accepts: 40 characters are cut to 10 for the visit type
        // and 40 to 20 for the operator. The 3000 characters of details have no fixed length here;
        // the check is that the stored text equals what the memo kept.
        setText(child<QWidget>(&ed, "cmbVizType1"), QString(40, QChar(0x7535)));
        setText(child<QWidget>(&ed, "cmbHandman1"), QString(40, QLatin1Char('h')));
        setText(child<QWidget>(&ed, "MmDetails1"), QString(3000, QChar(0x8be6)));
        // With a date set, the insert below binds a real reminder date instead of a null. The days
        // are not touched, so the default 3 is what must arrive in the table.
        ed.SetHintDate(QDate(2026, 6, 1));
        QCOMPARE(ed.VizType().size(), 10);
        QCOMPARE(ed.Handman().size(), 20);
        Database().Execute(
            QStringLiteral(
                "insert into housevisits(Id, HouseId, VizDate, VizType, Handman, Details, HintDate, HintDays) "
                "values (9001, 1, :VizDate, :VizType, :Handman, :Details, :HintDate, :HintDays)"),
            {{"VizDate", ed.VisDate()},
             {"VizType", ed.VizType()},
             {"Handman", ed.Handman()},
             {"Details", ed.Details()},
             {"HintDate", ed.HintDate()},
             {"HintDays", ed.HintDays()}});
        // Reading the row back shows that the database did not shorten the texts once more after
        // the boxes had cut them.
        QSqlQuery q = Database().Select(
            QStringLiteral("select VizType, Handman, Details, HintDays from housevisits where Id=9001"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), ed.VizType());
        QCOMPARE(q.value(1).toString(), ed.Handman());
        QCOMPARE(q.value(2).toString(), ed.Details());
        QCOMPARE(q.value(3).toInt(), 3);
        // The row goes again, so the fixed Id is free the next time this test runs on the same
        // database.
        Database().Execute(QStringLiteral("delete from housevisits where Id=9001"));
    }

    void dealTextsFitTheirColumns()
    {
        TDealEditorFrm ed;
        // 300 characters exceed the width of ClientNote, which keeps 250. The other boxes are
        // checked by comparing what they kept with what the table returns.
        for (const char* name : {"edtClientName1", "edtClientTel1", "edtClientNote1", "cmbHandman1"})
            setText(child<QWidget>(&ed, name), QString(300, QChar(0x5ba2)));
        QCOMPARE(ed.ClientNote().size(), 250);
        // The order of this list must match the column order of the select below, because the loop
        // at the end pairs them by index. The names double as the placeholder names in the insert.
        const QList<std::pair<QString, QString>> values = {{"DealType", ed.DealType()},
                                                           {"ClientName", ed.ClientName()},
                                                           {"ClientTel", ed.ClientTel()},
                                                           {"ClientNote", ed.ClientNote()},
                                                           {"Handman", ed.Handman()}};
        TDBParameters bound;
        for (const auto& [column, value] : values)
            bound.append({column, value});
        Database().Execute(QStringLiteral("insert into deals(Id, HouseId, DealType, ClientName, ClientTel, ClientNote, "
                                          "Handman) values (9001, 1, :DealType, :ClientName, :ClientTel, "
                                          ":ClientNote, :Handman)"),
                           bound);
        QSqlQuery q = Database().Select(
            QStringLiteral("select DealType, ClientName, ClientTel, ClientNote, Handman from deals where Id=9001"));
        QVERIFY(q.next());
        for (int i = 0; i < values.size(); ++i)
            QCOMPARE(q.value(i).toString(), values[i].second);
        Database().Execute(QStringLiteral("delete from deals where Id=9001"));
    }

    // An unknown login is not an error: the card still opens, with its four boxes empty.
    void contactCard_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("operator") << "wangfang" << QStringList{"王芳", "13800001001", "wangfang", "总店店长"};
        QTest::newRow("unknown login") << "nobody" << QStringList{"", "", "", ""};
    }
    // Opened with the cursor in the bottom-right corner, the card stays on
    // the screen, 20 pixels above its bottom and 10 from its right edge.
    void contactCard()
    {
        QFETCH(QString, login);
        QFETCH(QStringList, shown);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // QRect::bottomRight is the last pixel inside the rectangle, so two pixels less in each
        // direction still lies on the screen.
        QCursor::setPos(screen.bottomRight() - QPoint(2, 2));
        TContactFrm card;
        QStringList texts;
        QString title;
        bool readOnly = true;
        QRect placed;
        // The card can be examined only while it is open, so the script copies its state into the
        // outer variables. The comparisons follow after ShowContact, because a failed QCOMPARE
        // inside the lambda would leave only the lambda and not the test.
        ModalHook::push([&](QDialog* d) {
            title = d->windowTitle();
            for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4"}) {
                auto* e = child<QLineEdit>(d, name);
                texts << e->text();
                readOnly = readOnly && e->isReadOnly();
            }
            placed = QRect(d->pos(), d->size());
            child<QPushButton>(d, "Button1")->click();
        });
        QCOMPARE(card.ShowContact(login), int(QDialog::Accepted));
        QCOMPARE(title, QStringLiteral("联系信息"));
        QCOMPARE(texts, shown);
        QVERIFY(readOnly);
        // Shows both that the cursor really was in the corner and that opening the card did not
        // move it.
        QCOMPARE(QCursor::pos(), screen.bottomRight() - QPoint(2, 2));
        // Left plus width is the first pixel past the edge, one more than QRect::right gives. On a
        // screen 1920 wide starting at 0, the card has to end at 1910.
        QCOMPARE(placed.left() + placed.width(), screen.left() + screen.width() - 10);
        QCOMPARE(placed.top() + placed.height(), screen.top() + screen.height() - 20);
    }

    // The card measures 300 by 200 in these rows. Centred on (960, 540) it starts at 960-150=810
    // and 540-100=440. In the bottom-right corner the margins decide: 1920-300-10=1610 and
    // 1080-200-20=860. At the top and left the limit is the screen edge itself, without a margin:
    // on the second screen 1925-150=1775 is raised to 1920.
    void contactPlacement_data()
    {
        QTest::addColumn<QPoint>("cursor");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("topLeft");
        const QRect screen(0, 0, 1920, 1080);
        QTest::newRow("centred on the cursor") << QPoint(960, 540) << screen << QPoint(810, 440);
        QTest::newRow("bottom-right corner") << QPoint(1915, 1075) << screen << QPoint(1610, 860);
        QTest::newRow("top-left corner") << QPoint(3, 4) << screen << QPoint(0, 0);
        QTest::newRow("second screen") << QPoint(1925, 10) << QRect(1920, 0, 1280, 1024) << QPoint(1920, 0);
    }
    void contactPlacement()
    {
        QFETCH(QPoint, cursor);
        QFETCH(QRect, screen);
        QFETCH(QPoint, topLeft);
        // Placement is static and works from its arguments alone, so a second screen can be tested
        // without having one.
        QCOMPARE(TContactFrm::Placement(cursor, QSize(300, 200), screen), topLeft);
    }

    void notesEditor()
    {
        TNotesEditorFrm ed;
        QCOMPARE(ed.windowTitle(), QStringLiteral("备注"));
        // Written with CR LF, shown in the memo with a line feed, typed with a line feed and read
        // back with CR LF: the test covers the conversion on the way in and on the way out.
        ed.SetNotes("价格谈妥\r\n等房东回复");
        QString shown;
        ModalHook::push([&](QDialog* d) {
            auto* memo = child<QPlainTextEdit>(d, "Memo1");
            shown = memo->toPlainText();
            memo->setPlainText("已签约\n月底过户");
            ModalHook::clickButton(d, "OkBtn1");
        });
        QCOMPARE(ExecModal(&ed), int(QDialog::Accepted));
        QCOMPARE(shown, QStringLiteral("价格谈妥\n等房东回复"));
        // The editor object outlives its modal run, so the caller reads the result after the
        // dialog has closed.
        QCOMPARE(ed.Notes(), QStringLiteral("已签约\r\n月底过户"));  // stored with CR LF
    }

    // An empty name in the clicked column means that no button is pressed, so those rows check
    // that OK alone keeps the value written.
    void attentionEditor_data()
    {
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<bool>("read");
        QTest::newRow("watched, kept") << true << "" << true;
        QTest::newRow("not watched, kept") << false << "" << false;
        QTest::newRow("watched, then dropped") << true << "RadioButton2" << false;
        QTest::newRow("not watched, then watched") << false << "RadioButton1" << true;
    }
    void attentionEditor()
    {
        QFETCH(bool, written);
        QFETCH(QString, clicked);
        QFETCH(bool, read);
        TAttentionEditorFrm ed;
        QCOMPARE(ed.windowTitle(), QStringLiteral("关注"));
        ed.SetAttention(written);
        // Both buttons are checked, because false has to select the second button and not merely
        // clear the first.
        QCOMPARE(child<QRadioButton>(&ed, "RadioButton1")->isChecked(), written);
        QCOMPARE(child<QRadioButton>(&ed, "RadioButton2")->isChecked(), !written);
        ModalHook::push([&](QDialog* d) {
            if (!clicked.isEmpty())
                d->findChild<QRadioButton*>(clicked)->click();
            ModalHook::clickButton(d, "OkBtn1");
        });
        QCOMPARE(ExecModal(&ed), int(QDialog::Accepted));
        QCOMPARE(ed.Attention(), read);
    }
};

// Stands in place of a main function and names the class to run. The moc include has to follow the
// class, since a Q_OBJECT class declared in a .cpp file needs its generated code in the same unit.
AGENCY_TEST_ON_ENGINES(TestFollowUpEditors, Delivered)
#include "tst_followupeditors.moc"

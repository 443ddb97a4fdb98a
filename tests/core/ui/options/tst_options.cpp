// The options dialog: its pages, the numbering preview and width check, the
// pick-list working copy, the switches, and OK as one ordered transaction
// that leaves nothing behind when a step fails; Cancel writes nothing but
// the tax changes already made.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include "controls.h"
#include "core/database.h"
#include "core/keyvalue.h"
#include "core/messages.h"
#include "core/modalhook.h"
#include "core/options.h"
#include "core/session.h"
#include "core/ui/options/fradefaultsql.h"
#include "core/ui/options/fradgcoloroptions.h"
#include "core/ui/options/frapicklist.h"
#include "core/ui/options/frasnoptions.h"
#include "core/ui/options/optionsfrm.h"
#include "data/taxset.h"
#include "operations/rate.h"
#include "operations/registermgr.h"
#include "testdb.h"
#include "tools/fraratecfgor.h"
#include "tools/frataxcfgor.h"
#include "tools/inputmethods.h"

namespace {
// Reads the table and not the shared TOptions, so a test can tell a stored list from one that was
// only set locally. A null comes out as empty text.
QString storedList(int key)
{
    return Database().SelectValue("select List from options where [Key]=:K", {{"K", key}}).toString();
}

// Gives the raw text of [Value] without turning it into a switch, so a default cannot hide a
// missing value.
QString storedValue(int key)
{
    return Database().SelectValue("select [Value] from keyvalue where KeyId=:K", {{"K", key}}).toString();
}

// Everything OK may write, to compare before and after.
QStringList snapshot()
{
    // Each select is ordered, so two snapshots can be compared line by line. The tax table is not
    // in it, since its changes are stored at once. If OK comes to write a further table, it has to
    // be added here, or leftovers in it would go unnoticed.
    QStringList out;
    QSqlQuery q = Database().Select("select [Key], List from options order by [Key]");
    while (q.next())
        out << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
    QSqlQuery k = Database().Select("select KeyId, [Value] from keyvalue order by KeyId");
    while (k.next())
        out << QStringLiteral("kv") + k.value(0).toString() + QLatin1Char('=') + k.value(1).toString();
    QSqlQuery r = Database().Select("select TypId, Rates, Years, Months, Returns from [rates] order by TypId");
    // Gives five lines per loan table, each with the type in front, so a change in one column
    // shows as one differing line.
    while (r.next())
        for (int i = 0; i < 5; ++i)
            out << QStringLiteral("rates") + r.value(0).toString() + QLatin1Char(':') + r.value(i).toString();
    return out;
}

// After-triggers that append every written row of the table to tst_log, in order.
void logWrites(const QString& table, const QString& key)
{
    // tst_log must exist before the logged tables are written to. A write of list 11 then appends
    // "options:11", one of loan table 3 "rates:3". The trigger names are built from the table
    // name, and dropLogs builds the same names, so both must change together.
    const QString name = QStringLiteral("tst_log_") + table;
    if (TestDb::Current() == Engine::PostgreSQL) {
        Database().ExecuteDirect(
            QStringLiteral("create function %1() returns trigger language plpgsql as $$ begin "
                           "insert into tst_log(what) values ('%2:' || NEW.%3); return NEW; end $$")
                .arg(name, table, key.toLower()));
        // PostgreSQL needs a function for the trigger to call, but one trigger can serve both
        // insert and update.
        Database().ExecuteDirect(QStringLiteral("create trigger %1 after insert or update on %2 for each row execute "
                                                "function %1()")
                                     .arg(name, table));
    } else {
        // Here a trigger handles a single event, so there are two, with the event in the name. The
        // column is quoted because Key is also an SQL keyword.
        for (const char* event : {"insert", "update"})
            Database().ExecuteDirect(QStringLiteral("create trigger %1_%2 after %2 on %3 for each row begin "
                                                    "insert into tst_log(what) values ('%3:' || new.\"%4\"); end")
                                         .arg(name, QLatin1String(event), table, key));
    }
}

// Expects the tables that were given to logWrites; a drop for one without triggers would fail.
void dropLogs(const QStringList& tables)
{
    for (const QString& table : tables) {
        const QString name = QStringLiteral("tst_log_") + table;
        if (TestDb::Current() == Engine::PostgreSQL) {
            // The trigger goes before its function, because PostgreSQL refuses to drop a function
            // that a trigger still uses.
            Database().ExecuteDirect(QStringLiteral("drop trigger %1 on %2").arg(name, table));
            Database().ExecuteDirect(QStringLiteral("drop function %1()").arg(name));
        } else {
            Database().ExecuteDirect(QStringLiteral("drop trigger %1_insert").arg(name));
            Database().ExecuteDirect(QStringLiteral("drop trigger %1_update").arg(name));
        }
    }
    // The log table goes last: while a trigger is left, a write to its table still needs it.
    Database().ExecuteDirect(QStringLiteral("drop table tst_log"));
}

// The log with each run of one table's entries kept once: "options:*" for the lists.
QStringList loggedOrder()
{
    // Example: options:0, options:1, rates:1, options:2 becomes options:*, rates:1, options:*. A
    // list written too early therefore still shows, though the order among the lists does not
    // matter.
    QStringList out;
    QSqlQuery q = Database().Select("select what from tst_log order by seq");
    while (q.next()) {
        QString what = q.value(0).toString();
        if (what.startsWith(QLatin1String("options:")))
            what = QStringLiteral("options:*");
        // Only list entries can be dropped here. A switch or loan table written twice in a row
        // stays twice in the result and makes the comparison fail.
        if (out.isEmpty() || out.last() != what || what != QLatin1String("options:*"))
            out << what;
    }
    return out;
}

// Changes the text of the grid item directly, without opening a cell editor. Row and column count
// from 0 and must name a filled cell, since item() returns null for a cell that was never set.
void setCell(QWidget* ratePage, int row, int column, const QString& text)
{
    Control<QTableWidget>(ratePage, "StringGrid1")->item(row, column)->setText(text);
}
}  // namespace

// The dialog works on m_options, which the test keeps hold of, so a test can compare three places:
// the dialog's controls, these shared lists and the database. Most tests build the dialog without
// showing it; Press then works on the buttons by name.
class TestOptions : public QObject {
    Q_OBJECT
    std::unique_ptr<TOptions> m_options;

    // ClientSql is the text the statement page fills in when its box is ticked. InputMethods stays
    // empty, which is the case of a desktop where none was found.
    TOptionsContext context() const
    {
        TOptionsContext c;
        c.HouseSql = QStringLiteral("select * from house where abs(IsRecycle)=0");
        c.ClientSql = QStringLiteral("select * from client where abs(IsRecycle)=0");
        return c;
    }
    // Needed where a test checks isVisible or moves the focus: a page is not visible before its
    // window is, and focus changes need an active window. The QVERIFY leaves only this helper, so
    // after a failure the calling test still runs on.
    void showFrm(QWidget& w)
    {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QApplication::setActiveWindow(&w);
    }

private Q_SLOTS:
    void init()
    {
        // Brings back the delivered rows before each test and each data row, because OK really
        // writes to these tables. house is among them since a test asks for the next house code.
        TestDb::ReloadDelivered({"options", "keyvalue", "rates", "tax", "house"});
        Session::Set(QStringLiteral("sa"), 1);
        // Made after the reload, so that it does not hold lists that an earlier test has changed.
        m_options = std::make_unique<TOptions>();
        Messages::clearShown();
        ModalHook::clear();
    }
    void cleanup()
    {
        // The dialogs are local to the tests and so are gone by now; the lists they refer to may
        // be released.
        m_options.reset();
        QCOMPARE(ModalHook::pending(), 0);
    }

    void treeNodesShowTheirPages()
    {
        TOptionsFrm frm(*m_options, context());
        showFrm(frm);
        QCOMPARE(frm.windowTitle(), QStringLiteral("选项"));
        auto* tree = Control<QTreeWidget>(&frm, "TreeView1");
        const QStringList nodes{"编号规则", "下拉选项", "利率设置", "税费设定", "其它杂项"};
        QCOMPARE(tree->topLevelItemCount(), nodes.size());
        // In the same order as the nodes, so that index i means both the node and its page in the
        // loop below.
        const QList<QWidget*> pages{static_cast<QWidget*>(frm.SNPage()), static_cast<QWidget*>(frm.PickListPage()),
                                    static_cast<QWidget*>(frm.RatePage()), static_cast<QWidget*>(frm.TaxPage()),
                                    static_cast<QWidget*>(frm.MiscPage())};
        // The first page shows before any node has been picked.
        QVERIFY(pages[0]->isVisible());
        for (int i = 0; i < nodes.size(); ++i) {
            tree->setCurrentItem(tree->topLevelItem(i));
            QCOMPARE(tree->topLevelItem(i)->text(0), nodes[i]);
            QCOMPARE(Control<QLabel>(&frm, "Label1")->text(), nodes[i]);
            for (int p = 0; p < pages.size(); ++p)
                QCOMPARE(pages[p]->isVisible(), p == i);
            // The statement page has no node and must stay hidden, although OK still stores its
            // text.
            QVERIFY(!static_cast<QWidget*>(frm.DefaultSqlPage())->isVisible());
        }
    }

    void numberingPageLoadsAndPreviews_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("preview");
        QTest::newRow("letter and four digits") << "S" << 4 << ""
                                                << "S0001";
        QTest::newRow("suffix only") << "" << 5 << "-A"
                                     << "00001-A";
        QTest::newRow("one digit") << "FY" << 1 << ""
                                   << "FY1";
        // The digits are a least width, not a limit: with 0 the number 1 is still written, which
        // gives FY1X. With 4 it is filled up to 0001.
        QTest::newRow("no digits") << "FY" << 0 << "X"
                                   << "FY1X";
    }
    void numberingPageLoadsAndPreviews()
    {
        QFETCH(QString, prefix);
        QFETCH(int, digits);
        QFETCH(QString, suffix);
        QFETCH(QString, preview);
        TOptionsFrm frm(*m_options, context());
        QWidget* page = static_cast<QWidget*>(frm.SNPage());
        // The delivered house rule: FY, 5 digits, no suffix, previewed at once.
        QCOMPARE(Control(page, "edtSalePre1")->text(), QStringLiteral("FY"));
        QCOMPARE(Control<QSpinBox>(page, "udSaleDigit1")->value(), 5);
        QCOMPARE(Control(page, "edtSaleDigit1")->text(), QStringLiteral("5"));
        QCOMPARE(Control<QLabel>(page, "lblSalePreview1")->text(), QStringLiteral("FY00001"));
        QCOMPARE(Control<QLabel>(page, "lblBuyPreview1")->text(), QStringLiteral("KH00001"));
        // The rent rule is the one changed, so the sale and buy previews checked above come from
        // loading alone.
        Control(page, "edtRentPre1")->setText(prefix);
        Control<QSpinBox>(page, "udRentDigit1")->setValue(digits);
        Control(page, "edtRentPost1")->setText(suffix);
        QCOMPARE(Control<QLabel>(page, "lblRentPreview1")->text(), preview);
    }

    void newRuleNumbersTheNextHouseAtOnce()
    {
        TOptionsFrm frm(*m_options, context());
        QWidget* page = static_cast<QWidget*>(frm.SNPage());
        Control(page, "edtSalePre1")->setText("XS");
        Control<QSpinBox>(page, "udSaleDigit1")->setValue(4);
        Control(page, "edtSalePost1")->setText("-B");
        Press(&frm, "OkBtn1");
        QCOMPARE(frm.result(), int(QDialog::Accepted));
        // A rule is stored as a list of three lines: prefix, number of digits, suffix. An empty
        // suffix leaves the text ending in a line break, as in the delivered house rule.
        QCOMPARE(storedList(11), QStringLiteral("XS\r\n4\r\n-B"));
        QCOMPARE(m_options->GetList(11), QStringLiteral("XS\r\n4\r\n-B"));
        // The number starts at 1 because no delivered house has a code of the new form. The rule
        // is used without making a new TOptions or restarting.
        QCOMPARE(RegisterMgr::NextCode("house", 11, 20), QStringLiteral("XS0001-B"));
    }

    // Prefix, digits and suffix count together against 20. The refused rows come to 16 + 5, 0 + 21
    // and 2 + 10 + 9, each 21, one too many; the accepted one is 15 + 5.
    void codeLongerThanTheColumnIsRefused_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("21 characters") << "ABCDEFGHIJKLMNOP" << 5 << "" << false;
        QTest::newRow("digits alone") << "" << 21 << "" << false;
        QTest::newRow("suffix counts") << "AB" << 10 << "123456789" << false;
        QTest::newRow("exactly 20") << "ABCDEFGHIJKLMNO" << 5 << "" << true;
    }
    void codeLongerThanTheColumnIsRefused()
    {
        QFETCH(QString, prefix);
        QFETCH(int, digits);
        QFETCH(QString, suffix);
        QFETCH(bool, accepted);
        const QStringList before = snapshot();
        TOptionsFrm frm(*m_options, context());
        QWidget* page = static_cast<QWidget*>(frm.SNPage());
        Control(page, "edtBuyPre1")->setText(prefix);
        Control<QSpinBox>(page, "udBuyDigit1")->setValue(digits);
        Control(page, "edtBuyPost1")->setText(suffix);
        Press(&frm, "OkBtn1");
        // result() is also Rejected while a dialog has not been closed, so for a refused rule this
        // says that OK did not go through.
        QCOMPARE(frm.result() == QDialog::Accepted, accepted);
        if (accepted) {
            QVERIFY(Messages::shown().isEmpty());
            QCOMPARE(storedList(13), prefix + QStringLiteral("\r\n%1\r\n").arg(digits) + suffix);
        } else {
            QCOMPARE(Messages::lastText(),
                     QStringLiteral("\r\n客户编号规则: 编号长度超过 20 位,请减少前缀、中间位数或后缀.\t"));
            // The check has to come before the first write: neither the switches nor the loan
            // tables may have changed, though they have nothing to do with the rule.
            QCOMPARE(snapshot(), before);
        }
    }

    void pickListKeepsATrimmedWorkingCopy()
    {
        TOptionsFrm frm(*m_options, context());
        showFrm(frm);
        frm.SelectPage(1);
        QWidget* page = static_cast<QWidget*>(frm.PickListPage());
        auto* list = Control<QListWidget>(page, "ListBox1");
        auto* memo = Control<QPlainTextEdit>(page, "Memo1");
        // Rows in this box are not list numbers: row 0 is list 48, row 1 is list 0 and row 25 is
        // list 47. Working takes the row, storedList the number of the list.
        QCOMPARE(list->count(), 26);
        QCOMPARE(list->item(0)->text(), QStringLiteral("城市"));
        QCOMPARE(list->item(25)->text(), QStringLiteral("公告类型"));
        QCOMPARE(list->currentRow(), 0);
        // The memo separates lines with LF and the table with CR LF, so one side has to be
        // converted.
        QCOMPARE(memo->toPlainText(), storedList(48).replace("\r\n", "\n"));

        // "区域" is list 0: edited, then the focus leaves the memo.
        const QString district = storedList(0);
        list->setCurrentRow(1);
        memo->setFocus();
        // The text is trimmed as a whole and not line by line. The blank first line and everything
        // after 青羊区 go, but the blank before 青羊区 stays, as it lies inside the text.
        memo->setPlainText(QStringLiteral("  \n锦江区\n 青羊区 \n\n"));
        // Leaving the memo is what copies its text into the working copy, so the focus must really
        // move.
        list->setFocus();
        QCOMPARE(frm.PickListPage()->Working(1), QStringLiteral("锦江区\r\n 青羊区"));
        QCOMPARE(storedList(0), district);  // the working copy only, until OK

        // "公告类型" (list 47) edited and OK pressed without leaving the memo.
        list->setCurrentRow(25);
        memo->setFocus();
        memo->setPlainText(QStringLiteral("\n通知\n表扬\n"));
        // click() does not move the focus, unlike a real mouse click may do. OK must therefore
        // fetch the memo's text itself, or the last edit would be lost.
        Control<QPushButton>(&frm, "OkBtn1")->click();
        QCOMPARE(frm.result(), int(QDialog::Accepted));
        QCOMPARE(storedList(0), QStringLiteral("锦江区\r\n 青羊区"));
        QCOMPARE(storedList(47), QStringLiteral("通知\r\n表扬"));
        // The shared lists must have the new choices as well, without being read again.
        QCOMPARE(m_options->Choices(47), (QStringList{"通知", "表扬"}));
    }

    void switchesReadOnWithoutARow()
    {
        Database().Execute("delete from keyvalue where KeyId in (3, 5, 8, 9)");
        // Key 8 gets a row again, stored as off. The other three have none, so the page must show
        // them as on, while CheckBox4 shows that a stored off is respected.
        TKeyValue::SetValue(8, false);
        TOptionsFrm frm(*m_options, context());
        QWidget* page = static_cast<QWidget*>(frm.MiscPage());
        QVERIFY(Control<QCheckBox>(page, "CheckBox1")->isChecked());
        QVERIFY(Control<QCheckBox>(page, "CheckBox3")->isChecked());
        QVERIFY(!Control<QCheckBox>(page, "CheckBox4")->isChecked());
        QVERIFY(Control<QCheckBox>(page, "cbAutoCode1")->isChecked());
        Control<QCheckBox>(page, "CheckBox3")->setChecked(false);
        Control<QCheckBox>(page, "CheckBox4")->setChecked(true);
        Press(&frm, "OkBtn1");
        QCOMPARE(TKeyValue::GetBool(Keys::BrokerMayEditOwn), true);
        QCOMPARE(TKeyValue::GetBool(Keys::LeftAlignData), false);
        QCOMPARE(TKeyValue::GetBool(Keys::LoginIsBroker), true);
        // OK writes all the switches, not only those changed: key 3 had no row and its box was not
        // touched, yet it now has a stored value.
        QCOMPARE(storedValue(3), KeyValueBoolText(true));
    }

    void inputMethodsFromTheDesktop_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("methods");
        // The methods are the names in the Items sections. The group has a Name line too, and its
        // 默认 must not be taken for a method.
        QTest::newRow("fcitx5") << "fcitx5"
                                << "[Groups/0]\nName=默认\nDefault Layout=us\n[Groups/0/Items/0]\nName=keyboard-us\n"
                                   "Layout=\n[Groups/0/Items/1]\nName=pinyin\n[GroupOrder]\n0=默认\n"
                                << QStringList{"keyboard-us", "pinyin"};
        // The names stand in one line with a flag after each; wubi is switched off and so left
        // out.
        QTest::newRow("fcitx") << "fcitx"
                               << "[Profile]\nEnabledIMList=fcitx-keyboard-us:True,pinyin:True,wubi:False\n"
                               << QStringList{"fcitx-keyboard-us", "pinyin"};
        // The names in this list may contain colons themselves, so they must not be split there as
        // in the fcitx line.
        QTest::newRow("ibus") << "gsettings"
                              << "['libpinyin', 'xkb:us::eng']\n"
                              << QStringList{"libpinyin", "xkb:us::eng"};
        // GVariant text puts the type @as before an empty array, because there are no elements to
        // show it. The prefix must not turn into a name.
        QTest::newRow("ibus, none") << "gsettings"
                                    << "@as []\n"
                                    << QStringList{};
        // Of four names one is left. The one with a line break and the empty one are gone, and the
        // one with a leading blank adds neither a padded nor a second pinyin.
        QTest::newRow("ibus, broken names") << "gsettings"
                                            << "['a\nb', ' pinyin', 'pinyin', '']" << QStringList{"pinyin"};
        QTest::newRow("fcitx5, empty file") << "fcitx5"
                                            << "" << QStringList{};
    }
    void inputMethodsFromTheDesktop()
    {
        QFETCH(QString, source);
        QFETCH(QString, text);
        QFETCH(QStringList, methods);
        const QStringList got = source == "fcitx5"  ? InputMethods::FromFcitx5Profile(text)
                                : source == "fcitx" ? InputMethods::FromFcitxProfile(text)
                                                    : InputMethods::FromGsettingsList(text);
        QCOMPARE(got, methods);
    }

    void inputMethodListOrStoredText()
    {
        m_options->SetList(45, QStringLiteral("wubi"));
        // Stored as well as set, so that the table and the shared lists agree before the first
        // dialog opens.
        m_options->SaveAll();
        {
            // None found: the stored text stays, editable.
            TOptionsFrm frm(*m_options, context());
            auto* combo = Control<QComboBox>(static_cast<QWidget*>(frm.MiscPage()), "ComboBox1");
            QVERIFY(combo->isEditable());
            QCOMPARE(combo->currentText(), QStringLiteral("wubi"));
            combo->setEditText(QStringLiteral("pinyin"));
            // Typed text is accepted when there is nothing to choose from, and it becomes the
            // stored name for the second dialog.
            Press(&frm, "OkBtn1");
            QCOMPARE(storedList(45), QStringLiteral("pinyin"));
        }
        TOptionsContext c = context();
        c.InputMethods = QStringList{"keyboard-us", "libpinyin"};
        TOptionsFrm frm(*m_options, c);
        auto* combo = Control<QComboBox>(static_cast<QWidget*>(frm.MiscPage()), "ComboBox1");
        QVERIFY(!combo->isEditable());
        // The stored name stays among the choices even when the desktop no longer offers it.
        QStringList choices;
        for (int i = 0; i < combo->count(); ++i)
            choices << combo->itemText(i);
        // The empty choice comes first, then the names offered, then the stored pinyin, which is
        // not among them. Without it, opening the dialog and pressing OK would change the setting.
        QCOMPARE(choices, (QStringList{"", "keyboard-us", "libpinyin", "pinyin"}));
        QCOMPARE(combo->currentText(), QStringLiteral("pinyin"));
        // Index 2 is libpinyin, as the empty choice counts as 0.
        combo->setCurrentIndex(2);
        Press(&frm, "OkBtn1");
        QCOMPARE(storedList(45), QStringLiteral("libpinyin"));
    }

    void hiddenStatementPageRewritesWhatItLoaded()
    {
        m_options->SetList(20, QStringLiteral("select * from house\r\nwhere Price>0"));
        m_options->SaveAll();
        TOptionsFrm frm(*m_options, context());
        // The page is never shown here, but OK stores its text all the same. It must give back
        // exactly what it loaded, with CR LF, although its memo works with LF.
        Press(&frm, "OkBtn1");
        QCOMPARE(storedList(20), QStringLiteral("select * from house\r\nwhere Price>0"));
        QCOMPARE(storedList(22), QString());

        TOptionsFrm again(*m_options, context());
        QWidget* page = static_cast<QWidget*>(again.DefaultSqlPage());
        Control<QCheckBox>(page, "cbClientSql1")->setChecked(true);
        QCOMPARE(Control<QPlainTextEdit>(page, "memBuy1")->toPlainText(), context().ClientSql);
        Control<QCheckBox>(page, "cbHouseSql1")->setChecked(true);
        // Ticking the box puts the default statement in the memo, and clearing it must bring back
        // the loaded one. The last check finds the old Price>0 statement still in list 20.
        Control<QCheckBox>(page, "cbHouseSql1")->setChecked(false);
        Press(&again, "OkBtn1");
        QCOMPARE(storedList(22), context().ClientSql);
        QCOMPARE(storedList(20), QStringLiteral("select * from house\r\nwhere Price>0"));
    }

    void okStoresThePagesInOrder()
    {
        // seq grows with each entry, so the order of the writes can be read back afterwards. Each
        // engine has its own way to number a column by itself.
        Database().ExecuteDirect(
            TestDb::Current() == Engine::PostgreSQL
                ? QStringLiteral("create table tst_log(seq serial primary key, what text)")
                : QStringLiteral("create table tst_log(seq integer primary key autoincrement, what text)"));
        logWrites("keyvalue", "KeyId");
        logWrites("rates", "TypId");
        logWrites("options", "Key");
        TOptionsFrm frm(*m_options, context());
        Press(&frm, "OkBtn1");
        // Must be read before dropLogs, which also drops the log table.
        const QStringList order = loggedOrder();
        // Done before the first check: a failing QCOMPARE leaves the test at once, and the
        // triggers would stay on the tables for the tests that follow.
        dropLogs({"keyvalue", "rates", "options"});
        QCOMPARE(frm.result(), int(QDialog::Accepted));
        // Rules, lists, input method and statements are local until every list
        // is written last; the switches and the loan tables come before.
        QCOMPARE(order, (QStringList{"keyvalue:3", "keyvalue:5", "keyvalue:8", "keyvalue:9", "rates:1", "rates:0",
                                     "rates:3", "rates:2", "options:*"}));
        // Writing the lists must neither add nor lose a row: the table has as many as the local
        // set.
        QCOMPARE(Database().SelectValue("select count(*) from options").toInt(), m_options->DataSet()->RecordCount());
    }

    // The condition is tested on the row being written. The three cases fail at later and later
    // steps: at the third of four switches, at the third loan table after types 1 and 0, and among
    // the lists, when switches and loan tables have already been written.
    void errorDuringOkKeepsTheDialogAndWritesNothing_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("when");
        QTest::newRow("a switch") << "keyvalue"
                                  << "new.KeyId=8";
        QTest::newRow("the third loan table") << "rates"
                                              << "new.TypId=3";
        // Matches the buyer rule in list 13, whose new text begins with the ZZ typed in the test.
        QTest::newRow("the last list") << "options"
                                       << "new.List like 'ZZ%'";
    }
    void errorDuringOkKeepsTheDialogAndWritesNothing()
    {
        QFETCH(QString, table);
        QFETCH(QString, when);
        const QStringList before = snapshot();
        // Kept from the shared lists and not from the table, to see later that a failed OK has put
        // them back as well.
        const QString rule = m_options->GetList(13);
        TOptionsFrm frm(*m_options, context());
        QWidget* sn = static_cast<QWidget*>(frm.SNPage());
        // One change for each group of tables: a rule, a switch and a loan figure. Whichever step
        // fails, there is something that must be undone.
        Control(sn, "edtBuyPre1")->setText("ZZ");
        Control<QCheckBox>(static_cast<QWidget*>(frm.MiscPage()), "CheckBox4")->setChecked(false);
        setCell(static_cast<QWidget*>(frm.RatePage()), 0, 3, "99.99");
        TestDb::FailOn(table, "update", when);
        Press(&frm, "OkBtn1");
        // Lifted before the checks, so that a failed check does not leave the table blocked for
        // later tests and the second OK can go through.
        TestDb::StopFailing(table);
        // The dialog was never accepted, so the result still has the value a QDialog starts with.
        QCOMPARE(frm.result(), int(QDialog::Rejected));
        // One message for the whole failure, not one for each step that was undone.
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::shown().first().kind, MsgKind::Error);
        QVERIFY(Messages::lastText().contains("table locked"));
        QCOMPARE(snapshot(), before);
        // The shared lists hold what the database holds.
        QCOMPARE(m_options->GetList(13), rule);

        // The dialog still holds the input: OK again stores all of it.
        Press(&frm, "OkBtn1");
        QCOMPARE(frm.result(), int(QDialog::Accepted));
        QCOMPARE(storedList(13), QStringLiteral("ZZ\r\n5\r\n"));
        QCOMPARE(m_options->GetList(13), QStringLiteral("ZZ\r\n5\r\n"));
        QCOMPARE(TKeyValue::GetBool(Keys::LoginIsBroker), false);
        // Row 0, column 3 of the grid is the Returns figure of the first housing loan row. It is
        // compared as Money made from the same text, so no floating-point rounding comes in.
        QCOMPARE(TRate().LoadRates(TRate::HousingMortgage).first().Returns, Money::FromString("99.99"));
    }

    void cancelWritesNothingButTheTaxChanges()
    {
        const int taxes = Database().SelectValue("select count(*) from tax").toInt();
        TOptionsFrm frm(*m_options, context());
        // Taken with the dialog already open, so the comparison shows what Cancel does and not
        // what building the dialog did.
        const QStringList before = snapshot();
        setCell(static_cast<QWidget*>(frm.RatePage()), 0, 3, "12.34");
        // Makes the page read the typed figure from its grid. Even a figure already read must not
        // reach the database on Cancel.
        frm.RatePage()->ReadGrid();
        Control(static_cast<QWidget*>(frm.SNPage()), "edtSalePre1")->setText("CX");
        Control<QCheckBox>(static_cast<QWidget*>(frm.MiscPage()), "cbAutoCode1")->setChecked(false);
        // A tax row deleted on the tax page is gone at once.
        frm.Taxes().DataSet()->First();
        // The Id has to be read before the button is pressed, as the row is gone from the set
        // afterwards.
        const int deleted = frm.Taxes().IdFld->AsInteger();
        Press(static_cast<QWidget*>(frm.TaxPage()), "Button3");
        Press(&frm, "CancelBtn1");
        QCOMPARE(frm.result(), int(QDialog::Rejected));
        // Equal although a tax row is gone, because the snapshot leaves that table out; the two
        // counts below check it instead.
        QCOMPARE(snapshot(), before);
        QCOMPARE(m_options->GetList(11), QStringLiteral("FY\r\n5\r\n"));
        QCOMPARE(Database().SelectValue("select count(*) from tax").toInt(), taxes - 1);
        // Shows that the row deleted is the one that was current, which the total alone would not
        // tell.
        QCOMPARE(Database().SelectValue("select count(*) from tax where Id=:Id", {{"Id", deleted}}).toInt(), 0);
        QVERIFY(Messages::shown().isEmpty());
    }

    void olderDatabaseGetsTheMissingLists()
    {
        // Leaves the lists 0 to 44, as in a database made before the later ones were added.
        Database().Execute("delete from options where [Key]>=45");
        // The object made in init may still hold the lists deleted above, so a new one is needed
        // to see the short table.
        m_options = std::make_unique<TOptions>();
        TOptionsFrm frm(*m_options, context());
        // Building the dialog is enough to add the missing lists to the shared set; its pages need
        // a row for each list they read.
        QCOMPARE(m_options->DataSet()->RecordCount(), TOptionsFrm::ListCount);
        Press(&frm, "OkBtn1");
        QCOMPARE(frm.result(), int(QDialog::Accepted));
        // After OK the table itself is complete too, so the added lists were inserted and not just
        // updated in vain.
        QCOMPARE(Database().SelectValue("select count(*) from options").toInt(), TOptionsFrm::ListCount);
    }
};

AGENCY_TEST_ON_ENGINES(TestOptions, Delivered)
#include "tst_options.moc"

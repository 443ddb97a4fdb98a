// "选项", the purchase calculator, the tool and document menus and the
// export dialog as the running program reaches them, on both engines.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QtTest>
#include <cmath>

#include "app/agencyapp.h"
#include "controls.h"
#include "core/database.h"
#include "core/dataset.h"
#include "core/field.h"
#include "core/keyvalue.h"
#include "core/messages.h"
#include "core/modalhook.h"
#include "core/options.h"
#include "core/session.h"
#include "core/ui/mainfrm.h"
#include "core/ui/modaldialog.h"
#include "core/utils.h"
#include "data/doc.h"
#include "data/link.h"
#include "operations/housemgr.h"
#include "operations/sn.h"
#include "operations/uiseam.h"
#include "testdb.h"
#include "tools/desktop.h"
#include "users/operator.h"
#include "workspace/centres/housecenterfra.h"

namespace {
// Drives the started program through its menu entries and checks what reaches the widgets, the
// database and the shell. A test queues handlers with ModalHook before it triggers an entry,
// because the entry opens a modal dialog and the handler must already be waiting. start() logs in
// and hands back the main window. It also empties the handler queue, so handlers for later dialogs
// are pushed after it, while rows meant for the menus at startup are inserted before it. init()
// and cleanup() reset the messages, session, links, documents and options that the tests share.
void pushLogin(const QString& login)
{
    // Captures the login by value: the handler runs when the dialog opens, after pushLogin has
    // returned, so a reference to the parameter would dangle.
    ModalHook::push([=](QDialog* d) {
        QCOMPARE(d->objectName(), QStringLiteral("TLoginFrm"));
        d->findChild<QComboBox*>("edtLoginId1")->setCurrentText(login);
        d->findChild<QLineEdit*>("edtPassword1")->setText(QString());
        d->findChild<QComboBox*>("cmbShop1")->setCurrentIndex(0);
        ModalHook::clickButton(d, "OkBtn1");
    });
}

// Records what the menus would open instead of launching it.
class RecordingShell : public TShell {
public:
    // Keeps web links and local programs together in the order they were opened. The shell
    // outlives each test, so init() has to empty this list.
    QList<QUrl> urls;
    bool OpenUrl(const QUrl& url) override
    {
        urls << url;
        return true;
    }
    bool StartProgram(const QString& program, const QStringList&) override
    {
        // A program path becomes a file URL so that one list serves both ways of launching. The
        // arguments are dropped and cannot be checked through this class.
        urls << QUrl::fromLocalFile(program);
        return true;
    }
};

// The captions after the fixed items; separators as "-".
QStringList userItems(QMenu* menu, int fixed)
{
    QStringList out;
    const QList<QAction*> all = menu->actions();
    // With fixed = 6 the tools menu is read from the first user link on, and with fixed = 0 from
    // the top. A menu with fewer entries than fixed gives an empty list.
    for (qsizetype i = fixed; i < all.size(); ++i)
        out << (all[i]->isSeparator() ? QStringLiteral("-") : all[i]->text());
    return out;
}

// Takes the first action whose caption matches exactly and gives null when there is none, so test
// the result where the item might be missing.
QAction* userItem(QMenu* menu, const QString& caption)
{
    for (QAction* a : menu->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}
}  // namespace

class TestToolWiring : public QObject {
    Q_OBJECT
    RecordingShell m_shell;
    // Declared after m_shell, so it is destroyed first if cleanup() has not already done so. The
    // application uses the shell object itself, which must therefore outlive it.
    std::unique_ptr<TAgencyApp> m_app;

    // Returns null when the program does not start, so callers check the result before using it.
    TmainFrm* start(const QString& login)
    {
        m_app = std::make_unique<TAgencyApp>();
        // Set before Start(), so that nothing opened during startup gets past the recorder.
        m_app->SetShell(m_shell);
        pushLogin(login);
        // The company dialog (sa) and the tip of the day, when they come.
        for (int i = 0; i < 2; ++i)
            ModalHook::push([](QDialog* d) { d->reject(); });
        // The login handler was queued ahead of the two rejecting ones because the login dialog
        // comes first. On failure the unused handlers stay queued until the next init().
        if (!m_app->Start())
            return nullptr;
        // The two optional dialogs may not have appeared. A leftover handler would reject the
        // first dialog that the test itself opens.
        ModalHook::clear();
        return m_app->MainWindow();
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestDb::GrantDemoShopRights();
        QVERIFY(TestDb::PrepareProgramStart(true));
    }
    // Messages, hooks and the session are reached through static calls and outlast the application
    // object, so they are cleared here and not by destroying m_app.
    void init()
    {
        Messages::clearShown();
        ModalHook::clear();
        m_shell.urls.clear();
        Session::Clear();
        // Some tests compare whole menus, so links or documents left by the delivered data or an
        // earlier test would add captions they do not expect.
        Database().ExecuteDirect("delete from link");
        Database().ExecuteDirect("delete from doc");
    }
    void cleanup()
    {
        // Also runs after a failed start, when the application exists without a main window, hence
        // both checks.
        if (m_app && m_app->MainWindow())
            m_app->MainWindow()->close();
        m_app.reset();
        // The options dialog writes lists and switches to the database. Reloading both tables
        // keeps a saved prefix or city from reaching the next test.
        TestDb::ReloadDelivered({"options", "keyvalue"});
    }

    void optionsReachTheListsEditorsAndNumberingAtOnce()
    {
        TmainFrm* w = start("sa");
        QVERIFY(w);
        THouseCenterFra* centre = m_app->HouseCentre();
        auto* cityBox = centre->findChild<QComboBox*>("cmbCity1");
        // Shows that the city is missing beforehand, so finding it later can be put down to the
        // saved options.
        QCOMPARE(cityBox->findText(QStringLiteral("雅安")), -1);
        cityBox->setEditText(QStringLiteral("德阳"));  // a criterion typed before
        TField* price = m_app->HouseMgr().PriceFld;
        const Qt::Alignment numberAlignment = Qt::AlignRight | Qt::AlignVCenter;
        // The starting alignment is compared with the stored switch, so this step holds whether
        // the delivered data has it on or off.
        QCOMPARE(price->Alignment(),
                 TKeyValue::GetBool(Keys::LeftAlignData) ? Qt::AlignLeft | Qt::AlignVCenter : numberAlignment);

        // A new house prefix, a city added, key 5 off and the code left to the editor.
        ModalHook::push([](QDialog* d) {
            QCOMPARE(d->objectName(), QStringLiteral("TOptionsFrm"));
            Control(d, "edtSalePre1")->setText("NEW");
            Control<QSpinBox>(d, "udSaleDigit1")->setValue(3);
            Control<QCheckBox>(d, "CheckBox3")->setChecked(false);
            Control<QCheckBox>(d, "cbAutoCode1")->setChecked(false);
            auto* memo = Control<QPlainTextEdit>(d, "Memo1");  // "城市", list 48, is shown first
            memo->setFocus();
            // The list holds one choice per line, so the city goes on a new line and the existing
            // ones stay.
            memo->setPlainText(memo->toPlainText() + QStringLiteral("\n雅安"));
            Press(d, "OkBtn1");
        });
        w->Trigger("miOptions1");
        // The checks inside a handler count for nothing if the dialog never opens. An empty queue
        // shows that it did.
        QCOMPARE(ModalHook::pending(), 0);
        QVERIFY2(Messages::shown().isEmpty(), qPrintable(Messages::lastText()));

        // The shared lists, the centre's find box and the open list follow without a restart.
        QVERIFY(m_app->Options().Choices(48).contains(QStringLiteral("雅安")));
        QVERIFY(cityBox->findText(QStringLiteral("雅安")) >= 0);
        // Refilling a combo box can wipe its edit text. The criterion typed before the change has
        // to survive.
        QCOMPARE(cityBox->currentText(), QStringLiteral("德阳"));
        QCOMPARE(price->Alignment(), numberAlignment);

        // "登记房源": the editor offers the new city and proposes a code of the new rule.
        QString code;
        bool cityOffered = false;
        // Copies the values out and rejects, so no house is saved. Capturing by reference works
        // because Trigger() returns after the modal dialog has closed, while the locals still
        // exist.
        ModalHook::push([&](QDialog* d) {
            code = Control(d, "edtCode1")->text();
            cityOffered = Control<QComboBox>(d, "cmbCity1")->findText(QStringLiteral("雅安")) >= 0;
            d->reject();
        });
        w->Trigger("N2");
        QVERIFY(cityOffered);
        TSN sn;
        sn.Parse(m_app->Options().GetList(11));
        QCOMPARE(sn.Prefix, QStringLiteral("NEW"));
        // The prefix NEW with three digits starts a fresh series, so the first number is 001.
        QCOMPARE(code, QStringLiteral("NEW001"));

        // Key 5 on again: every column of the open list to the left.
        ModalHook::push([](QDialog* d) {
            Control<QCheckBox>(d, "CheckBox3")->setChecked(true);
            Press(d, "OkBtn1");
        });
        w->Trigger("miOptions1");
        QCOMPARE(price->Alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    }

    void optionsStartFromWhatIsStored()
    {
        TmainFrm* w = start("sa");
        QVERIFY(w);
        // Another workstation changes a list after this one read them.
        Database().Execute("update options set List=:L where [Key]=47", {{"L", QStringLiteral("通知\r\n喜报")}});
        // Saves without touching a field. A dialog filled from lists read at startup would write
        // the old list 47 back over the new one.
        ModalHook::push([](QDialog* d) { Press(d, "OkBtn1"); });
        w->Trigger("miOptions1");
        QCOMPARE(VarToStr(Database().SelectValue("select List from options where [Key]=47")),
                 QStringLiteral("通知\r\n喜报"));
    }

    void rightsOfTheToolEntries_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("right");
        QTest::newRow("options") << "miOptions1" << 6;
        QTest::newRow("tool links") << "N12" << 13;
        QTest::newRow("documents") << "N22" << 12;
    }
    void rightsOfTheToolEntries()
    {
        QFETCH(QString, item);
        QFETCH(int, right);
        TLink link;
        link.Title = QStringLiteral("房产网");
        link.lpFile = TLink::WebMarker;
        link.lpParameters = QStringLiteral("https://example.com/fang");
        // Inserted before start(), so the link is already in the tools menu when the window
        // appears.
        link.Insert();
        TmainFrm* w = start("zhangwei");
        QVERIFY(w);
        // Confirms the precondition: an account holding the right would open the dialog and get no
        // refusal.
        QVERIFY(!CurrentOperator().HasRight(Right(right)));
        // Compared with its earlier value and not with zero, so that dialogs counted before this
        // point do not matter.
        const int unscripted = ModalHook::unscripted();
        w->Trigger(item);
        QCOMPARE(Messages::lastText(),
                 QStringLiteral("\r\n对不起,您没有该功能的操作权限,请与管理员联系(%1).\t").arg(right));
        QCOMPARE(ModalHook::unscripted(), unscripted);  // no dialog opened
        // Using the menus needs no right.
        QAction* a = userItem(w->Menu("miTools1"), QStringLiteral("房产网"));
        QVERIFY(a);
        a->trigger();
        QCOMPARE(m_shell.urls, QList<QUrl>{QUrl("https://example.com/fang")});
    }

    void toolAndDocumentMenusRebuiltAfterStartAndTheirDialogs()
    {
        TLink link;
        link.Title = QStringLiteral("房产网");
        link.lpFile = TLink::WebMarker;
        link.lpParameters = QStringLiteral("https://example.com/fang");
        link.Insert();
        const QByteArray contract("租赁合同\r\n甲方: ____  乙方: ____\r\n");
        TDoc doc;
        doc.Title = QStringLiteral("租赁合同");
        doc.Source = QStringLiteral("C:\\模板\\租赁合同.txt");
        doc.Data = contract;
        doc.Insert();

        TmainFrm* w = start("sa");
        QVERIFY(w);
        QMenu* tools = w->Menu("miTools1");
        QMenu* docs = w->Menu("miDoc1");
        QCOMPARE(userItems(tools, 0), (QStringList{"记事本", "计算器", "购房计算器", "-", "设置...", "-", "房产网"}));
        QCOMPARE(userItems(docs, 0), (QStringList{"文档管理...", "-", "租赁合同"}));

        // Rows added while the dialogs are open show once they close; a deleted one goes.
        const int linkId = VarToInt(Database().SelectValue("select max(Id) from link"));
        ModalHook::push([linkId](QDialog* d) {
            QCOMPARE(d->objectName(), QStringLiteral("TToolsFrm"));
            // Changes the table while the dialog is open, so the menu can show the change only if
            // it is read again after closing.
            Database().Execute("delete from link where Id=:Id", {{"Id", linkId}});
            TLink more;
            more.Title = QStringLiteral("地图");
            more.lpFile = TLink::WebMarker;
            more.lpParameters = QStringLiteral("https://example.com/map");
            more.Insert();
            d->accept();
        });
        w->Trigger("N12");
        // Skipping the six fixed entries leaves just the new link, which also shows that the
        // deleted one has gone.
        QCOMPARE(userItems(tools, 6), QStringList{"地图"});
        ModalHook::push([](QDialog* d) {
            QCOMPARE(d->objectName(), QStringLiteral("TDocsFrm"));
            TDoc more;
            more.Title = QStringLiteral("买卖合同");
            more.Source = QStringLiteral("/home/a/买卖合同.odt");
            more.Data = QByteArray("PK\x03\x04", 4);
            more.Insert();
            d->accept();
        });
        w->Trigger("N22");
        QCOMPARE(userItems(docs, 2), (QStringList{"租赁合同", "买卖合同"}));
        // Again: the fixed items stay, nothing is doubled.
        const QStringList toolItems = userItems(tools, 0), docItems = userItems(docs, 0);
        m_app->RebuildUserMenus();
        QCOMPARE(userItems(tools, 0), toolItems);
        QCOMPARE(userItems(docs, 0), docItems);

        // A document item opens a copy of the stored bytes.
        userItem(docs, QStringLiteral("租赁合同"))->trigger();
        QCOMPARE(m_shell.urls.size(), 1);
        QFile copy(m_shell.urls[0].toLocalFile());
        QVERIFY(copy.open(QIODevice::ReadOnly));
        // The file is opened without text mode, so the CRLF line ends are compared byte for byte
        // too.
        QCOMPARE(copy.readAll(), contract);
        // The stored source is a path with backslashes. The copy must take its last part as its
        // name on platforms that separate with a slash as well.
        QCOMPARE(QFileInfo(copy).fileName(), QStringLiteral("租赁合同.txt"));
        // A row deleted since the rebuild does nothing.
        Database().Execute("delete from doc where Title=:T", {{"T", doc.Title}});
        // The menu has not been rebuilt, so the item still exists although its row is gone. The
        // count of opened files must stay at one.
        userItem(docs, QStringLiteral("租赁合同"))->trigger();
        QCOMPARE(m_shell.urls.size(), 1);
    }

    void calculatorFromTheMenuAndTheHousePopup()
    {
        TmainFrm* w = start("sa");
        QVERIFY(w);
        QString area, price;
        // Serves both openings and overwrites area and price each time, so the values are compared
        // before it is pushed again.
        auto read = [&](QDialog* d) {
            QCOMPARE(d->objectName(), QStringLiteral("TCalculatorFrm"));
            area = d->findChild<QLineEdit*>("EdtArea1")->text();
            price = d->findChild<QLineEdit*>("EdtPrice1")->text();
            d->reject();
        };
        ModalHook::push(read);
        w->Trigger("miLoanCalc1");
        QCOMPARE(area, QString());
        QCOMPARE(price, QString());

        THouseMgr& houses = m_app->HouseMgr();
        THouseCenterFra* centre = m_app->HouseCentre();
        QVERIFY(houses.DataSet()->RecordCount() > 0);
        // A house with a unit price, as the user picks it in the list.
        for (houses.DataSet()->First(); !houses.DataSet()->Eof(); houses.DataSet()->Next())
            if (houses.PriceFld->AsFloat() > 0 && houses.BuildAreaFld->AsFloat() > 0)
                break;
        // At the end of the data the loop found no suitable house. Otherwise the data set now
        // stands on the house that the popup action works with.
        QVERIFY(!houses.DataSet()->Eof());
        // Whole numbers, with ties going to the even neighbour in the default rounding mode: 88.5
        // gives 88 and 89.5 gives 90.
        const auto shown = [](double v) { return QString::number(std::nearbyint(v), 'f', 0); };
        const QString expectArea = shown(houses.BuildAreaFld->AsFloat());
        const QString expectPrice = shown(houses.PriceFld->AsFloat());
        QAction* item = centre->CalcAction();
        QVERIFY(item->isEnabled());
        ModalHook::push(read);
        item->trigger();
        QCOMPARE(area, expectArea);
        QCOMPARE(price, expectPrice);
    }

    void exportDialogIsInstalled()
    {
        TmainFrm* w = start("sa");
        QVERIFY(w);
        // Checked first because the call below needs a dialog function to be installed.
        QVERIFY(UiSeam::Get().exportDialog);
        QString shown;
        ModalHook::push([&](QDialog* d) {
            shown = d->objectName();
            d->reject();
        });
        UiSeam::Get().exportDialog(m_app->HouseMgr().DataSet(), w);
        QCOMPARE(shown, QStringLiteral("TDataExporterFrm"));
    }
};

AGENCY_TEST_ON_ENGINES(TestToolWiring, Delivered)
#include "tst_toolwiring.moc"

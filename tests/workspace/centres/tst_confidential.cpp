// Confidential values reach only the operators whose rights cover them, on
// both engines: one table of operators, checked at every place such a value
// leaves the database (the list grid and its export, the data export, the
// details and contact pages, the editor, the change page and the operation
// log), then the editor's withheld boxes and the masking of change texts.
#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "core/database.h"
#include "core/dataset.h"
#include "core/errors.h"
#include "core/field.h"
#include "core/keyvalue.h"
#include "core/messages.h"
#include "core/modalhook.h"
#include "core/ui/modaldialog.h"
#include "core/utils.h"
#include "data/dataexport.h"
#include "operations/clientmgr.h"
#include "operations/editor.h"
#include "operations/eventmgr.h"
#include "operations/housemgr.h"
#include "testdb.h"
#include "testseam.h"
#include "testusers.h"
#include "users/confidential.h"
#include "users/operator.h"
#include "workspace/centres/clientcenterfra.h"
#include "workspace/centres/housecenterfra.h"
#include "workspace/editors/editoradapter.h"
#include "workspace/editors/veditor.h"
#include "workspace/grids/gridexport.h"
#include "workspace/grids/qxdbgrids.h"

using namespace Confidential;

namespace {
const QStringList kTables = {"house", "client", "housechanges", "clientchanges", "events", "keyvalue"};

struct TSecret {
    QString Column;
    QString Value;
    QString Box;  // in the editor
};

// Values with the characters that trip exports and change texts.
const QList<TSecret> kHouse = {{"DoorNo", "2单元803", "edtDoorNo1"},
                               {"PropNo", "成房权证第3107847号", "edtPropNo1"},
                               {"Linkman", "陈先生<b>", "edtLinkman1"},
                               {"LinkTel", "13800001037", "edtLinkTel1"},
                               {"LinkNote", "看房提前一天,\r\n\"预约\"", "MmLinkNote1"}};
const QList<TSecret> kClient = {{"Linkman", "周先生", "edtLinkman1"},
                                {"LinkTel", "13900002053", "edtLinkTel1"},
                                {"IdCode", "510104198001011234", "edtIdCode1"},
                                {"Address", "府青路二段1号", "edtAddress1"},
                                {"LinkNote", "晚上七点后\r\n方便联系", "memLinkNote1"}};

// The operator "op" (rights as given; "sa" for the system user) at shop 1.
void loginAs(const QString& rights)
{
    if (rights == QLatin1String("sa"))
        QVERIFY(TestUsers::loginAs(QStringLiteral("sa")));
    else
        TestUsers::loginAs(QStringLiteral("op"), rights);
}

// Record 1 of the table with the secrets, that broker and shop.
void prepare(const QString& table, const QList<TSecret>& secrets, const QString& broker, int shop)
{
    for (const TSecret& s : secrets)
        Database().Execute(QStringLiteral("update %1 set %2=:V where Id=1").arg(table, s.Column), {{"V", s.Value}});
    Database().Execute(QStringLiteral("update %1 set Broker=:B, Addor='x', ShopId=:S where Id=1").arg(table),
                       {{"B", broker}, {"S", shop}});
}

QString stored(const QString& table, const QString& column)
{
    return VarToStr(Database().SelectValue(QStringLiteral("select %1 from %2 where Id=1").arg(column, table)));
}

int count(const QString& sql)
{
    return VarToInt(Database().SelectValue(sql));
}

void focus(QWidget* w, bool in)
{
    QFocusEvent e(in ? QEvent::FocusIn : QEvent::FocusOut);
    QApplication::sendEvent(w, &e);
}

QString boxText(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        return m->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return {};
}

// Enters a box as a user does; what it shows then.
QString enter(QDialog* d, const QString& box)
{
    QWidget* w = d->findChild<QWidget*>(box);
    if (!w)
        qFatal("no box %s", qPrintable(box));
    QApplication::setActiveWindow(d);
    w->setFocus();
    return boxText(w);
}

// A change list naming every secret and one plain column, as the editor
// writes it: the old value, then a new one.
QString changeText(const QList<TSecret>& secrets, const TRegisterSet& set)
{
    QString text = QStringLiteral("%1: \"a\" → \"b\"\r\n").arg(set.DataSet()->FieldByName("Code")->DisplayLabel());
    for (const TSecret& s : secrets)
        text += QStringLiteral("%1: \"%2\" → \"9单元909\"\r\n")
                    .arg(set.DataSet()->FieldByName(s.Column)->DisplayLabel(), s.Value);
    return text;
}

// The change text as the operator must read it.
QString changeSeen(const QList<TSecret>& secrets, const TRegisterSet& set, const QHash<QString, bool>& seen)
{
    QString text = QStringLiteral("%1: \"a\" → \"b\"\r\n").arg(set.DataSet()->FieldByName("Code")->DisplayLabel());
    for (const TSecret& s : secrets) {
        const QString label = set.DataSet()->FieldByName(s.Column)->DisplayLabel();
        text += seen.value(s.Column) ? QStringLiteral("%1: \"%2\" → \"9单元909\"\r\n").arg(label, s.Value)
                                     : label + QStringLiteral(": (保密)\r\n");
    }
    return text;
}
}  // namespace

class TestConfidential : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        InstallWorkspaceSeam();
        ModalHook::setStrict(true);
    }
    void init()
    {
        TestDb::ReloadDelivered(kTables);
        TestDb::ClearTables({"events", "housechanges", "clientchanges"});
        Messages::clearShown();
        ModalHook::clear();
    }
    void cleanup()
    {
        QCOMPARE(ModalHook::pending(), 0);
        loginAs("sa");
    }

    void everyPlaceShowsOnlyWhatTheRightsCover_data()
    {
        QTest::addColumn<bool>("house");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QString>("broker");  // "op" is the operator himself
        QTest::addColumn<int>("shop");
        QTest::addColumn<bool>("secret");
        QTest::addColumn<bool>("contact");
        // Right 4 lets every operator open the editor; it shows nothing by itself.
        QTest::newRow("house, sa") << true << "sa"
                                   << "x" << 2 << true << true;
        QTest::newRow("house, own broker") << true << ",4,"
                                           << "op" << 2 << true << true;
        QTest::newRow("house, right 4 only") << true << ",4,"
                                             << "" << 1 << false << false;
        QTest::newRow("house, right 16") << true << ",4,,16,"
                                         << "" << 2 << true << false;
        QTest::newRow("house, right 14") << true << ",4,,14,"
                                         << "" << 2 << false << true;
        QTest::newRow("house, rights 25 24, login shop") << true << ",4,,25,,24,"
                                                         << "" << 1 << true << true;
        QTest::newRow("house, rights 25 24, other shop") << true << ",4,,25,,24,"
                                                         << "" << 2 << false << false;
        QTest::newRow("house, rights 16 14, other broker") << true << ",4,,16,,14,"
                                                           << "x" << 1 << false << false;
        QTest::newRow("client, sa") << false << "sa"
                                    << "x" << 2 << false << true;
        QTest::newRow("client, own broker") << false << ",4,"
                                            << "op" << 1 << false << true;
        QTest::newRow("client, right 4 only") << false << ",4,"
                                              << "" << 1 << false << false;
        QTest::newRow("client, right 27") << false << ",4,,27,"
                                          << "" << 1 << false << true;
        QTest::newRow("client, right 26, login shop") << false << ",4,,26,"
                                                      << "" << 1 << false << true;
        QTest::newRow("client, right 14 16 (house rights)") << false << ",4,,14,,16,"
                                                            << "" << 1 << false << false;
        QTest::newRow("client, right 27, other broker") << false << ",4,,27,"
                                                        << "x" << 1 << false << false;
    }
    void everyPlaceShowsOnlyWhatTheRightsCover()
    {
        QFETCH(bool, house);
        QFETCH(QString, rights);
        QFETCH(QString, broker);
        QFETCH(int, shop);
        QFETCH(bool, secret);
        QFETCH(bool, contact);
        const QString table = house ? QStringLiteral("house") : QStringLiteral("client");
        const QList<TSecret>& secrets = house ? kHouse : kClient;
        prepare(table, secrets, broker, shop);
        loginAs(rights);
        QHash<QString, bool> seen;
        for (const TColumn& c : Columns(house ? TKind::House : TKind::Client))
            seen.insert(c.Name, c.Class == TClass::Secret ? secret : contact);
        auto shown = [&](const TSecret& s) { return seen.value(s.Column) ? s.Value : MaskedText; };

        THouseMgr hm;
        TClientMgr cm;
        std::unique_ptr<TfravListor> centre;
        TRegisterSet* set = nullptr;
        if (house) {
            centre = std::make_unique<THouseCenterFra>(hm);
            set = &hm;
        } else {
            centre = std::make_unique<TClientCenterFra>(cm);
            set = &cm;
        }
        set->OpenById(1);
        TDataSet* ds = set->DataSet();
        QCOMPARE(ds->RecordCount(), 1);

        // The list grid, both roles, and what it hands to its exports.
        TqxDBGrid* grid = centre->DBGrid1;
        for (const TSecret& s : secrets) {
            const int col = ds->FieldByName(s.Column)->Index();
            QCOMPARE(grid->model()->index(0, col).data().toString(), shown(s));
            QCOMPARE(VarToStr(grid->model()->index(0, col).data(Qt::EditRole)), shown(s));
            grid->SetColumnVisible(grid->ColumnIndex(s.Column), true);
        }
        const QString htmlPath = m_dir.filePath(QStringLiteral("export.html"));
        TGridExport::WriteHtml(htmlPath, grid->ExportSource());
        QFile htmlFile(htmlPath);
        QVERIFY(htmlFile.open(QIODevice::ReadOnly));
        // One cell a line, its value whole even where it holds line breaks.
        const QString html = QString::fromUtf8(htmlFile.readAll());
        QStringList labels;
        for (const TSecret& s : secrets) {
            labels << ds->FieldByName(s.Column)->DisplayLabel();
            if (grid->ColumnIndex(s.Column) < 0)
                continue;  // not a column of the list (the house's contact note)
            QVERIFY2(html.contains("\r\n<td nowrap>" + shown(s).toHtmlEscaped() + "&nbsp;</td>\r\n"),
                     qPrintable(s.Column + ": " + html));
            if (!seen.value(s.Column))
                QVERIFY2(!html.contains(s.Value.left(4)), qPrintable(s.Column));
        }
        // "导出..." of the list, with the secret columns as its stored choice.
        const QString csvPath = m_dir.filePath(QStringLiteral("export.csv"));
        QFile::remove(csvPath);
        TKeyValue::SetValue(house ? Keys::HouseExportColumns.Id : Keys::ClientExportColumns.Id,
                            labels.join(QStringLiteral("\r\n")));
        Messages::queueAnswer(false);  // not opened
        ModalHook::push([&](QDialog* d) {
            QVERIFY(ModalHook::clickButton(d, "NextBtn1"));
            d->findChild<QRadioButton*>("rbCsv1")->click();
            d->findChild<QLineEdit*>("edtFileName1")->setText(csvPath);
            QVERIFY(ModalHook::clickButton(d, "NextBtn1"));
        });
        centre->DoExport();
        QCOMPARE(Messages::lastText(), QStringLiteral("\r\n数据导出成功,共 1条记录,是否现在就打开?    "));
        Messages::clearShown();
        QFile csv(csvPath);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QString expectedCsv = labels.join(',') + QStringLiteral(",\r\n");
        for (const TSecret& s : secrets)
            expectedCsv += TDataExport::CsvValue(shown(s)) + QLatin1Char(',');
        QCOMPARE(QString::fromUtf8(csv.readAll()), expectedCsv + QStringLiteral("\r\n"));

        // The contact page: covered without the contact right, and its boxes
        // hold nothing the operator may not see even under the cover.
        centre->SelectPage(house ? 3 : 1);
        auto* contactPage = qobject_cast<QStackedWidget*>(centre->CurrentPage());
        QVERIFY(contactPage);
        QCOMPARE(contactPage->currentIndex() == 0, contact);
        for (const TSecret& s : secrets) {
            auto* box = contactPage->findChild<QLineEdit*>("edt" + s.Column + "1");
            if (!box)
                continue;  // the house's title-deed number is on the details page
            if (s.Column == QLatin1String("DoorNo")) {
                // The secret address follows its own right, through the logged reading.
                QCOMPARE(box->text(), QStringLiteral("******"));
                focus(box, true);
                QCOMPARE(box->text(), secret ? s.Value : THouseMgr::kNoRight);
                focus(box, false);
            } else {
                QCOMPARE(box->text(), shown(s));
            }
        }
        if (house) {
            centre->SelectPage(0);
            for (const char* name : {"edtDoorNo1", "edtPropNo1"}) {
                auto* box = centre->CurrentPage()->findChild<QLineEdit*>(name);
                QVERIFY(box);
                focus(box, true);
                QCOMPARE(box->text(),
                         secret ? stored(table, QString::fromLatin1(name).mid(3).chopped(1)) : THouseMgr::kNoRight);
                focus(box, false);
            }
        }
        // Each secret look of a page was logged, and only those.
        QCOMPARE(count("select count(*) from events where EventItem='查看房源地址'"), house && secret ? 2 : 0);
        QCOMPARE(count("select count(*) from events where EventItem='查看房源产权证号'"), house && secret ? 1 : 0);
        Database().Execute("delete from events");

        // The editor: a box the operator may not see is filled with nothing
        // and stays empty when entered; an untouched box keeps the stored value.
        QHash<QString, QString> masked, entered;
        ModalHook::push([&](QDialog* d) {
            for (const TSecret& s : secrets)
                masked.insert(s.Column, boxText(d->findChild<QWidget*>(s.Box)));
            for (const TSecret& s : secrets)
                entered.insert(s.Column, enter(d, s.Box));
            enter(d, QStringLiteral("edtCode1"));
            QVERIFY(ModalHook::clickButton(d, "OkBtn1"));
        });
        QVERIFY(house ? hm.EditClick() : cm.EditClick());
        QVERIFY2(Messages::shown().isEmpty(), qPrintable(Messages::lastText()));
        for (const TSecret& s : secrets) {
            const bool plain = !house && (s.Column == "IdCode" || s.Column == "Address");
            QCOMPARE(masked.value(s.Column), plain && seen.value(s.Column) ? s.Value : TvEditorFrm::kMask);
            QCOMPARE(entered.value(s.Column), seen.value(s.Column) ? s.Value : QString());
            QCOMPARE(stored(table, s.Column), s.Value);
        }
        QCOMPARE(count("select count(*) from " + table.left(house ? 5 : 6) + "changes"), 0);
        QCOMPARE(count("select count(*) from events where EventItem='查看房源地址'"), house && secret ? 1 : 0);
        QCOMPARE(count("select count(*) from events where EventItem='查看房源产权证号'"), house && secret ? 1 : 0);

        // The change page and the operation log read the stored change text masked.
        const QString text = changeText(secrets, *set);
        TChangeSet* changes = house ? static_cast<TChangeSet*>(hm.Changes) : cm.Changes;
        changes->AddChange(1, text);
        QCOMPARE(changes->ChangeDetailsFld->AsString(), text);  // stored as written
        QCOMPARE(changes->ChangeDetailsFld->DisplayText(), changeSeen(secrets, *set, seen));
        if (house || contact) {
            centre->SelectPage(house ? 7 : 4);
            auto* changeGrid = centre->CurrentPage()->findChild<TqxGridcx*>();
            if (!changeGrid)
                changeGrid = qobject_cast<TqxGridcx*>(centre->CurrentPage());
            QVERIFY(changeGrid);
            if (house && !contact) {
                QCOMPARE(qobject_cast<QStackedWidget*>(centre->CurrentPage())->currentIndex(), 0);
            } else {
                const int col = changes->ChangeDetailsFld->Index();
                QCOMPARE(changeGrid->model()->index(0, col).data().toString(), changeSeen(secrets, *set, seen));
            }
        }
        if (house)
            EventCatalogue::LogHouseModified(1, QStringLiteral("FY00001"), text);
        else
            EventCatalogue::LogClientModified(1, QStringLiteral("KH00001"), text);
        TEventMgr events;
        events.Find({}, house ? EventCatalogue::HouseModified : EventCatalogue::ClientModified, {}, {});
        QCOMPARE(events.DataSet()->RecordCount(), 1);
        QCOMPARE(events.DescriptionFld->DisplayText(), changeSeen(secrets, *set, seen));
        QCOMPARE(events.DescriptionFld->AsString(), text);
    }

    // The reported case: a broker with right 4 and no secret right types a
    // new door number. It is saved, the change log keeps it as written, and
    // he reads the line as "(保密)"; the required telephone he may not see
    // still counts as given.
    void typedSecretReplacesTheStoredOne()
    {
        prepare("house", kHouse, QString(), 1);
        loginAs(",4,");
        THouseMgr m;
        m.OpenById(1);
        ModalHook::push([&](QDialog* d) {
            enter(d, "edtDoorNo1");
            d->findChild<QLineEdit*>("edtDoorNo1")->setText("9单元909");
            enter(d, "edtLinkTel1");  // entered and left empty: still withheld
            enter(d, "edtCode1");
            QCOMPARE(d->findChild<QLineEdit*>("edtDoorNo1")->text(), TvEditorFrm::kMask);
            QVERIFY(ModalHook::clickButton(d, "OkBtn1"));
        });
        QVERIFY(m.EditClick());
        QVERIFY(Messages::shown().isEmpty());
        QCOMPARE(stored("house", "DoorNo"), QStringLiteral("9单元909"));
        QCOMPARE(stored("house", "LinkTel"), QStringLiteral("13800001037"));
        const QString line = QStringLiteral("保密地址: \"2单元803\" → \"9单元909\"\r\n");
        QCOMPARE(VarToStr(Database().SelectValue("select ChangeDetails from housechanges where HouseId=1")), line);
        QCOMPARE(m.Changes->ChangeDetailsFld->DisplayText(), QStringLiteral("保密地址: (保密)\r\n"));
        QCOMPARE(count("select count(*) from events where EventItem like '查看%'"), 0);
        // The system user reads it as written.
        loginAs("sa");
        QCOMPARE(m.Changes->ChangeDetailsFld->DisplayText(), line);
    }

    // A client editor with the name and telephone withheld closes with OK
    // (both are required) and keeps both.
    void withheldRequiredClientBoxes()
    {
        prepare("client", kClient, QString(), 1);  // right 4 reaches the login shop's clients
        loginAs(",4,");
        TClientMgr m;
        m.OpenById(1);
        ModalHook::push([&](QDialog* d) {
            enter(d, "edtLinkman1");
            enter(d, "edtLinkTel1");
            enter(d, "cmbDistrict1");
            QVERIFY(ModalHook::clickButton(d, "OkBtn1"));
        });
        QVERIFY(m.EditClick());
        QVERIFY(Messages::shown().isEmpty());
        for (const TSecret& s : kClient)
            QCOMPARE(stored("client", s.Column), s.Value);
    }

    // A withheld box shows its value only once the reading ran; a reading
    // that fails leaves it empty and withheld, never holding the mask.
    void withheldBoxRevealsOnEntryOnly_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("reading succeeds") << false;
        QTest::newRow("reading fails") << true;
    }
    void withheldBoxRevealsOnEntryOnly()
    {
        QFETCH(bool, fails);
        const auto ed = MakeWorkspaceEditor(EditorKind::House);
        int reads = 0;
        ed->Withhold("DoorNo", [&]() -> QString {
            ++reads;
            if (fails)
                throw AgencyError("读取失败");
            return QStringLiteral("2单元803");
        });
        auto* box = ed->Form()->findChild<QLineEdit*>("edtDoorNo1");
        QCOMPARE(box->text(), TvEditorFrm::kMask);
        QCOMPARE(reads, 0);
        focus(box, true);
        QCOMPARE(reads, 1);
        QCOMPARE(box->text(), fails ? QString() : QStringLiteral("2单元803"));
        QCOMPARE(ed->IsWithheld("DoorNo"), fails);
        QCOMPARE(Messages::shown().size(), fails ? 1 : 0);
        focus(box, false);
        QCOMPARE(box->text(), TvEditorFrm::kMask);
        QCOMPARE(ed->Get("DoorNo").toString(), fails ? QString() : QStringLiteral("2单元803"));
        // Only confidential boxes can be withheld.
        QVERIFY_THROWS_EXCEPTION(AgencyError, ed->Withhold("HouseName", {}));
        QVERIFY_THROWS_EXCEPTION(AgencyError, MakeWorkspaceEditor(EditorKind::Visit)->Withhold("Details", {}));
    }

    void changeTextEntries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("masked");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a value over two lines is masked whole")
            << "联系人备注: \"一\r\n二\" → \"三\"\r\n物业名称: \"甲\" → \"乙\"\r\n"
            << QStringList{"LinkNote"} << "联系人备注: (保密)\r\n物业名称: \"甲\" → \"乙\"\r\n";
        QTest::newRow("a label that begins another is not it")
            << "联系人备注: \"甲\" → \"乙\"\r\n联系人: \"丙\" → \"丁\"\r\n"
            << QStringList{"Linkman"} << "联系人备注: \"甲\" → \"乙\"\r\n联系人: (保密)\r\n";
        QTest::newRow("the last entry without a line break")
            << "物业名称: \"甲\" → \"乙\"\r\n保密地址: \"1\" → \"2\"" << QStringList{"DoorNo"}
            << "物业名称: \"甲\" → \"乙\"\r\n保密地址: (保密)";
        QTest::newRow("nothing masked") << "保密地址: \"1\" → \"2\"\r\n"
                                        << QStringList{} << "保密地址: \"1\" → \"2\"\r\n";
        QTest::newRow("no entry at all") << "随便写的备注" << QStringList{"DoorNo"} << "随便写的备注";
        QTest::newRow("a line like an entry in the old value stays inside it")
            << "联系电话: \"1\"\r\n物业名称: \"x\" → \"2\"\r\n"
            << QStringList{"LinkTel"} << "联系电话: (保密)\r\n";
        QTest::newRow("a line like an entry needs a closing quote before it")
            << "联系人备注: \"a\" → \"b\r\n物业名称: \"c\"\r\n"
            << QStringList{"LinkNote"} << "联系人备注: (保密)\r\n";
    }
    void changeTextEntries()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, masked);
        QFETCH(QString, shown);
        QCOMPARE(MaskChanges(text, TKind::House, masked), shown);
    }

    // A record that is gone shows none of its confidential values.
    void goneRecordMasksEverything()
    {
        loginAs(",16,,14,");
        QCOMPARE(ChangesAsSeen("联系电话: \"1\" → \"2\"\r\n", TKind::House, StoredOwner(TKind::House, 999999)),
                 QStringLiteral("联系电话: (保密)\r\n"));
        QVERIFY(StoredOwner(TKind::House, 1).has_value());
    }
};

AGENCY_TEST_ON_ENGINES(TestConfidential, Delivered)
#include "tst_confidential.moc"

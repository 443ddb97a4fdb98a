// The report module on both engines: stored templates and their statements,
// report jobs and their variables, the save and file hooks, the print rights,
// the print dialog, the output menu, the preview's exports and printing, the
// designer, and the delivered templates over real lists.
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QInputDialog>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "core/commandrunner.h"
#include "core/database.h"
#include "core/dataset.h"
#include "core/errors.h"
#include "core/filedialogs.h"
#include "core/messages.h"
#include "core/ui/modaldialog.h"
#include "core/ui/pubfrm.h"
#include "data/schema.h"
#include "operations/clientmgr.h"
#include "operations/eventmgr.h"
#include "operations/housemgr.h"
#include "operations/uiseam.h"
#include "reports/designcanvas.h"
#include "reports/designerfrm.h"
#include "reports/engine/reportexport.h"
#include "reports/engine/reportformat.h"
#include "reports/previewfrm.h"
#include "reports/printing.h"
#include "reports/projrep.h"
#include "reports/reporterfrm.h"
#include "reports/reportfiles.h"
#include "reports/repset.h"
#include "testdb.h"
#include "users/company.h"
#include "users/operator.h"

namespace {
// Compared as a whole string: loadById and fileHooks expect it between a leading line break and a
// trailing tab, which the message box text carries around the plain sentence.
const QString kDamaged = QStringLiteral("报表模板已损坏,无法读取.");

// Takes the stored operator but replaces its rights in memory, so a test can try a set of rights
// without changing the operator's row. The QVERIFY leaves just this helper: if the load fails, the
// failure is recorded, the earlier operator stays current and the calling test goes on.
void loginAs(const QString& loginId, const QString& rights)
{
    TOperator op;
    QVERIFY(op.Load(loginId));
    op.Rights = rights;
    SetCurrentOperator(op, 1);
}

// The captions of a window's tool-bar commands and tool buttons that show no
// icon, or not the icon and the caption together.
QStringList bareCommands(const QWidget* window)
{
    QStringList bare;
    int seen = 0;
    // One rule for both searches below: the command counts as seen whatever its state, and its
    // caption is listed when the icon is null or the style shows just one of the two.
    auto check = [&](const QString& caption, const QIcon& icon, Qt::ToolButtonStyle style) {
        ++seen;
        if (icon.isNull() || style == Qt::ToolButtonIconOnly || style == Qt::ToolButtonTextOnly)
            bare << caption;
    };
    // Tool bars are searched through their actions, because widgetForAction gives the button that
    // really shows the action. Separators and embedded widgets that are not tool buttons are
    // passed over and not counted.
    for (const QToolBar* bar : window->findChildren<QToolBar*>())
        for (QAction* a : bar->actions())
            if (auto* b = qobject_cast<const QToolButton*>(bar->widgetForAction(a)); b && !a->isSeparator())
                check(b->text(), b->icon(), b->toolButtonStyle());
    // Windows without tool-bar commands keep their tool buttons directly on the form. Buttons
    // without text are left out here, since there is no caption to report for them.
    if (seen == 0)
        for (const QToolButton* b : window->findChildren<QToolButton*>())
            if (!b->text().isEmpty())
                check(b->text(), b->icon(), b->toolButtonStyle());
    // Keeps an empty result meaningful. If the search finds 0 buttons, the list would otherwise be
    // empty and look like a pass; now it holds "(only 0 commands)" and the comparison with an
    // empty list fails.
    if (seen < 4)
        bare << QStringLiteral("(only %1 commands)").arg(seen);
    return bare;
}

// A null column value becomes an empty byte array, so this cannot tell a null blob from an empty
// one. The save test therefore counts rows when it has to know whether a row exists.
QByteArray storedBlob(int id)
{
    return Database().SelectValue("select Fr3File from report where Id=:Id", {{"Id", id}}).toByteArray();
}

int reportRows()
{
    return Database().SelectValue("select count(*) from report").toInt();
}

// Builds the smallest template that prints something: one band 10 high with one text object of 150
// x 8 in it. Equal arguments give equal templates, which the save and file tests rely on when they
// call it a second time to get the expected value.
TReportTemplate oneText(const QString& text, TBandKind kind = TBandKind::ReportSummary)
{
    TReportTemplate t;
    TRptBand b;
    b.kind = kind;
    // "d0" is the name the first data set handed to a job goes by; a MasterData band built here
    // repeats over it.
    b.dataSet = "d0";
    b.height = 10;
    TRptObject o;
    o.rect = QRectF(0, 0, 150, 8);
    o.text = text;
    b.objects.push_back(o);
    t.bands.push_back(b);
    return t;
}

// Writes the row directly instead of through TRep, so a test can choose the Id and store an empty
// or damaged blob. The delivered templates hold Ids 1 to 5; a test that has not cleared the table
// must pick another one, as 20, 30, 40 and 60 do.
void storeTemplate(int id, int group, const QString& title, const QByteArray& blob)
{
    Database().Execute("insert into report(Id,GrpId,Title,Fr3File)values(:Id,:G,:T,:F)",
                       {{"Id", id}, {"G", group}, {"T", title}}, {{"F", blob}});
}

// Needs the pdftotext program on the path. "-layout" keeps the columns side by side and "-" sends
// the text to standard output. If the program does not run, the result is an empty string, so a
// check that some text is absent needs a check beside it that other text is present.
QString pdfText(const QString& file)
{
    QProcess p;
    p.start("pdftotext", {"-layout", file, "-"});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A picture made in memory, so the image test needs no file on disk. The buffer writes straight
// into the byte array that is returned.
QByteArray png()
{
    QImage img(300, 200, QImage::Format_RGB32);
    img.fill(QColor(30, 120, 200));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// The report module as the managers reach it through the UI seam: every
// call is recorded, and with forward set it goes on to the real entry.
class TPrintCalls {
public:
    // The sources are kept as they were passed, and they point to data sets that belong to the
    // managers. Tests compare these addresses while the managers are still alive.
    struct Call {
        bool choice;  // the print dialog; else one template
        int number;   // the group, or the template's Id
        TReportSources sets;
        TReportVariables variables;
    };
    // In the order of the calls. Tests check the size first, so that a missing or doubled call
    // shows before its contents are looked at.
    QList<Call> calls;

    // Starts from a copy of the installed seam and replaces just the two print entries, so the
    // other entries keep working as before. The old seam is saved in the initialiser list, before
    // the new one is installed.
    explicit TPrintCalls(bool forward = false) : m_old(UiSeam::Get())
    {
        TUiSeam seam = m_old;
        // The call is recorded before it is forwarded, so it is in the list even when the real
        // entry opens a dialog, whose script runs inside this call, or ends with an exception.
        seam.printWithChoice = [this, forward](const TReportSources& s, int group, const TReportVariables& v) {
            calls << Call{true, group, s, v};
            if (forward)
                PrintWithChoice(s, group, v);
        };
        seam.printById = [this, forward](const TReportSources& s, int id, const TReportVariables& v) {
            calls << Call{false, id, s, v};
            if (forward)
                PrintById(s, id, v);
        };
        UiSeam::Install(seam);
    }
    // Puts the saved seam back, which also drops the lambdas that point to this object. Two nested
    // recorders must end in reverse order, or the seam of one already destroyed would be installed
    // again.
    ~TPrintCalls() { UiSeam::Install(m_old); }
    // Copying is forbidden because the installed lambdas hold the address of this object, and a
    // copy's destructor would restore the seam too early.
    TPrintCalls(const TPrintCalls&) = delete;
    TPrintCalls& operator=(const TPrintCalls&) = delete;

private:
    TUiSeam m_old;
};

// Reduces the sources to their data set pointers in the order given. That order decides the names
// d0, d1 and so on, so comparing these lists checks the naming as well as the contents.
QList<const TDataSet*> setsOf(const TReportSources& sources)
{
    QList<const TDataSet*> out;
    for (const TReportSource& s : sources)
        out << s.dataSet;
    return out;
}

// Searches the whole tree below the widget by object name and type. The warning puts the name in
// the test log, since a null pointer alone would not say which lookup missed.
template <class T>
T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qWarning("no child %s", name);
    return c;
}
}  // namespace

// Qt Test runs the private slots, with init and cleanup around each test function and each data
// row. The temporary directory belongs to the object and is shared by its tests, so tests that
// write files use different names in it.
class TestReports : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    // The report table is emptied before the delivered templates are loaded, so they are back with
    // Ids 1 to 5 whatever the test before did. Other tables are not reset here: a test that needs
    // them in a known state sees to it itself, as eventLogPrint does with the events.
    void init()
    {
        TestDb::ClearTables({"report"});
        Schema::LoadDeliveredTemplates(Database());
        Messages::clearShown();
        ModalHook::clear();
        loginAs("sa", {});
        // Starts from a blank company and fills in name and telephone alone. The variables test
        // counts on fax, address and zip being empty.
        Company() = TCompany();
        Company().CompanyName = "锦城置业顾问有限公司";
        Company().Tel = "028-86661234";
    }

    // A file name still queued means that a file dialog the test expected never opened. Left in
    // the queue, it would also answer the first dialog of the next test.
    void cleanup() { QCOMPARE(FileDialogs::pending(), 0); }

    void deliveredTemplatesAreStored()
    {
        QSqlQuery q = Database().Select("select Id,GrpId,Title from report order by Id");
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1 %2 %3")
                        .arg(q.value(0).toInt())
                        .arg(q.value(1).toInt())
                        .arg(q.value(2).toString());
        // Each line is Id, group and title. Groups 0, 2 and 5 are those the tests reach as Houses,
        // Clients and Events, and other tests load these templates by Id, so a changed number here
        // breaks them too.
        QCOMPARE(rows,
                 (QStringList{"1 0 房源列表", "2 0 房源资料卡", "3 2 客户列表", "4 2 客户资料卡", "5 5 操作日志"}));
        for (int id = 1; id <= 5; ++id) {
            TReportTemplate t;
            // Being stored is not enough: the blob must also parse and give a template that is not
            // empty. The Id is the failure text, to show which of the five it was.
            QVERIFY2(ReportFormat::Read(storedBlob(id), &t), qPrintable(QString::number(id)));
            QVERIFY(!t.IsEmpty());
        }
    }

    // The Ids are chosen so that title order differs from Id order: group 0 holds B1, A3 and C4
    // and must come out as A3, B1, C4. The row A2 shares a title with A3 but is in group 2, so it
    // shows up if the group filter fails.
    void groupListedByTitle()
    {
        TestDb::ClearTables({"report"});
        storeTemplate(1, 0, "B", {});
        storeTemplate(2, 2, "A", {});
        storeTemplate(3, 0, "A", {});
        storeTemplate(4, 0, "C", {});
        TRepSet set;
        QCOMPARE(set.OpenGroup(0), 3);
        QStringList seen;
        for (set.DataSet()->First(); !set.DataSet()->Eof(); set.DataSet()->Next())
            seen << QStringLiteral("%1%2").arg(set.TitleField->AsString()).arg(set.IdField->AsInteger());
        QCOMPARE(seen, (QStringList{"A3", "B1", "C4"}));
        QCOMPARE(set.TitleField->DisplayLabel(), QStringLiteral("标题"));
    }

    void newRenameDelete()
    {
        TestDb::ClearTables({"report"});
        QCOMPARE(TRep::NewReport("第一个", 2), 1);   // an empty table starts at 1
        QCOMPARE(TRep::NewReport(QString(), 0), 2);  // an empty title is kept as typed
        storeTemplate(9, 0, "九", {});
        // The next Id is one above the highest, not the first gap: with 1, 2 and 9 stored it is
        // 10, not 3.
        QCOMPARE(TRep::NewReport("十", 0), 10);
        QCOMPARE(Database().SelectValue("select GrpId from report where Id=1").toInt(), 2);
        // Qt treats a null and an empty string as equal, so this holds whether the engine gives
        // back an empty text or a null.
        QCOMPARE(Database().SelectValue("select Title from report where Id=2").toString(), QString());
        TRep::RenameReport(1, "改名");
        QCOMPARE(Database().SelectValue("select Title from report where Id=1").toString(), QStringLiteral("改名"));
        TRep::DeleteReport(9);
        // Rows 1, 2, 9 and 10 existed; with 9 deleted, three are left.
        QCOMPARE(reportRows(), 3);
    }

    void variables()
    {
        TOperator op;
        QVERIFY(op.Load("zhangwei"));
        SetCurrentOperator(op, 1);
        TProjRep rep;
        // Three cases in a row: a variable without a name is dropped, an empty value is kept as a
        // single blank, and a name that already exists is added again behind the first one.
        rep.AddVariable(QString(), "ignored");
        rep.AddVariable("Empty", QString());
        rep.AddVariable("u_Company", "second");
        // Eight names: six that the job brings itself, in this order, then the two added above.
        // The second u_Company stays in the list although the lookup never reaches it.
        QCOMPARE(rep.VariableNames(), (QStringList{"u_Company", "u_Tel", "u_Fax", "u_Address", "u_Zip", "u_Operator",
                                                   "Empty", "u_Company"}));
        QCOMPARE(rep.VariableValues(),
                 (QStringList{"锦城置业顾问有限公司", "028-86661234", " ", " ", " ", "zhangwei", " ", "second"}));
        // Covers the plain form and the form with the "u." prefix. Printed, the first u_Company
        // wins over "second", the fax and Empty give one blank each, and the unknown name prints
        // as its own text without being reported as a problem.
        rep.Report() = oneText("[u_Company]|[u.\"u_Fax\"]|[Empty]|[u.\"NotThere\"]|[u_Operator]");
        TReportLayout layout(rep.Report(), rep.Sources(),
                             [&rep](const QString& n, QVariant* v) { return rep.Lookup(n, v); });
        layout.Run();
        QCOMPARE(layout.Document().PrintedText(layout.Document().PageAt(0).ops.front()),
                 QStringLiteral("锦城置业顾问有限公司| | |NotThere|zhangwei"));
        QVERIFY(layout.Document().Problems().isEmpty());
    }

    void loadById_data()
    {
        QTest::addColumn<QByteArray>("blob");
        QTest::addColumn<bool>("row");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("message");
        QTest::newRow("template") << ReportFormat::Write(oneText("x")) << true << false << "";
        QTest::newRow("empty blob") << QByteArray() << true << true << "";
        // The first line is a valid header and the body breaks off in the middle, so the reader
        // gets past the header and fails on the contents.
        QTest::newRow("damaged") << QByteArray("agency-report-template 1\n{\"bands\": [") << true << true << kDamaged;
        // The blob is just a filler here, as no row is stored when the row flag is false.
        QTest::newRow("no row") << QByteArray() << false << true << "";
    }
    void loadById()
    {
        QFETCH(QByteArray, blob);
        QFETCH(bool, row);
        QFETCH(bool, empty);
        QFETCH(QString, message);
        if (row)
            storeTemplate(20, 0, "测试", blob);
        TRep rep;
        // Filled beforehand, so that an empty template after the load proves that the old contents
        // were cleared and not merely left alone.
        rep.Report() = oneText("before");
        rep.LoadById(20);
        // The tag takes the requested Id even if there is no such row or the blob is damaged. Save
        // depends on it: the tag tells which row to update or to create.
        QCOMPARE(rep.Tag(), 20);
        QCOMPARE(rep.Report().IsEmpty(), empty);
        QCOMPARE(rep.Title(), row ? QStringLiteral("测试") : QString());
        // An empty expected message means that no box was shown; init has cleared the messages, so
        // nothing older can be picked up here.
        QCOMPARE(Messages::lastText(), message.isEmpty() ? QString() : "\r\n" + message + "\t");
    }

    // A plain save updates the row of the tag, or inserts it; a failing
    // statement leaves the stored template as it was and says why.
    void save()
    {
        storeTemplate(30, 0, "旧", ReportFormat::Write(oneText("old")));
        TRep rep;
        rep.LoadById(30);
        rep.Report() = oneText("new");
        QVERIFY(rep.Save());
        // Templates are compared through their written bytes: Write gives the same bytes for equal
        // templates.
        QCOMPARE(storedBlob(30), ReportFormat::Write(oneText("new")));
        QCOMPARE(Database().SelectValue("select Title from report where Id=30").toString(), QStringLiteral("旧"));

        rep.LoadById(31);  // no such row: the save creates it
        rep.Report() = oneText("created");
        QVERIFY(rep.Save());
        QCOMPARE(storedBlob(31), ReportFormat::Write(oneText("created")));
        // A row created by a plain save gets no group, because the job knows an Id and a template
        // but not where the report belongs.
        QVERIFY(Database().SelectValue("select GrpId from report where Id=31").isNull());

        // Id 30 exists, so its save is an update; Id 32 does not, so its save is an insert. Each
        // pass makes exactly that statement fail, and the messages are cleared before it so that
        // the text checked comes from this pass.
        for (const char* event : {"update", "insert"}) {
            rep.LoadById(QLatin1String(event) == "update" ? 30 : 32);
            rep.Report() = oneText("lost");
            TestDb::FailOn("report", event);
            Messages::clearShown();
            QVERIFY(!rep.Save());
            TestDb::StopFailing("report");
            QVERIFY(Messages::lastText().contains("table locked"));
        }
        // The text "lost" must have reached neither row: 30 still holds "new" and 32 was not
        // created.
        QCOMPARE(storedBlob(30), ReportFormat::Write(oneText("new")));
        QCOMPARE(Database().SelectValue("select count(*) from report where Id=32").toInt(), 0);
    }

    void fileHooks()
    {
        const QString file = m_dir.filePath("模板.arpt");
        TRep rep;
        rep.LoadById(2);
        // A copy, not a reference, because the job's template is replaced by the next load.
        const TReportTemplate card = rep.Report();
        FileDialogs::setNextFileName(m_dir.filePath("模板"));  // the suffix is added
        QVERIFY(rep.SaveAs(nullptr));
        QCOMPARE(ReportFiles::Read(file), ReportFormat::Write(card));

        // The job now holds template 1, so opening the file of template 2 must change the contents
        // while the tag stays 1. A later save would then write the card into row 1.
        rep.LoadById(1);
        FileDialogs::setNextFileName(file);
        QVERIFY(rep.OpenFile(nullptr));
        QCOMPARE(rep.Tag(), 1);  // the template Id stays
        QVERIFY(rep.Report() == card);

        FileDialogs::setNextFileName(QString());  // cancelled
        QVERIFY(!rep.OpenFile(nullptr));
        QFile bad(m_dir.filePath("bad.arpt"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("agency-report-template 1\n{");
        bad.close();
        // A file that cannot be read leaves the current template in place. This differs from
        // LoadById, where a damaged blob ends in an empty template.
        rep.Report() = oneText("kept");
        FileDialogs::setNextFileName(bad.fileName());
        QVERIFY(!rep.OpenFile(nullptr));
        QCOMPARE(Messages::lastText(), "\r\n" + kDamaged + "\t");
        QVERIFY(rep.Report() == oneText("kept"));
        FileDialogs::setNextFileName("/nonexistent/dir/x.arpt");
        QVERIFY(!rep.SaveAs(nullptr));
        QVERIFY(Messages::lastText().contains("/nonexistent/dir/x.arpt"));
    }

    void rights_data()
    {
        // Each right is a number with a comma on both sides, so two rights together have two
        // commas between them. 10002 opens printing and 10003 adds the design commands; 10003
        // without 10002 opens nothing.
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("design");
        QTest::newRow("none") << "," << false << false;
        QTest::newRow("print") << ",10002," << true << false;
        QTest::newRow("print and design") << ",10002,,10003," << true << true;
        QTest::newRow("design alone") << ",10003," << false << false;
    }
    void rights()
    {
        QFETCH(QString, rights);
        QFETCH(bool, opens);
        QFETCH(bool, design);
        loginAs("zhangwei", rights);
        THouseMgr houses;
        houses.Find(THouseCriteria());
        // Checks inside a script return from the script and not from the test, so these flags are
        // what shows outside that the dialogs really came up.
        bool shown = false, previewed = false;
        ModalHook::push([&](QDialog* d) {
            auto* frm = qobject_cast<TReporterFrm*>(d);
            QVERIFY(frm);
            shown = true;
            QCOMPARE(frm->windowTitle(), QStringLiteral("打印"));
            for (const char* b : {"tbNew1", "tbDelete1", "tbRename1", "tbDesign1"})
                QCOMPARE(child<QToolButton>(d, b)->isEnabled(), design);
            QVERIFY(!child<QPushButton>(d, "Button6")->isVisible());
            QCOMPARE(child<QListWidget>(d, "ListBox1")->count(), 2);
            QCOMPARE(frm->SelectedId(), 1);  // the first is selected
            // The script for the preview is pushed before the click, because Button4 opens the
            // preview while the click is still being handled, and a modal dialog needs its script
            // waiting.
            ModalHook::push([&](QDialog* p) {
                previewed = qobject_cast<TPreviewFrm*>(p) != nullptr;
                p->reject();
            });
            QVERIFY(ModalHook::clickButton(d, "Button4"));
        });
        // Run gives false when the command is refused, so its result must match the right in each
        // row.
        const bool ran = CommandRunner::run([&] { PrintWithChoice({{houses.DataSet()}}, ReportGroup::Houses); });
        QCOMPARE(ran, opens);
        QCOMPARE(shown, opens);
        QCOMPARE(previewed, opens);
        // When refused, no dialog opened and the script above is still waiting. It is removed, or
        // it would be used on the next dialog.
        if (!opens) {
            ModalHook::clear();
            QCOMPARE(Messages::lastText(),
                     QStringLiteral("\r\n对不起,您没有该功能的操作权限,请与管理员联系(10002).\t"));
        }
        // The same right guards printing one template.
        const int before = ModalHook::unscripted();
        QCOMPARE(CommandRunner::run([&] { PrintById({{houses.DataSet()}}, 1); }), opens);
        // No script is pushed for this preview, so it is counted as an unscripted dialog: one more
        // with the right, none without it.
        QCOMPARE(ModalHook::unscripted() - before, opens ? 1 : 0);  // the preview
    }

    void printDialogCommands()
    {
        TRep rep;
        TReporterFrm frm;
        frm.SetReper(&rep);
        frm.SetCanDesign(true);
        frm.SetGroupId(ReportGroup::Clients);
        auto* list = child<QListWidget>(&frm, "ListBox1");
        QCOMPARE(list->count(), 2);
        // Queues the answer for one input dialog after checking its caption, prompt and starting
        // text. The script runs after this lambda has returned, so it captures the strings by
        // value.
        auto answer = [](const QString& caption, const QString& prompt, const QString& initial, const QString& typed) {
            ModalHook::push([=](QDialog* d) {
                auto* in = qobject_cast<QInputDialog*>(d);
                QVERIFY(in);
                QCOMPARE(in->windowTitle(), caption);
                QCOMPARE(in->labelText(), prompt);
                QCOMPARE(in->textValue(), initial);
                in->setTextValue(typed);
                in->accept();
            });
        };
        answer("添加报表", "请输入报表名称:\t\t", "", "带看确认单");
        child<QToolButton>(&frm, "tbNew1")->click();
        QCOMPARE(list->count(), 3);
        QCOMPARE(Database().SelectValue("select GrpId from report where Title='带看确认单'").toInt(), 2);
        // The list is ordered by title, so the new entry is looked for by its text and not
        // expected at the end.
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() == QStringLiteral("带看确认单"))
                list->setCurrentRow(i);
        answer("修改报表标题", "请输入新的报表名称:\t\t", "带看确认单", "看房确认单");
        child<QToolButton>(&frm, "tbRename1")->click();
        QVERIFY(list->findItems("看房确认单", Qt::MatchExactly).size() == 1);
        list->setCurrentItem(list->findItems("看房确认单", Qt::MatchExactly).first());
        // The first delete is answered with no and must leave the three entries, the second with
        // yes and must leave two. The entry is selected anew before the second try.
        Messages::queueAnswer(false);
        child<QToolButton>(&frm, "tbDelete1")->click();
        QCOMPARE(Messages::shown().last().kind, MsgKind::ConfirmDelete);
        QCOMPARE(Messages::lastText(), QStringLiteral("确定要删除看房确认单吗?"));
        QCOMPARE(list->count(), 3);
        list->setCurrentItem(list->findItems("看房确认单", Qt::MatchExactly).first());
        Messages::queueAnswer(true);
        child<QToolButton>(&frm, "tbDelete1")->click();
        QCOMPARE(list->count(), 2);
        // Nothing selected: every command says so and does nothing.
        list->clearSelection();
        // The button for a new report is left out, since it needs no selection.
        for (const char* b : {"tbDelete1", "tbRename1", "tbDesign1"}) {
            Messages::clearShown();
            child<QToolButton>(&frm, b)->click();
            QCOMPARE(Messages::lastText(), QStringLiteral("\r\n请先从左框列表中选中您要操作的项目.\t"));
        }
        QCOMPARE(ModalHook::pending(), 0);
    }

    void placement_data()
    {
        QTest::addColumn<QPoint>("cursor");
        QTest::addColumn<QPoint>("topLeft");
        // form 300 x 200 on a 1280 x 1024 screen
        QTest::newRow("near the cursor") << QPoint(600, 400) << QPoint(450, 350);
        // Following the cursor would put the top at 850 and the bottom at 1050, below the 1024 of
        // the screen. The form is centred in both directions: (1280 - 300) / 2 = 490 and (1024 -
        // 200) / 2 = 412.
        QTest::newRow("too low: centred") << QPoint(600, 900) << QPoint(490, 412);
        // At 1100 - 150 = 950 the form would end at 1250, still within 1280, yet the expected
        // place is the centre. The limit on the right is therefore stricter than the screen edge
        // itself.
        QTest::newRow("too far right: centred") << QPoint(1100, 100) << QPoint(490, 412);
        // The normal place is half the width left of the cursor and a quarter of the height above
        // it. Here 20 - 50 = -30, which is raised to 10, while the left stays 600 - 150 = 450.
        QTest::newRow("off the top") << QPoint(600, 20) << QPoint(450, 10);
        QTest::newRow("off the left") << QPoint(100, 400) << QPoint(10, 350);
        // One pixel over the edge is enough: 149 - 150 = -1 becomes 10 and not 0, and the top is
        // 401 - 50 = 351.
        QTest::newRow("just off the left") << QPoint(149, 401) << QPoint(10, 351);
    }
    void placement()
    {
        QFETCH(QPoint, cursor);
        QFETCH(QPoint, topLeft);
        QCOMPARE(TReporterFrm::Placement(cursor, QSize(300, 200), QSize(1280, 1024)), topLeft);
        // Odd sizes are divided as integers: 301 / 2 = 150 and 203 / 4 = 50, giving the same place
        // as for 300 x 200.
        QCOMPARE(TReporterFrm::Placement(QPoint(600, 400), QSize(301, 203), QSize(1280, 1024)), QPoint(450, 350));
        // A form larger than the screen ends up with its lower right corner on that of the screen:
        // 1280 - 2000 = -720 and 1024 - 2000 = -976.
        QCOMPARE(TReporterFrm::Placement(QPoint(0, 0), QSize(2000, 2000), QSize(1280, 1024)), QPoint(-720, -976));
    }

    void outputMenuRebuiltTwice()
    {
        QMenu menu;
        // Four fixed entries, matching the 4 passed below; report entries start at index 4 and the
        // first four must survive each rebuild.
        for (const char* t : {"导出...", "打印设计...", "-", "x"})
            QLatin1String(t) == "-" ? void(menu.addSeparator()) : void(menu.addAction(QString::fromUtf8(t)));
        QList<int> printed;
        auto captions = [&menu] {
            QStringList out;
            for (QAction* a : menu.actions())
                out << (a->isSeparator() ? QStringLiteral("-") : a->text());
            return out;
        };
        RebuildReportItems(&menu, 4, ReportGroup::Houses, [&](int id) { printed << id; });
        // The second call must remove what the first one added, or each title would appear twice.
        RebuildReportItems(&menu, 4, ReportGroup::Houses, [&](int id) { printed << id; });
        const QStringList fixed{"导出...", "打印设计...", "-", "x"};
        QStringList titles = {"房源列表", "房源资料卡"};
        // Both lists are sorted before comparing, so this test says nothing about the order of the
        // titles in the menu.
        titles.sort();
        const QStringList now = captions();
        QCOMPARE(now.mid(0, 4), fixed);
        QStringList added = now.mid(4);
        added.sort();
        QCOMPARE(added, titles);
        menu.actions().at(4)->trigger();
        // Both rebuilds write to the same list, so a single entry shows that one click prints
        // once.
        QCOMPARE(printed.size(), 1);
        QCOMPARE(printed.first(), menu.actions().at(4)->text() == QStringLiteral("房源列表") ? 1 : 2);
        RebuildReportItems(&menu, 4, 9, [](int) {});  // a group without templates
        QCOMPARE(captions(), fixed);
    }

    // Every delivered template lays out over the real lists without a
    // missing name, and its PDF holds the Chinese values.
    void deliveredTemplatesPrint()
    {
        THouseMgr houses;
        houses.Find(THouseCriteria());
        // The details belong to the current record, so the house has to be found before they are
        // loaded.
        QVERIFY(houses.DataSet()->Locate("Code", "FY00001"));
        houses.LoadDetails();
        houses.Images->AddImage(houses.IdFld->AsInteger(), ".png", png(), "客厅");
        // Loaded a second time so that the image just added is in the data set handed to the
        // report.
        houses.LoadDetails();
        TClientMgr clients;
        clients.Find(TClientCriteria());
        QVERIFY(clients.DataSet()->Locate("Code", "KH00001"));
        clients.LoadDetails();
        TEventMgr events;
        TEventSet::Log("登陆系统", "成功");
        events.Find(QString(), QString(), QDate(), QDate());
        // The position in each list gives the name a template uses: the houses are d0, their
        // images d1, visits d2, deals d3 and changes d4. Reordering them would feed a template the
        // wrong data.
        const QList<TReportSources> sets = {
            {{houses.DataSet()},
             {houses.Images->DataSet()},
             {houses.Visits->DataSet()},
             {houses.Deals->DataSet()},
             {houses.Changes->DataSet()}},
            {{clients.DataSet()}, {clients.Visits->DataSet()}, {clients.Changes->DataSet()}},
            {{events.DataSet()}}};
        // The template's Id, the index of its sources in the lists above, and texts that must
        // appear in the PDF.
        struct Case {
            int id;
            int set;
            QStringList values;
        };
        const QList<Case> cases = {
            {1, 0, {"房源列表", "锦华苑", "锦华路一段66号", "FY00002", "望江名居"}},
            {2,
             0,
             {"房源资料卡", "锦城置业顾问有限公司", "FY00001", "锦华苑", "锦华路一段66号", "成都市第二人民医院",
              "客厅"}},
            {3, 1, {"客户列表", "KH00001", "周先生", "13900002053"}},
            {4, 1, {"客户资料卡", "KH00001", "周先生", "成都市成华区府青路二段"}},
            {5, 2, {"操作日志", "登陆系统", "起始日期: 2026-01-02"}},
        };
        for (const Case& c : cases) {
            // A new job for each template, so that data sets and variables do not pile up from one
            // case to the next.
            TProjRep rep;
            rep.AddVariable("EventDate1", "2026-01-02");
            rep.AddVariable("LoginId", QString());
            rep.AddDataSets(sets[c.set]);
            rep.LoadById(c.id);
            TReportLayout layout(rep.Report(), rep.Sources(),
                                 [&rep](const QString& n, QVariant* v) { return rep.Lookup(n, v); });
            layout.Run();
            QVERIFY2(layout.Document().Problems().isEmpty(), qPrintable(layout.Document().Problems().join(", ")));
            const QString file = m_dir.filePath(QStringLiteral("t%1.pdf").arg(c.id));
            QString error;
            QVERIFY2(ReportExport::Pdf(layout.Document(), file, rep.Title(), &error), qPrintable(error));
            const QString text = pdfText(file);
            for (const QString& v : c.values)
                QVERIFY2(text.contains(v), qPrintable(QStringLiteral("%1: %2\n%3").arg(c.id).arg(v, text)));
            // On the house card, exactly the one image added above must be drawn. Image operations
            // are counted over all pages, as the picture may fall on any of them.
            if (c.id == 2) {
                int images = 0;
                for (int page = 0; page < layout.Document().PageCount(); ++page)
                    for (const TReportDocument::Op& op : layout.Document().PageAt(page).ops)
                        images += op.kind == TReportDocument::Op::Image;
                QCOMPARE(images, 1);
                QVERIFY(!text.contains("2单元803"));  // the secret address is not on the card
            }
        }
    }

    // Columns the operator may not see print as the mask, in every page
    // and export.
    void maskedColumns()
    {
        TClientMgr clients;
        clients.Find(TClientCriteria());
        TProjRep rep;
        // The second part of a source names the columns to hide for a given row. Rows of zhangwei
        // hide nothing, rows of other brokers hide contact and telephone. The operator here is
        // still sa, so the masking comes from this function.
        rep.AddDataSets(
            {{clients.DataSet(), [&clients](int row) {
                  const QString broker = clients.BrokerFld->ValueAt(row).toString();
                  return broker == QLatin1String("zhangwei") ? QStringList() : QStringList{"Linkman", "LinkTel"};
              }}});
        rep.LoadById(3);
        TReportLayout layout(rep.Report(), rep.Sources(),
                             [&rep](const QString& n, QVariant* v) { return rep.Lookup(n, v); });
        layout.Run();
        const QList<ReportExport::Table> tables = ReportExport::Tables(layout.Document());
        QCOMPARE(tables.size(), 1);
        // The columns are found by their captions, so the template may move them. A caption that
        // is missing gives -1, which the check below catches before the index is used.
        const int phone = int(tables[0].header.indexOf("联系电话"));
        const int broker = int(tables[0].header.indexOf("经纪人"));
        QVERIFY(phone >= 0 && broker >= 0);
        int masked = 0, open = 0;
        for (const QStringList& row : tables[0].rows) {
            if (row[broker] == QLatin1String("zhangwei")) {
                QVERIFY(row[phone] != QLatin1String("***"));
                ++open;
            } else {
                // A telephone that is empty in the data may stay empty instead of being masked.
                QVERIFY(row[phone] == QLatin1String("***") || row[phone].isEmpty());
                ++masked;
            }
        }
        // Both kinds of row must occur, otherwise one of the branches above would never have been
        // tested.
        QVERIFY(masked > 0 && open > 0);
        const QString file = m_dir.filePath("masked.pdf");
        QString error;
        QVERIFY(ReportExport::Pdf(layout.Document(), file, "x", &error));
        const QString text = pdfText(file);
        QVERIFY(text.contains("13900002053"));   // 周先生 is zhangwei's client
        QVERIFY(!text.contains("13900002106"));  // 吴女士 is lina's
        QVERIFY(!text.contains("吴女士"));
    }

    void previewExportsAndPrints()
    {
        THouseMgr houses;
        houses.Find(THouseCriteria());
        TProjRep rep;
        rep.AddDataSets({{houses.DataSet()}});
        const QString pdf = m_dir.filePath("列表.pdf");
        const QString rtf = m_dir.filePath("列表.rtf");
        const QString xlsx = m_dir.filePath("列表.xlsx");
        const QString png = m_dir.filePath("列表.png");
        const QString printed = m_dir.filePath("printed.pdf");
        bool checked = false;
        ModalHook::push([&](QDialog* d) {
            auto* p = qobject_cast<TPreviewFrm*>(d);
            QVERIFY(p);
            // The layout is completed first, so that the page count and the exports cover the
            // whole document.
            p->FinishLayout();
            QVERIFY(p->StatusText().startsWith(QStringLiteral("第 1 页 / 共 %1 页").arg(p->Document().PageCount())));
            p->SetPage(1);
            // Pages are counted from 0 here but from 1 in the status line. With a single page,
            // asking for page 1 must stay on page 0.
            QCOMPARE(p->CurrentPage(), std::min(1, p->Document().PageCount() - 1));
            // Queued in the order in which the four exports ask for their names; each dialog takes
            // the next one.
            for (const QString& f : {pdf, rtf, xlsx, png})
                FileDialogs::setNextFileName(f);
            QVERIFY(p->ExportPdf());
            QVERIFY(p->ExportRtf());
            QVERIFY(p->ExportXlsx());
            QVERIFY(p->ExportPng());
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFileName(printed);
            QVERIFY(p->PrintTo(printer));
            QPrinter broken;
            broken.setOutputFileName("/nonexistent/dir/p.pdf");
            Messages::clearShown();
            QVERIFY(!p->PrintTo(broken));
            QVERIFY(Messages::lastText().startsWith("\r\n打印失败: /nonexistent/dir/p.pdf"));
            // Print opens a printer dialog of its own inside this script, so its answer is queued
            // first. Cancelling it makes Print return false.
            ModalHook::push([](QDialog* dlg) { dlg->reject(); });  // the system's printer dialog
            QVERIFY(!p->Print());
            checked = true;
            d->reject();
        });
        rep.Preview(1);
        QVERIFY(checked);
        QVERIFY(pdfText(pdf).contains("锦华苑"));
        QVERIFY(pdfText(printed).contains("锦华苑"));
        for (const QString& f : {rtf, xlsx})
            QVERIFY(QFileInfo(f).size() > 0);
        // One page may be written under the chosen name, several with a number added to it, so
        // either file is accepted.
        QVERIFY(!QImage(png).isNull() || QFileInfo::exists(m_dir.filePath("列表_1.png")));
    }

    void previewNamesWhatIsMissing()
    {
        // Two different gaps: a field unknown to the existing set d0, and a set d7 that the job
        // was never given. The status line must name both.
        storeTemplate(40, 0, "坏",
                      ReportFormat::Write(oneText("[d0.\"NoSuchField\"] [d7.\"Code\"]", TBandKind::MasterData)));
        THouseMgr houses;
        houses.Find(THouseCriteria());
        TRep rep;
        rep.AddDataSets({{houses.DataSet()}});
        QString status;
        ModalHook::push([&](QDialog* d) {
            status = qobject_cast<TPreviewFrm*>(d)->StatusText();
            d->reject();
        });
        rep.Preview(40);
        QVERIFY2(status.contains("d0.\"NoSuchField\"") && status.contains("d7"), qPrintable(status));
    }

    // The designer: objects placed with the mouse and the keys, properties,
    // undo and redo, and a save that the next job reads back.
    void designer()
    {
        QWidget onTop;
        onTop.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        onTop.show();
        THouseMgr houses;
        houses.Find(THouseCriteria());
        TProjRep rep;
        rep.AddDataSets({{houses.DataSet()}});
        bool ran = false;
        ModalHook::push([&](QDialog* d) {
            auto* frm = qobject_cast<TDesignerFrm*>(d);
            QVERIFY(frm);
            QVERIFY(!(onTop.windowFlags() & Qt::WindowStaysOnTopHint));  // made normal while designing
            QVERIFY(!d->findChild<QAction*>("actNew1"));
            // Template 1 already has bands, so the count is taken before adding and compared with
            // one more.
            const int bands = int(rep.Report().bands.size());
            frm->AddBand(TBandKind::ReportSummary);
            QCOMPARE(int(rep.Report().bands.size()), bands + 1);
            frm->AddObject(TObjectKind::Text);
            TDesignCanvas* canvas = frm->Canvas();
            TRptObject* o = canvas->SelectedObject();
            QVERIFY(o);
            // Edits in the property fields reach the selected object at once; no confirmation
            // comes between typing and the check.
            child<QPlainTextEdit>(d, "edtText1")->setPlainText("合计 [COUNT(d0)] 套");
            QCOMPARE(o->text, QStringLiteral("合计 [COUNT(d0)] 套"));
            child<QCheckBox>(d, "cbBold1")->setChecked(true);
            QVERIFY(o->font.bold);
            // Drag 10 mm right and 2 mm down; the grid snaps to whole mm.
            const QRectF r = canvas->ObjectRect(canvas->Selected().band, canvas->Selected().object);
            const QPoint from = r.center().toPoint();
            // The canvas works in pixels and the template in mm, with Scale as the factor between
            // them. The drag is 10.2 and 2.2 mm, so the result (10, 2) shows the snapping and not
            // just the movement.
            const QPoint to = from + QPointF(10.2 * canvas->Scale(), 2.2 * canvas->Scale()).toPoint();
            QTest::mousePress(canvas, Qt::LeftButton, {}, from);
            // Built by hand because a drag is a move with the left button held down, which the
            // event has to say in its buttons argument.
            QMouseEvent move(QEvent::MouseMove, QPointF(to), canvas->mapToGlobal(QPointF(to)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(canvas, &move);
            QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
            // Fetched again after the drag, as are the objects after undo and redo below, rather
            // than relying on an old pointer into the template.
            o = canvas->SelectedObject();
            QCOMPARE(o->rect.topLeft(), QPointF(10, 2));
            QTest::keyClick(canvas, Qt::Key_Right);
            QCOMPARE(o->rect.x(), 11.0);
            QTest::keyClick(canvas, Qt::Key_Down, Qt::ShiftModifier);  // resizes
            QCOMPARE(o->rect.height(), 7.0);
            // Each key press is an undo step of its own. The first undo takes the height from 7
            // back to 6, the second takes x from 11 to 10, and the redo brings x back to 11 while
            // the height stays 6.
            frm->UndoStack()->undo();
            QCOMPARE(canvas->SelectedObject()->rect.height(), 6.0);
            frm->UndoStack()->undo();
            QCOMPARE(canvas->SelectedObject()->rect.x(), 10.0);
            frm->UndoStack()->redo();
            QCOMPARE(canvas->SelectedObject()->rect.x(), 11.0);
            QVERIFY(frm->Modified());
            QVERIFY(frm->SaveClick());
            // With the changes saved, closing the designer has nothing left to ask about.
            QVERIFY(!frm->Modified());
            ran = true;
            d->reject();
        });
        QVERIFY(CommandRunner::run([&] { rep.Design(1); }));
        QVERIFY(ran);
        QVERIFY(onTop.windowFlags() & Qt::WindowStaysOnTopHint);  // put back
        // A new job reads the template from the database, so the checks below cannot be met by
        // what the first job still holds in memory.
        TRep again;
        again.LoadById(1);
        const TRptBand& last = again.Report().bands.back();
        QCOMPARE(last.kind, TBandKind::ReportSummary);
        QCOMPARE(last.objects.back().text, QStringLiteral("合计 [COUNT(d0)] 套"));
        // What the steps above leave: x 11 after the redo, y 2 from the drag, height 6 because the
        // resize was undone and not redone.
        QCOMPARE(last.objects.back().rect, QRectF(11, 2, 30, 6));
        QVERIFY(last.objects.back().font.bold);

        // A designer that fails still puts the windows back.
        ModalHook::push([&](QDialog*) { throw AgencyError("designer failed"); });
        // The exception passes through Design and ends in Run, which gives false; the window flag
        // must have been put back on the way.
        QVERIFY(!CommandRunner::run([&] { rep.Design(1); }));
        QVERIFY(onTop.windowFlags() & Qt::WindowStaysOnTopHint);
    }

    // The print styles, the preview and the designer show each command with
    // its icon and its caption.
    void commandsShowIconsAndCaptions()
    {
        TPubFrm::Install(qobject_cast<QApplication*>(QCoreApplication::instance()));
        // Both rights are needed: printing to get the dialog at all, design so that its command is
        // enabled and can be clicked.
        loginAs("zhangwei", ",10002,,10003,");
        THouseMgr houses;
        houses.Find(THouseCriteria());
        QStringList windows;
        ModalHook::push([&](QDialog* d) {
            windows << d->objectName();
            // Compared with an empty list instead of testing for emptiness, so that a failure
            // prints the captions at fault.
            QCOMPARE(bareCommands(d), QStringList());
            ModalHook::push([&](QDialog* p) {
                windows << p->objectName();
                QCOMPARE(bareCommands(p), QStringList());
                p->reject();
            });
            QVERIFY(ModalHook::clickButton(d, "Button4"));
            // Pushed after the preview has closed, so the dialog opened by the design command gets
            // this script.
            ModalHook::push([&](QDialog* p) {
                windows << p->objectName();
                QCOMPARE(bareCommands(p), QStringList());
                p->reject();
            });
            child<QToolButton>(d, "tbDesign1")->click();
            d->reject();
        });
        QVERIFY(CommandRunner::run([&] { PrintWithChoice({{houses.DataSet()}}, ReportGroup::Houses); }));
        // Print dialog, preview and designer. A window that did not open makes the count fall
        // short.
        QCOMPARE(windows.size(), 3);
    }

    // The managers hand their list and the current record's details, loaded
    // afresh, in the fixed order: houses d0..d4, clients d0..d2.
    void managersHandTheirLists_data()
    {
        QTest::addColumn<bool>("house");
        QTest::addColumn<int>("reportId");  // 0: the print dialog
        QTest::newRow("houses, print dialog") << true << 0;
        QTest::newRow("houses, one template") << true << 2;
        QTest::newRow("clients, print dialog") << false << 0;
        QTest::newRow("clients, one template") << false << 4;
    }
    void managersHandTheirLists()
    {
        QFETCH(bool, house);
        QFETCH(int, reportId);
        // Without forwarding, the calls are recorded and no dialog opens.
        TPrintCalls printing;
        THouseMgr houses;
        TClientMgr clients;
        QList<const TDataSet*> expected;
        const TDataSet* visits = nullptr;
        QString visitsOfCurrent;
        int current = 0;
        if (house) {
            houses.Find(THouseCriteria());
            QVERIFY(houses.DataSet()->Locate("Code", "FY00001"));
            current = houses.IdFld->AsInteger();
            // Owner 0 stands for no record here, so the visits do not belong to the current house
            // when printing starts.
            houses.Visits->OpenByOwner(0);  // stale details: printing loads them again
            expected = {houses.DataSet(), houses.Images->DataSet(), houses.Visits->DataSet(), houses.Deals->DataSet(),
                        houses.Changes->DataSet()};
            visits = houses.Visits->DataSet();
            visitsOfCurrent = "select count(*) from housevisits where HouseId=:Id";
            reportId ? houses.Print(reportId) : houses.PrintDesign();
        } else {
            clients.Find(TClientCriteria());
            QVERIFY(clients.DataSet()->Locate("Code", "KH00001"));
            current = clients.IdFld->AsInteger();
            clients.Visits->OpenByOwner(0);
            expected = {clients.DataSet(), clients.Visits->DataSet(), clients.Changes->DataSet()};
            visits = clients.Visits->DataSet();
            visitsOfCurrent = "select count(*) from clientvisits where ClientId=:Id";
            reportId ? clients.Print(reportId) : clients.PrintDesign();
        }
        QCOMPARE(printing.calls.size(), 1);
        const TPrintCalls::Call& call = printing.calls.first();
        QCOMPARE(call.choice, reportId == 0);
        // A single template is identified by its Id, the dialog by the manager's own group.
        QCOMPARE(call.number, reportId ? reportId : house ? ReportGroup::Houses : ReportGroup::Clients);
        QCOMPARE(setsOf(call.sets), expected);
        QVERIFY(call.variables.isEmpty());
        const int stored = Database().SelectValue(visitsOfCurrent, {{"Id", current}}).toInt();
        // The record must have visits in the database; with 0 stored, details left over from owner
        // 0 could pass the comparison below.
        QVERIFY(stored > 0);
        QCOMPARE(visits->RecordCount(), stored);
    }

    // What a broker may not see in the list is not on paper either: every
    // printed cell reads as the list shows it, the change log included.
    void printedAsTheListShows()
    {
        loginAs("zhangwei", ",10002,");
        TReportTemplate t;
        TRptBand list;
        list.kind = TBandKind::MasterData;
        list.dataSet = "d0";
        const QStringList columns = {"Code", "DoorNo", "PropNo", "Linkman", "LinkTel"};
        // Five cells of 38 side by side make 190, the width the change log gets below. Each holds
        // one field, such as [d0."Code"].
        for (int i = 0; i < columns.size(); ++i) {
            TRptObject o;
            o.rect = QRectF(i * 38, 0, 38, 8);
            o.text = QStringLiteral("[d0.\"%1\"]").arg(columns[i]);
            list.objects.push_back(o);
        }
        // Copied from the list band and cut down to one cell that prints once at the end. It reads
        // d4, the changes of the current house, so it no longer belongs to the rows of d0.
        TRptBand changes = list;
        changes.kind = TBandKind::ReportSummary;
        changes.dataSet.clear();
        changes.objects.resize(1);
        changes.objects[0].rect = QRectF(0, 0, 190, 8);
        changes.objects[0].text = "[d4.\"ChangeDetails\"]";
        t.bands = {list, changes};
        storeTemplate(60, ReportGroup::Houses, "保密", ReportFormat::Write(t));

        THouseMgr houses;
        houses.Find(THouseCriteria());
        // lina's house with a change of its secret address in the log.
        QVERIFY(houses.DataSet()->Locate("Code", "FY00002"));
        const int linasHouse = houses.IdFld->AsInteger();
        // Older changes are removed, so the line added next is the one the summary prints.
        Database().Execute("delete from housechanges where HouseId=:Id", {{"Id", linasHouse}});
        houses.Changes->AddChange(linasHouse, "保密地址: \"1单元1502\" → \"1单元1503\"\r\n");
        // Forwarding is on, because this test needs the real preview and its document.
        TPrintCalls printing(true);
        ModalHook::push([&](QDialog* d) {
            auto* p = qobject_cast<TPreviewFrm*>(d);
            QVERIFY(p);
            p->FinishLayout();
            const QList<ReportExport::Table> tables = ReportExport::Tables(p->Document());
            QCOMPARE(tables.size(), 1);
            const QList<QStringList>& rows = tables[0].rows;
            QCOMPARE(rows.size(), houses.DataSet()->RecordCount());
            int masked = 0, open = 0;
            for (int r = 0; r < int(rows.size()); ++r) {
                for (int c = 0; c < columns.size(); ++c) {
                    const TField* f = houses.DataSet()->FindField(columns[c]);
                    // Row r on paper is row r of the list, and the cell must equal the text the
                    // list displays, not the stored value.
                    QCOMPARE(rows[r][c], f->DisplayTextAt(r));
                    // The raw value decides which counter goes up: equal to the printed text
                    // counts as open, different as masked. Empty values count as neither, since
                    // they look the same both ways.
                    const QString raw = f->ValueAt(r).toString();
                    (rows[r][c] == raw ? open : masked) += raw.isEmpty() ? 0 : 1;
                }
            }
            QVERIFY(masked > 0 && open > 0);
            const QString file = m_dir.filePath("保密.pdf");
            FileDialogs::setNextFileName(file);
            QVERIFY(p->ExportPdf());
            d->reject();
        });
        houses.Print(60);
        QCOMPARE(printing.calls.size(), 1);
        const QString text = pdfText(m_dir.filePath("保密.pdf"));
        QVERIFY(text.contains("2单元803"));    // zhangwei's own house
        QVERIFY(!text.contains("1单元1502"));  // lina's, in the list and in its change log
        QVERIFY(!text.contains("1单元1503"));
        // The entry itself stays in the printed log; what is replaced is the pair of addresses
        // behind its label.
        QVERIFY(text.contains("保密地址: (保密)"));
    }

    // "打印" of the log window: the list with the from date and the login
    // name, through the log's own template; nothing for an empty list.
    void eventLogPrint_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QString>("loginId");
        QTest::addColumn<QString>("printedDate");
        QTest::newRow("from date and operator") << QDate(2027, 5, 3) << "lina"
                                                << "2027-05-03";
        // A missing date must arrive as an empty string, and both variables are still passed.
        QTest::newRow("no bounds") << QDate() << QString() << QString();
    }
    void eventLogPrint()
    {
        QFETCH(QDate, from);
        QFETCH(QString, loginId);
        QFETCH(QString, printedDate);
        TPrintCalls printing(true);
        TEventMgr events;
        // Other tests log events too, so the table is emptied to get a list without rows.
        Database().ExecuteDirect("delete from events");
        events.Find(QString(), QString(), QDate(), QDate());
        events.PrintClick(from, loginId);
        QVERIFY(printing.calls.isEmpty());  // an empty list prints nothing

        TEventSet::Log("登陆系统", "成功");
        events.Find(QString(), QString(), QDate(), QDate());
        const QString file = m_dir.filePath("日志.pdf");
        QStringList listed;
        ModalHook::push([&](QDialog* d) {
            auto* list = child<QListWidget>(d, "ListBox1");
            for (int i = 0; i < list->count(); ++i)
                listed << list->item(i)->text();
            ModalHook::push([&](QDialog* p) {
                qobject_cast<TPreviewFrm*>(p)->FinishLayout();
                FileDialogs::setNextFileName(file);
                QVERIFY(qobject_cast<TPreviewFrm*>(p)->ExportPdf());
                p->reject();
            });
            QVERIFY(ModalHook::clickButton(d, "Button4"));
        });
        events.PrintClick(from, loginId);
        QCOMPARE(printing.calls.size(), 1);
        const TPrintCalls::Call& call = printing.calls.first();
        QVERIFY(call.choice);
        QCOMPARE(call.number, ReportGroup::Events);
        QCOMPARE(setsOf(call.sets), QList<const TDataSet*>{events.DataSet()});
        // The names are those the log's template uses in its header line, and the order is part of
        // the comparison.
        QCOMPARE(call.variables, (TReportVariables{{"EventDate1", printedDate}, {"LoginId", loginId}}));
        QCOMPARE(listed, QStringList{"操作日志"});
        const QString text = pdfText(file);
        QVERIFY2(text.contains("登陆系统"), qPrintable(text));
        // The header line holds exactly the two values (empty ones print blank).
        const QRegularExpression header(
            QStringLiteral("起始日期:\\s*%1\\s*登陆名:[ ]*%2\\s")
                .arg(QRegularExpression::escape(printedDate), QRegularExpression::escape(loginId)));
        QVERIFY2(header.match(text).hasMatch(), qPrintable(text));
    }

    // Unsaved changes are offered for saving on close; no is no.
    void designerAsksBeforeLosingChanges()
    {
        TRep rep;
        const QByteArray stored = storedBlob(3);
        ModalHook::push([&](QDialog* d) {
            auto* frm = qobject_cast<TDesignerFrm*>(d);
            // One added line is enough to make the template count as changed. The answer no is
            // queued before the close, because reject asks the question straight away.
            frm->AddObject(TObjectKind::Line);
            Messages::queueAnswer(false);
            d->reject();
        });
        rep.Design(3);
        QCOMPARE(Messages::shown().last().kind, MsgKind::Confirm);
        // Answering no still closes the designer, and the stored bytes are the same as before.
        QCOMPARE(storedBlob(3), stored);
    }
};

// The class is defined in a source file, so the generated moc code has to be included after it for
// its slots to be found.
AGENCY_TEST_ON_ENGINES(TestReports, Delivered)
#include "tst_reports.moc"

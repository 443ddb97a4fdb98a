// Links of the tool menu and documents stored in the database: the record
// classes, the dialogs with their checks and messages, the menus, running a
// link, and opening a document through a copy that never lands outside the
// program's own temporary folder.
#include <QAction>
#include <QApplication>

#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include "controls.h"
#include "core/database.h"
#include "core/messages.h"
#include "core/modalhook.h"
#include "core/session.h"
#include "data/doc.h"
#include "data/docset.h"
#include "data/link.h"
#include "data/linkset.h"
#include "testdb.h"
#include "tools/desktop.h"
#include "tools/docsfrm.h"
#include "tools/toolactions.h"
#include "tools/tooleditorfrm.h"
#include "tools/toolmenus.h"
#include "tools/toolsfrm.h"

namespace {
// Records what would have been launched.
struct RecordingShell : TShell {
    // An address is recorded before the answer is given, so a refused one is listed too. The test
    // for a missing application needs that to find the path of the copy.
    QList<QUrl> urls;
    QList<QPair<QString, QStringList>> programs;
    bool opens = true;  // false: the desktop has no application for it
    bool OpenUrl(const QUrl& url) override
    {
        urls << url;
        return opens;
    }
    // Reports success without starting anything. The arguments arrive already split, so a test can
    // check how quotes and blanks in a link's parameters were treated.
    bool StartProgram(const QString& program, const QStringList& arguments) override
    {
        programs << qMakePair(program, arguments);
        return true;
    }
};

// The table name is pasted into the statement because SQL cannot bind a table name as a parameter.
// Pass only fixed names from the test code, as the callers do with link and doc.
int count(const char* table)
{
    return Database().SelectValue(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt();
}

// Returns the Id of the new row by reading the highest one back. That holds while Ids ascend and
// nothing else inserts between the two statements.
int storeLink(const QString& title, const QString& file, const QString& parameters, const QString& note = {})
{
    TLink link;
    link.Title = title;
    link.lpFile = file;
    link.lpParameters = parameters;
    link.Note = note;
    link.Insert();
    return Database().SelectValue("select max(Id) from link").toInt();
}

// Sets the bytes directly instead of going through SetSource, so the source can be a path that
// does not exist on this machine, or a Windows path.
int storeDoc(const QString& title, const QString& source, const QByteArray& data)
{
    TDoc doc;
    doc.Title = title;
    doc.Source = source;
    doc.Data = data;
    doc.Insert();
    return Database().SelectValue("select max(Id) from doc").toInt();
}

// The current row and the selection are separate states in a QListWidget, so both are set. The row
// must exist: item() returns null for one out of range, and it is used unchecked.
void select(QWidget* frm, int row)
{
    auto* list = Control<QListWidget>(frm, "ListBox1");
    list->setCurrentRow(row);
    list->item(row)->setSelected(true);
}

// Reads the list box and not the table, so a comparison also shows that the form refreshed its
// list after a change.
QStringList titles(QWidget* frm)
{
    QStringList out;
    auto* list = Control<QListWidget>(frm, "ListBox1");
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Start of the message both editors show for incomplete input. Each problem follows with a leading
// \r, and one full stop closes the whole text. Comparisons are exact, so the tab and the \r at the
// end count.
const QString kHeader = QStringLiteral("请按以下提示完成各项内容:\t\r");
}  // namespace

// Dialogs block the click that opens them. A test therefore queues its answers first, with
// ModalHook::push, AnswerFileDialog or Messages::queueAnswer, and calls the click method
// afterwards. A handler runs while its dialog is open and has to close it, usually by pressing
// OkBtn1 with valid input.
class TestLinks : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // The two files tell the ways of running a link apart: m_script is executable and is started
    // as a program, m_text is a plain file and is handed to the desktop.
    QString m_script;
    QString m_text;

    // Writes a file into the test's own folder and returns its full path; an existing file of that
    // name is overwritten. A failure ends the run through qFatal, since QVERIFY returns without a
    // value and does not fit a function that returns a string. The file is closed on return, so
    // callers can read it at once.
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The documents' folder goes under a temporary folder of this test.
        QVERIFY(QDir().mkpath(m_dir.filePath("tmp")));
        // Has to happen before the first document is opened. openedCopyStaysInTheProgramFolder
        // later checks that the documents' folder lies below this path.
        qputenv("TMPDIR", QFile::encodeName(m_dir.filePath("tmp")));
        m_script = file("run.sh", "#!/bin/sh\nexit 0\n");
        // Without the execute bit the script would be an ordinary file, and the rows that expect a
        // started program would not hold.
        QFile::setPermissions(m_script, QFile::permissions(m_script) | QFileDevice::ExeOwner);
        m_text = file("notes.txt", "a note\n");
    }
    // QtTest calls this before each test function and again before each data row. The tests rely
    // on it when they compare absolute row and message counts.
    void init()
    {
        TestDb::ClearTables({"link", "doc"});
        Session::Set(QStringLiteral("sa"), 1);
        Messages::clearShown();
        ModalHook::clear();
    }
    // A handler still waiting here means that its dialog did not open, so the checks inside it did
    // not run. Without this line such a test would pass unnoticed.
    void cleanup() { QCOMPARE(ModalHook::pending(), 0); }

    // ------------------------------------------------------------------ links

    void linkRoundTrip()
    {
        const int id = storeLink("房管局", TLink::WebMarker, "http://fgj.example.gov.cn", "查询备案");
        TLink link;
        QVERIFY(link.Load(id));
        QCOMPARE(link.Id, id);
        // storeLink sets no group, so this is the default value coming back from the database.
        QCOMPARE(link.GroupId, 0);
        QVERIFY(link.IsWebLink());
        QCOMPARE(link.lpParameters, QStringLiteral("http://fgj.example.gov.cn"));
        QCOMPARE(link.Note, QStringLiteral("查询备案"));
        link.Title = "房产局";
        link.lpFile = m_text;
        link.Update();
        TLink again;
        QVERIFY(again.Load(id));
        QCOMPARE(again.Title, QStringLiteral("房产局"));
        // Only lpFile decides the kind of link: the parameters still hold the web address, yet
        // replacing the marker with a path is enough to end web mode.
        QVERIFY(!again.IsWebLink());
        again.Delete();
        // Load reports a missing row by returning false, which the menus and tests can use to
        // notice a deleted entry.
        QVERIFY(!TLink().Load(id));
    }

    void webLinkThroughTheEditor()
    {
        TToolsFrm frm;
        ModalHook::push([](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("工具属性"));
            QVERIFY(Control<QRadioButton>(d, "RadioButton1")->isChecked());
            QCOMPARE(Control(d, "edtUrl")->text(), QStringLiteral("http://"));
            // In web mode the file box shows the marker itself and is locked. That text is what
            // ends up in lpFile, as the check after saving shows.
            QCOMPARE(Control(d, "edtFile")->text(), QStringLiteral("IEXPLORE.EXE"));
            QVERIFY(!Control(d, "edtFile")->isEnabled());
            QVERIFY(!Control<QPushButton>(d, "Button1")->isEnabled());
            Control(d, "edtTitle")->setText("链家网");
            Control(d, "edtUrl")->setText("https://cd.example.com/ershoufang/");
            Control(d, "edtNote")->setText("二手房行情");
            Press(d, "OkBtn1");
        });
        frm.NewClick();
        QCOMPARE(titles(&frm), QStringList{"链家网"});
        TLinkSet links;
        // The field values read below belong to the first record, which is enough here because the
        // table holds a single row.
        links.OpenAll();
        QCOMPARE(links.lpFileFld->AsString(), QStringLiteral("IEXPLORE.EXE"));
        QCOMPARE(links.lpParametersFld->AsString(), QStringLiteral("https://cd.example.com/ershoufang/"));
        QCOMPARE(links.NoteFld->AsString(), QStringLiteral("二手房行情"));

        // Reopened, it is in web mode again; the edit renames the entry.
        select(&frm, 0);
        ModalHook::push([](QDialog* d) {
            QVERIFY(Control<QRadioButton>(d, "RadioButton1")->isChecked());
            QVERIFY(Control(d, "edtUrl")->isEnabled());
            QCOMPARE(Control(d, "edtUrl")->text(), QStringLiteral("https://cd.example.com/ershoufang/"));
            Control(d, "edtTitle")->setText("链家二手房");
            Press(d, "OkBtn1");
        });
        frm.PropertiesClick();
        QCOMPARE(titles(&frm), QStringList{"链家二手房"});
        // Still one row: saving from the properties dialog updated the record instead of inserting
        // a second.
        QCOMPARE(count("link"), 1);
    }

    void documentModeLinkNeedsAnExistingFile()
    {
        TToolsFrm frm;
        const QString gone = m_dir.filePath("gone.doc");
        // One handler covers two attempts in the same dialog. The first names a missing file and
        // is refused, the second names m_text and closes the dialog. The path is captured by
        // value.
        ModalHook::push([this, gone](QDialog* d) {
            Control<QRadioButton>(d, "RadioButton2")->setChecked(true);
            QVERIFY(Control(d, "edtFile")->isEnabled());
            QVERIFY(!Control(d, "edtUrl")->isEnabled());
            // Switching to document mode empties the box, so the web marker cannot be saved as a
            // file name by accident.
            QCOMPARE(Control(d, "edtFile")->text(), QString());
            Control(d, "edtTitle")->setText("合同范本");
            Control(d, "edtFile")->setText(gone);
            Press(d, "OkBtn1");
            // A refused OK leaves the dialog open with its input, which is why the handler can go
            // on correcting it.
            QVERIFY(d->isVisible());
            QCOMPARE(Messages::lastText(), kHeader + QStringLiteral("\r文件 %1 不存在.").arg(gone));
            QCOMPARE(Messages::shown().last().caption, QStringLiteral("提示"));
            // The browse button puts the chosen file into the box.
            AnswerFileDialog(m_text);
            Press(d, "Button1");
            QCOMPARE(Control(d, "edtFile")->text(), m_text);
            Press(d, "OkBtn1");
        });
        frm.NewClick();
        TLinkSet links;
        links.OpenAll();
        // One row for two presses of OK: the refused attempt stored nothing.
        QCOMPARE(links.DataSet()->RecordCount(), 1);
        QCOMPARE(links.lpFileFld->AsString(), m_text);
    }

    // The problems column lists the expected lines in the order of the message, without the
    // header, the separating \r and the final stop, which the test adds.
    void editorProblems_data()
    {
        QTest::addColumn<bool>("web");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("problems");
        QTest::newRow("web, nothing") << true << ""
                                      << ""
                                      << ""
                                      << QStringList{"\"标题\" 不能为空", "\"网址\" 不能为空且应以 \"http://\" 开头"};
        QTest::newRow("web, address only") << true << ""
                                           << "http://x.cn"
                                           << "" << QStringList{"\"标题\" 不能为空"};
        QTest::newRow("document, no file") << false << "报表"
                                           << ""
                                           << "" << QStringList{"\"文件地址\" 不能为空"};
        // The title is a single blank and is still reported as empty, so blanks do not count as a
        // title. Both problems appear in one message.
        QTest::newRow("document, both") << false << " "
                                        << ""
                                        << "/no/such/file.xls"
                                        << QStringList{"\"标题\" 不能为空", "文件 /no/such/file.xls 不存在"};
    }
    void editorProblems()
    {
        QFETCH(bool, web);
        QFETCH(QString, title);
        QFETCH(QString, address);
        QFETCH(QString, file);
        QFETCH(QStringList, problems);
        TToolEditorFrm editor;
        // The mode comes before the texts, because changing it also changes the file box: document
        // mode starts with an empty one.
        editor.SetWebMode(web);
        Control(&editor, "edtTitle")->setText(title);
        Control(&editor, "edtUrl")->setText(address);
        // In web mode the box keeps the marker that belongs there, so the file column is unused
        // for those rows.
        if (!web)
            Control(&editor, "edtFile")->setText(file);
        // Shown without exec(), so the press below runs straight from the test and needs no
        // scripted handler. isVisible() would be false in any case if the editor had not been
        // shown.
        editor.show();
        Press(&editor, "OkBtn1");
        QVERIFY(editor.isVisible());
        QString text = kHeader;
        // For the row "document, both" this gives the header, \r"标题" 不能为空 and \r文件
        // /no/such/file.xls 不存在, followed by a single full stop.
        for (const QString& p : problems)
            text += QLatin1Char('\r') + p;
        QCOMPARE(Messages::lastText(), text + QLatin1Char('.'));
        QCOMPARE(count("link"), 0);
    }

    void selectionIsNeeded()
    {
        // With a row in the list, the missing selection is the only reason left for the refusal.
        // The document below serves the same purpose.
        storeLink("A", TLink::WebMarker, "http://a.cn");
        TToolsFrm tools;
        tools.PropertiesClick();
        tools.DeleteClick();
        QCOMPARE(Messages::shown().size(), 2);
        for (const ShownMessage& m : Messages::shown()) {
            QCOMPARE(m.text, QStringLiteral("请先从列表中选中一个项目再操作."));
            QCOMPARE(m.caption, QStringLiteral("提示"));
        }
        storeDoc("D", "/x/d.doc", "d");
        RecordingShell shell;
        TDocsFrm docs(shell);
        // Drops the two messages of the tools form, so that the four document actions can be
        // counted on their own.
        Messages::clearShown();
        docs.ChangeClick();
        docs.DeleteClick();
        docs.OpenClick();
        docs.SaveAsClick();
        QCOMPARE(Messages::shown().size(), 4);
        for (const ShownMessage& m : Messages::shown())
            QCOMPARE(m.text, QStringLiteral("请先从列表中选中一项."));
        QVERIFY(shell.urls.isEmpty());
        // One link and one document remain, so neither DeleteClick removed anything.
        QCOMPARE(count("link") + count("doc"), 2);
    }

    void deleteAsksFirst()
    {
        storeLink("保留", TLink::WebMarker, "http://a.cn");
        storeLink("删除我", TLink::WebMarker, "http://b.cn");
        TToolsFrm frm;
        select(&frm, 1);
        // false declines the question. The count below must then still be 2.
        Messages::queueAnswer(false);
        frm.DeleteClick();
        QCOMPARE(Messages::lastText(), QStringLiteral("\r您确定要删除 删除我 吗?\t\t"));
        QCOMPARE(count("link"), 2);
        Messages::queueAnswer(true);
        // The row is not selected again: after a declined question the selection has to survive
        // for this second click to work.
        frm.DeleteClick();
        QCOMPARE(count("link"), 1);
        QCOMPARE(titles(&frm), QStringList{"保留"});
    }

    // @script and @text are replaced by the paths of m_script and m_text in the test. An empty
    // shown column means that the link is expected to run without a message.
    void runningALink_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("parameters");
        QTest::addColumn<QString>("opened");       // the address or file handed to the desktop
        QTest::addColumn<QStringList>("started");  // program, then its arguments
        QTest::addColumn<QString>("shown");
        QTest::newRow("web page") << "IEXPLORE.EXE"
                                  << "http://fgj.example.gov.cn/q?a=1&b=2"
                                  << "http://fgj.example.gov.cn/q?a=1&b=2" << QStringList{} << "";
        QTest::newRow("web page without scheme") << "iexplore.exe"
                                                 << "www.example.com"
                                                 << "http://www.example.com" << QStringList{} << "";
        // A web link may not reach local files. The file scheme is refused with a message, and
        // neither the desktop nor a program is called.
        QTest::newRow("web link to a local file") << "IEXPLORE.EXE"
                                                  << "file:///etc/passwd"
                                                  << "" << QStringList{} << "\r\n网址 file:///etc/passwd 无效.\t";
        // Quotes keep two words together as one argument, and ;rm stays a plain argument because
        // no command shell interprets the line. The result is three arguments after the program.
        QTest::newRow("program with arguments") << "@script"
                                                << "-a \"two words\" ;rm"
                                                << "" << QStringList{"@script", "-a", "two words", ";rm"} << "";
        QTest::newRow("program, address preset") << "@script"
                                                 << "http://"
                                                 << "" << QStringList{"@script"} << "";
        QTest::newRow("document") << "@text"
                                  << "http://"
                                  << "@text" << QStringList{} << "";
        QTest::newRow("missing file") << "/no/such/合同.doc"
                                      << ""
                                      << "" << QStringList{} << "\r\n文件 /no/such/合同.doc 不存在\t";
    }
    void runningALink()
    {
        QFETCH(QString, file);
        QFETCH(QString, parameters);
        QFETCH(QString, opened);
        QFETCH(QStringList, started);
        QFETCH(QString, shown);
        auto resolve = [this](QString s) {
            return s.replace(QStringLiteral("@script"), m_script).replace(QStringLiteral("@text"), m_text);
        };
        TLink link;
        link.lpFile = resolve(file);
        link.lpParameters = parameters;
        RecordingShell shell;
        // RunLink must return true exactly when no message is expected, so the result and the text
        // are checked against the same column.
        QCOMPARE(ToolActions::RunLink(link, shell), shown.isEmpty());
        QCOMPARE(Messages::lastText(), shown);
        const QString expected = resolve(opened);
        // A local file is compared by its path and a web address by its full text. An empty string
        // stands for nothing opened.
        QCOMPARE(shell.urls.isEmpty() ? QString()
                                      : (shell.urls.first().isLocalFile() ? shell.urls.first().toLocalFile()
                                                                          : shell.urls.first().toString()),
                 expected);
        // Program and arguments are flattened into one list to match the started column; the list
        // stays empty when nothing was started.
        QStringList got;
        if (!shell.programs.isEmpty())
            got << shell.programs.first().first << shell.programs.first().second;
        for (QString& s : started)
            s = resolve(s);
        QCOMPARE(got, started);
    }

    void menusAreRebuiltFromTheTables()
    {
        const int web = storeLink("房管局", TLink::WebMarker, "http://fgj.example.gov.cn", "备案查询");
        storeLink("脚本", m_script, "");
        storeDoc("购房合同", "C:\\范本\\购房合同.doc", "contract");
        QMenu tools, docs;
        for (int i = 0; i < ToolMenus::FixedToolItems; ++i)
            tools.addAction(QStringLiteral("fixed %1").arg(i));
        // Sits behind the fixed entries, where the rebuild puts the links, so it has to disappear.
        // The size check below leaves no room for it.
        tools.addAction("stale");
        docs.addAction("文档管理...");
        docs.addSeparator();
        RecordingShell shell;
        ToolMenus::RebuildToolMenu(&tools, shell);
        ToolMenus::RebuildDocMenu(&docs, shell);
        ToolMenus::RebuildDocMenu(&docs, shell);  // a second rebuild leaves no doubles
        // Fetched after the last rebuild, because a rebuild replaces the entries behind the fixed
        // ones. The indices rely on six fixed tool entries, 0 to 5, so the links start at 6; the
        // document menu has two, so its documents start at 2.
        const QList<QAction*> t = tools.actions();
        QCOMPARE(t.size(), ToolMenus::FixedToolItems + 2);
        QCOMPARE(t[5]->text(), QStringLiteral("fixed 5"));
        QCOMPARE(t[6]->text(), QStringLiteral("房管局"));
        QCOMPARE(t[6]->statusTip(), QStringLiteral("备案查询"));
        // The action carries the Id of its row.
        QCOMPARE(t[6]->data().toInt(), web);
        QCOMPARE(t[7]->text(), QStringLiteral("脚本"));
        const QList<QAction*> d = docs.actions();
        QCOMPARE(d.size(), ToolMenus::FixedDocItems + 1);
        QCOMPARE(d[2]->text(), QStringLiteral("购房合同"));

        t[6]->trigger();
        QCOMPARE(shell.urls, QList<QUrl>{QUrl("http://fgj.example.gov.cn")});
        t[7]->trigger();
        QCOMPARE(shell.programs.size(), 1);
        d[2]->trigger();
        // The script went to programs, not to urls, so the document is the second address after
        // the web page.
        QCOMPARE(shell.urls.size(), 2);
        // The source is a Windows path, yet only its last part names the copy, on whatever
        // platform the test runs.
        QCOMPARE(QFileInfo(shell.urls[1].toLocalFile()).fileName(), QStringLiteral("购房合同.doc"));
        // A row deleted meanwhile: the click does nothing.
        Database().Execute("delete from link");
        t[6]->trigger();
        // The menu still shows the entry, but the link is gone from the table. No address is
        // added, and the next check shows that no message appears either.
        QCOMPARE(shell.urls.size(), 2);
        QVERIFY(Messages::shown().isEmpty());
    }

    // -------------------------------------------------------------- documents

    void titleCheckedTwiceThenStoredOnce()
    {
        const QString source = file("合同范本.doc", "template bytes");
        RecordingShell shell;
        TDocsFrm frm(shell);
        QCOMPARE(frm.windowTitle(), QStringLiteral("文档管理器"));
        AnswerFileDialog(source);
        ModalHook::push([](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("文档属性"));
            // The second press shows that a refusal does not let the same input through next time,
            // and that nothing is stored in between.
            for (int i = 0; i < 2; ++i) {
                Press(d, "OkBtn1");
                QVERIFY(d->isVisible());
                QCOMPARE(Messages::lastText(), kHeader + QStringLiteral("\r\"标题\" 不能为空."));
                QCOMPARE(Messages::shown().last().caption, QStringLiteral("提示"));
                QCOMPARE(count("doc"), 0);
            }
            Control(d, "edtTitle")->setText("二手房买卖合同");
            Control(d, "edtNote")->setText("2026 版");
            Press(d, "OkBtn1");
        });
        frm.AddClick();
        QCOMPARE(count("doc"), 1);
        // Both messages come from the refusals; the successful save adds none.
        QCOMPARE(Messages::shown().size(), 2);
        QCOMPARE(titles(&frm), QStringList{"二手房买卖合同"});
        TDocSet docs;
        docs.OpenAll();
        TDoc doc;
        // The record is loaded afresh by its Id, so source, note and contents are compared as
        // stored and not as typed.
        QVERIFY(doc.Load(docs.IdFld->AsInteger()));
        QCOMPARE(doc.Source, source);
        QCOMPARE(doc.Note, QStringLiteral("2026 版"));
        QCOMPARE(doc.Data, QByteArray("template bytes"));
    }

    void changeKeepsTheContents()
    {
        const int id = storeDoc("旧标题", "/x/a.doc", "keep me");
        RecordingShell shell;
        TDocsFrm frm(shell);
        select(&frm, 0);
        ModalHook::push([](QDialog* d) {
            QCOMPARE(Control(d, "edtTitle")->text(), QStringLiteral("旧标题"));
            Control(d, "edtTitle")->setText("新标题");
            Press(d, "OkBtn1");
        });
        frm.ChangeClick();
        QCOMPARE(titles(&frm), QStringList{"新标题"});
        TDoc doc;
        QVERIFY(doc.Load(id));
        QCOMPARE(doc.Title, QStringLiteral("新标题"));
        // The editor deals with the properties only. The path /x/a.doc was not written by this
        // test, so the bytes have to come from the stored row and must survive the update.
        QCOMPARE(doc.Data, QByteArray("keep me"));
    }

    void unreadableFileStoresNothing()
    {
        RecordingShell shell;
        TDocsFrm frm(shell);
        // Only the path is built and no file is created, which looks to the form like a file that
        // vanished after it was chosen.
        const QString gone = m_dir.filePath("removed-meanwhile.doc");
        AnswerFileDialog(gone);
        Press(&frm, "Button1");  // no editor follows: none is scripted
        QCOMPARE(Messages::shown().size(), 1);
        QVERIFY(Messages::lastText().startsWith(QStringLiteral("无法读取文件 %1").arg(gone)));
        QCOMPARE(count("doc"), 0);
        // Confirms that the properties editor did not open after the failed read.
        QCOMPARE(ModalHook::unscripted(), 0);
    }

    void largeDocumentRoundTripsOnAnotherWorkstation()
    {
        // 50 MiB, or 52428800 bytes. Left uninitialized because the next lines fill it: the size
        // divides by 4 into 13107200 words, so no byte is missed.
        QByteArray data(50 * 1024 * 1024, Qt::Uninitialized);
        // The fixed seed gives the same contents on each run, so a failure can be repeated.
        QRandomGenerator gen(16);
        gen.fillRange(reinterpret_cast<quint32*>(data.data()), data.size() / 4);
        // A zero byte at the start and 0xff at the end would expose code that treats the contents
        // as text, stops at a terminator or loses the last byte.
        data[0] = '\0';
        data[data.size() - 1] = '\xff';
        const QString source = file("big.pdf", data);
        TDoc doc;
        // Takes the contents from the file as well as the path; Data is not set anywhere else
        // here.
        doc.SetSource(source);
        doc.Title = "楼盘图册";
        doc.Insert();
        // Another workstation: its own connection to the same database.
        Database().Close();
        // Reconnecting makes sure the document is read back from the database and not from
        // anything held by the old connection. The new connection stays in use for the tests that
        // follow.
        QVERIFY(Database().Connect(TestDb::CurrentConnectionString()));
        RecordingShell shell;
        TDocsFrm frm(shell);
        select(&frm, 0);
        frm.OpenClick();
        QCOMPARE(shell.urls.size(), 1);
        QFile copy(shell.urls.first().toLocalFile());
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.size(), data.size());
        QVERIFY(copy.readAll() == data);
        const QString saved = m_dir.filePath("saved.pdf");
        AnswerFileDialog(saved);
        // Works on the row selected before OpenClick, so opening a document must not clear the
        // selection.
        frm.SaveAsClick();
        QFile out(saved);
        QVERIFY(out.open(QIODevice::ReadOnly));
        QVERIFY(out.readAll() == data);
    }

    // Each row gives a stored source and the bare file name that must come out of it, whatever
    // separators the source uses.
    void openedCopyStaysInTheProgramFolder_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("name");
        QTest::newRow("windows path") << "C:\\文档\\合同.doc"
                                      << "合同.doc";
        QTest::newRow("unix path") << "/home/a/报价单.xls"
                                   << "报价单.xls";
        QTest::newRow("climbing out") << "../../../../etc/cron.d/x"
                                      << "x";
        QTest::newRow("mixed separators") << "C:\\a/..\\..\\evil.sh"
                                          << "evil.sh";
        // Nothing usable is left of this name, so the fixed name document takes its place, as it
        // does for an empty source.
        QTest::newRow("only dots") << ".."
                                   << "document";
        // Runs of dots shrink to one, which turns a..b...doc into a.b.doc and keeps the extension.
        QTest::newRow("dots inside") << "a..b...doc"
                                     << "a.b.doc";
        // Colons are removed but do not separate, so the part before them stays: C:evil:stream
        // becomes Cevilstream.
        QTest::newRow("drive and stream") << "C:evil:stream"
                                          << "Cevilstream";
        QTest::newRow("empty") << ""
                               << "document";
        QTest::newRow("control characters") << QString("a\nb\tc.txt") << "abc.txt";
    }
    void openedCopyStaysInTheProgramFolder()
    {
        QFETCH(QString, source);
        QFETCH(QString, name);
        QCOMPARE(TDoc::SafeFileName(source), name);
        const int id = storeDoc("文档", source, "bytes");
        TDoc doc;
        QVERIFY(doc.Load(id));
        RecordingShell shell;
        const QString path = ToolActions::OpenDoc(doc, shell);
        const QString folder = DesktopPlatform::DocumentFolder();
        // The parent folder must be equal, not merely a prefix, so a copy in a subfolder would
        // fail too.
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(folder).absoluteFilePath());
        QCOMPARE(QFileInfo(path).fileName(), name);
        QVERIFY(QFileInfo(folder).absoluteFilePath().startsWith(QDir(m_dir.filePath("tmp")).absolutePath()));
        QCOMPARE(shell.urls, QList<QUrl>{QUrl::fromLocalFile(path)});
        // Readable by the user only.
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther;
        // The mask keeps only the bits of group and others, and none may be set. The owner's bits
        // are not judged here.
        QCOMPARE(QFile::permissions(folder) & others, QFileDevice::Permissions());
    }

    void noApplicationForTheDocumentIsTold()
    {
        const int id = storeDoc("图纸", "/x/户型图.dwg", "drawing");
        RecordingShell shell;
        // The desktop refuses, but the copy has already been written and its address passed on by
        // then, so the name can still be checked.
        shell.opens = false;
        TDocsFrm frm(shell);
        select(&frm, 0);
        Press(&frm, "Button4");
        QCOMPARE(shell.urls.size(), 1);
        const QString copy = shell.urls.first().toLocalFile();
        QCOMPARE(QFileInfo(copy).fileName(), QStringLiteral("户型图.dwg"));
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::shown().first().kind, MsgKind::Info);
        QVERIFY(Messages::lastText().contains(QStringLiteral("本机没有找到打开此类文件的程序")));
        // Failing to open the copy leaves the stored document untouched.
        QVERIFY(TDoc().Load(id));
    }
};

// The class uses Q_OBJECT inside a source file, so the moc output has to be included in this file
// as well, after the class definition.
AGENCY_TEST_ON_ENGINES(TestLinks, Delivered)
#include "tst_links.moc"

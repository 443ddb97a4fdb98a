// Announcements and comments on both engines: the commands with their
// rights and owner rules, the editors driven offscreen, the opening search
// and the start-up showing.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "core/commandrunner.h"
#include "core/database.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/ui/modaldialog.h"
#include "core/utils.h"
#include "operations/placardmgr.h"
#include "testdb.h"
#include "testnotices.h"
#include "testseam.h"
#include "testusers.h"
#include "users/operator.h"
#include "workspace/notices/commenteditorfrm.h"
#include "workspace/notices/placardeditorfrm.h"

namespace {
using TestNotices::addComment;
using TestNotices::addPlacard;
using TestUsers::loginAs;

// Counts go straight to the database, so they show what was stored and not what a manager holds in
// memory.
int count(const QString& sql, const TDBParameters& params = {})
{
    return VarToInt(Database().SelectValue(sql, params));
}

// Tests fill this by position, so the order receiver, type, subject, details must not change.
struct PlacardInput {
    QString receiver, types, subject, details;
};

// The widgets are found by object name and used without a null check, so renaming one in the
// editor form crashes the tests. setEditText works only on editable combo boxes; it allows texts
// that are not in their lists.
void fill(QDialog* d, const PlacardInput& in)
{
    d->findChild<QComboBox*>("cmbReceiver1")->setEditText(in.receiver);
    d->findChild<QComboBox*>("cmbTypes1")->setEditText(in.types);
    d->findChild<QLineEdit*>("edtSubject1")->setText(in.subject);
    d->findChild<QPlainTextEdit*>("memDetails1")->setPlainText(in.details);
}

// Fills the announcement editor and presses OK; cancels when it stays open.
void pushPlacard(const PlacardInput& in, bool* stayedOpen = nullptr)
{
    // The handler runs later, when a command opens the dialog, so it copies its input. stayedOpen
    // is copied as a pointer, and its target must outlive that dialog.
    ModalHook::push([=](QDialog* d) {
        fill(d, in);
        ModalHook::clickButton(d, "OkBtn1");
        if (stayedOpen)
            *stayedOpen = d->isVisible();
        // An editor that refused OK is closed here, so that the command which opened it can
        // return.
        if (d->isVisible())
            d->reject();
    });
}

void pushComment(const QString& content, QString* shown = nullptr)
{
    ModalHook::push([=](QDialog* d) {
        auto* memo = d->findChild<QPlainTextEdit*>("memContent1");
        // The old text is read before it is replaced, so a test can check what the editor offered.
        if (shown)
            *shown = memo->toPlainText();
        memo->setPlainText(content);
        ModalHook::clickButton(d, "OkBtn1");
    });
}

QStringList subjects(TPlacardMgr& m)
{
    QStringList out;
    for (int r = 0; r < m.DataSet()->RecordCount(); ++r)
        out << m.SubjectFld->DisplayTextAt(r);
    return out;
}

// A fixed publishing time lets a test check that saving changes leaves it alone.
const QDateTime kMay3 = QDateTime(QDate(2027, 5, 3), QTime(9, 0));
// When the comments stored directly were written.
const QDateTime kCommented = QDateTime(QDate(2027, 5, 1), QTime(9, 0));
}  // namespace

// The commands open modal dialogs, so a test first pushes a handler for each dialog it expects,
// queues the answer to a confirmation, and then calls the command, which returns only when the
// dialogs are done. Messages are recorded instead of being looked at by a user. Seam entries stand
// in for the windows of the announcement centre and the comment list. What was saved is read back
// by SQL or by a second TPlacardMgr, because the first one could show values that never reached
// the database.
class TestPlacards : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { InstallWorkspaceSeam(); }

    // Each test and each data row starts with no messages, no scripted dialogs, no announcements
    // and wangfang logged in. Emptying the seam entries also removes handlers that hold references
    // to local variables of the test before.
    void init()
    {
        Messages::clearShown();
        ModalHook::clear();
        TestDb::ClearTables({"comment", "placard"});
        SetSeamEntry(&TUiSeam::placardCentre, {});
        SetSeamEntry(&TUiSeam::commentList, {});
        loginAs("wangfang");
    }

    // A handler still waiting means that an expected dialog never opened. This fails the test even
    // if its other checks passed.
    void cleanup() { QCOMPARE(ModalHook::pending(), 0); }

    void addNeedsRight22()
    {
        // The list of rights holds 0 and 24 but not 22, the right that the refusal names.
        loginAs("guest", ",0,,24,");
        TPlacardMgr m;
        m.Find({}, {}, {}, {});
        const int unscripted = ModalHook::unscripted();
        // run reports the refusal by returning false, and the text of the error arrives as a
        // message.
        QVERIFY(!CommandRunner::run([&] { m.AddClick(); }));
        QCOMPARE(Messages::lastText(), QStringLiteral("\r\n对不起,您没有该功能的操作权限,请与管理员联系(22).\t"));
        QCOMPARE(ModalHook::unscripted(), unscripted);  // no editor was opened
        QCOMPARE(count("select count(*) from placard"), 0);
    }

    // The values shown in the new editor are collected inside the handler and compared after
    // AddClick has returned. Then the stored announcement is compared with what was typed.
    void addPublishesForTheOperatorAtTheServersTime()
    {
        TPlacardMgr m;
        m.Find({}, {}, {}, {});
        QString publisher, pubTime;
        QStringList receivers, types;
        // Starting with true makes the later check fail if the handler never runs.
        bool commentVisible = true;
        ModalHook::push([&](QDialog* d) {
            publisher = d->findChild<QLineEdit*>("edtPublisher1")->text();
            pubTime = d->findChild<QLineEdit*>("edtPubTime1")->text();
            auto* r = d->findChild<QComboBox*>("cmbReceiver1");
            for (int i = 0; i < r->count(); ++i)
                receivers << r->itemText(i);
            auto* t = d->findChild<QComboBox*>("cmbTypes1");
            for (int i = 0; i < t->count(); ++i)
                types << t->itemText(i);
            // isVisibleTo asks whether the button would be seen with its dialog open, so the
            // answer does not depend on the dialog being on screen at that moment.
            commentVisible = d->findChild<QPushButton*>("Button3")->isVisibleTo(d);
            fill(d, {"lina", "通知", "周五例会", "下午三点\n会议室"});
            ModalHook::clickButton(d, "OkBtn1");
        });
        // The server's clock is read before the command, so the stored publishing time cannot lie
        // before this value.
        const QDateTime before = Database().ServerNow();
        m.AddClick();

        QCOMPARE(publisher, QStringLiteral("wangfang"));
        QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d$").match(pubTime).hasMatch());
        QVERIFY(!commentVisible);
        // The receivers must include these users, but the list may hold more entries.
        for (const QString id : {"sa", "wangfang", "zhangwei", "lina", "liuyang"})
            QVERIFY(receivers.contains(id));
        QCOMPARE(types, TPlacardMgr::TypeChoices());
        QVERIFY(types.contains(QStringLiteral("通知")));

        QCOMPARE(subjects(m), QStringList{"周五例会"});
        TPlacardMgr stored;
        stored.Find({}, {}, {}, {});
        QCOMPARE(stored.DataSet()->RecordCount(), 1);
        // The manager that added the row must know the Id given to it, or a later edit or delete
        // could not find it.
        QCOMPARE(stored.IdFld->AsInteger(), m.IdFld->AsInteger());
        QCOMPARE(stored.ReceiverFld->AsString(), QStringLiteral("lina"));
        QCOMPARE(stored.TypesFld->AsString(), QStringLiteral("通知"));
        QCOMPARE(stored.DetailsFld->AsString(), QStringLiteral("下午三点\n会议室"));
        QCOMPARE(stored.PublisherFld->AsString(), QStringLiteral("wangfang"));
        QVERIFY(stored.PubTimeFld->AsDateTime() >= before);
    }

    void subjectAndTypeAreRequired_data()
    {
        QTest::addColumn<QString>("types");
        QTest::addColumn<QString>("subject");
        QTest::newRow("no subject") << "通知"
                                    << "";
        QTest::newRow("no type") << ""
                                 << "例会";
        QTest::newRow("neither") << ""
                                 << "";
    }

    void subjectAndTypeAreRequired()
    {
        QFETCH(QString, types);
        QFETCH(QString, subject);
        TPlacardMgr m;
        m.Find({}, {}, {}, {});
        bool stayedOpen = false;
        // One handler presses OK twice in the same dialog: first with a field missing, then with
        // everything filled in. A second pushed handler would be wrong here, since no second
        // dialog opens.
        ModalHook::push([&](QDialog* d) {
            fill(d, {"", types, subject, "x"});
            ModalHook::clickButton(d, "OkBtn1");
            stayedOpen = d->isVisible();
            fill(d, {"", "通知", "例会", "x"});  // the user completes it
            ModalHook::clickButton(d, "OkBtn1");
        });
        m.AddClick();
        QVERIFY(stayedOpen);
        // Exactly one message shows that the first press was refused and the completed form went
        // through silently. The same text serves for a missing subject, a missing type or both.
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::shown().first().text, QStringLiteral("主题和类型为必填项,请补充."));
        QCOMPARE(count("select count(*) from placard"), 1);
    }

    // Two handlers are needed because the editor closes on OK, the insert fails, and the editor
    // opens again after the error message.
    void aFailedSaveShowsTheErrorAndReopensTheEditor()
    {
        TPlacardMgr m;
        m.Find({}, {}, {}, {});
        TestDb::FailOn("placard", "insert");
        pushPlacard({"", "通知", "例会", "第一次"});
        ModalHook::push([](QDialog* d) {
            const QString kept = d->findChild<QLineEdit*>("edtSubject1")->text();
            // The fault is lifted only in the second editor, so the first save fails and the
            // second succeeds.
            TestDb::StopFailing("placard");
            // Building the subject from the text found in the reopened editor proves that the
            // input was kept: 例会 becomes 例会(重发). An empty editor would give only (重发).
            fill(d, {"", "通知", kept + "(重发)", "第二次"});
            ModalHook::clickButton(d, "OkBtn1");
        });
        m.AddClick();
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::shown().first().kind, MsgKind::Info);
        QVERIFY(Messages::lastText().contains("table locked"));
        QCOMPARE(subjects(m), QStringList{"例会(重发)"});
        QCOMPARE(count("select count(*) from placard"), 1);
    }

    // Being sa does not help here: unlike deleting, saving changes is left to the publisher alone.
    void onlyThePublisherSavesChanges_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<bool>("canSave");
        QTest::newRow("publisher") << "wangfang" << true;
        QTest::newRow("another reader") << "lina" << false;
        QTest::newRow("sa") << "sa" << false;
    }

    void onlyThePublisherSavesChanges()
    {
        QFETCH(QString, reader);
        QFETCH(bool, canSave);
        const int id = addPlacard("例会", "wangfang", kMay3, "", "原文");
        addComment(id, "lina", "收到", kCommented);
        loginAs(reader);
        TPlacardMgr m;
        m.Find({}, {}, {}, {});
        // The start value -1 differs from an empty list, so the test can tell "never opened" from
        // "no comments".
        int commentsShown = -1;
        SetSeamEntry(&TUiSeam::commentList,
                     [&](TPlacardMgr& mgr) { commentsShown = mgr.CommentSet->DataSet()->RecordCount(); });
        // Starting with the opposite of the expected value makes the test fail if the handler does
        // not run.
        bool okEnabled = !canSave;
        ModalHook::push([&](QDialog* d) {
            okEnabled = d->findChild<QPushButton*>("OkBtn1")->isEnabled();
            QVERIFY(d->findChild<QPushButton*>("Button3")->isVisibleTo(d));
            ModalHook::clickButton(d, "Button3");  // the comments open for every reader
            // The fields are changed for readers too, so the checks below show that their changes
            // were not stored.
            fill(d, {"lina", "培训", "例会改期", "新文"});
            // Where OK cannot be pressed the editor is cancelled, so that EditClick can return.
            if (!ModalHook::clickButton(d, "OkBtn1"))
                d->reject();
        });
        m.EditClick();

        QCOMPARE(okEnabled, canSave);
        QCOMPARE(commentsShown, 1);
        TPlacardMgr stored;
        stored.Find({}, {}, {}, {});
        QCOMPARE(stored.SubjectFld->AsString(), canSave ? QStringLiteral("例会改期") : QStringLiteral("例会"));
        QCOMPARE(stored.DetailsFld->AsString(), canSave ? QStringLiteral("新文") : QStringLiteral("原文"));
        QCOMPARE(stored.ReceiverFld->AsString(), canSave ? QStringLiteral("lina") : QString());
        // Publisher and publishing time stay as they were, whether or not the edit was saved.
        QCOMPARE(stored.PublisherFld->AsString(), QStringLiteral("wangfang"));
        QCOMPARE(stored.PubTimeFld->AsDateTime(), kMay3);
    }

    // With no current record the three commands return without a dialog or a message.
    void editAndDropOnAnEmptyListDoNothing()
    {
        TPlacardMgr m;
        m.Find({}, {}, {}, {});
        m.EditClick();
        m.DropClick();
        m.AddCommentClick();
        QVERIFY(Messages::shown().isEmpty());
    }

    void onlyThePublisherOrSaDeletes_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("publisher, confirmed") << "wangfang" << true << true;
        QTest::newRow("sa, confirmed") << "sa" << true << true;
        QTest::newRow("publisher, cancelled") << "wangfang" << false << false;
        // The answer would be yes, but the refusal comes before any question.
        QTest::newRow("another reader") << "lina" << true << false;
    }

    void onlyThePublisherOrSaDeletes()
    {
        QFETCH(QString, who);
        QFETCH(bool, answer);
        QFETCH(bool, deleted);
        const int id = addPlacard("例会", "wangfang", kMay3);
        // This second announcement must survive in all rows, which shows that only the current
        // record is deleted.
        addPlacard("其他", "wangfang", kMay3.addDays(-1));
        addComment(id, "lina", "收到", kCommented);
        addComment(id, "zhangwei", "好的", kCommented);
        loginAs(who);
        TPlacardMgr m;
        m.Find({}, {}, {}, {});
        // DropClick works on the current record, so the right one is selected first.
        QVERIFY(m.DataSet()->Locate("Id", id));
        Messages::queueAnswer(answer);
        m.DropClick();

        if (who == "lina") {
            QCOMPARE(Messages::shown().size(), 1);
            QCOMPARE(Messages::lastText(), QStringLiteral("\r\n只有发布者或sa才能删除信息.\t"));
        } else {
            QCOMPARE(Messages::shown().first().kind, MsgKind::ConfirmDelete);
            QVERIFY(Messages::shown().first().text.contains(QStringLiteral("例会")));
        }
        QCOMPARE(count("select count(*) from placard where Id=:Id", {{"Id", id}}), deleted ? 0 : 1);
        // The comments share the fate of their announcement: both are gone or both comments
        // remain.
        QCOMPARE(count("select count(*) from comment where PlacardId=:Id", {{"Id", id}}), deleted ? 0 : 2);
        // The parentheses are needed because QCOMPARE is a macro, and the comma inside the braces
        // would otherwise split its arguments.
        QCOMPARE(subjects(m), deleted ? QStringList{"其他"} : (QStringList{"例会", "其他"}));
    }

    // The delete of the announcement itself is made to fail. Its comment must still be there
    // afterwards, so removing the comments and removing the announcement have to succeed or be
    // undone as one transaction.
    void aFailedDeleteKeepsTheAnnouncementAndItsComments()
    {
        const int id = addPlacard("例会", "wangfang", kMay3);
        addComment(id, "lina", "收到", kCommented);
        TPlacardMgr m;
        m.Find({}, {}, {}, {});
        TestDb::FailOn("placard", "delete");
        Messages::queueAnswer(true);
        bool failed = false;
        try {
            // The command is called without CommandRunner, so the database error reaches this test
            // as an exception.
            m.DropClick();
        } catch (const DbError&) {
            failed = true;
        }
        // This stands before the checks because a failing QVERIFY leaves the function at once, and
        // the fault would then remain set for the following tests.
        TestDb::StopFailing("placard");
        QVERIFY(failed);
        // The error must not leave a transaction open, since later statements would run inside it.
        QVERIFY(!Database().InTransaction());
        QCOMPARE(count("select count(*) from comment where PlacardId=:Id", {{"Id", id}}), 1);
        QCOMPARE(subjects(m), QStringList{"例会"});
    }

    void anyoneCommentsOnlyTheAuthorChangesOrDeletes()
    {
        const int id = addPlacard("例会", "wangfang", kMay3);
        addPlacard("其他", "sa", kMay3.addDays(-1));
        loginAs("lina");
        TPlacardMgr m;
        m.Find({}, {}, {}, {});
        QVERIFY(m.DataSet()->Locate("Id", id));
        // The comments loaded are those of the current announcement, which is why Locate comes
        // first.
        m.OpenCommentClick();
        QVERIFY(m.CommentSet->DataSet()->IsEmpty());

        pushComment("收到, 准时参加");
        m.AddCommentClick();
        QCOMPARE(count("select count(*) from comment where PlacardId=:Id and Addman='lina'", {{"Id", id}}), 1);
        QCOMPARE(m.CommentSet->ContentFld->AsString(), QStringLiteral("收到, 准时参加"));
        QVERIFY(!m.CommentSet->AddTimeFld->IsNull());

        // Neither the publisher nor sa may touch another's comment.
        for (const QString other : {"wangfang", "sa"}) {
            // The manager and its open comment stay the same while the user changes, so the
            // commands must check the author against whoever is logged in at the moment of the
            // click.
            loginAs(other);
            Messages::clearShown();
            m.EditCommentClick();
            QCOMPARE(Messages::lastText(), QStringLiteral("\r\n您不是该评论的发表者,不能修改数据.\t"));
            m.DropCommentClick();
            QCOMPARE(Messages::lastText(), QStringLiteral("\r\n您不是该评论的发表者,不能删除数据.\t"));
            // One refusal for each command and nothing else: neither an editor nor a delete
            // question may come up.
            QCOMPARE(Messages::shown().size(), 2);
        }

        loginAs("lina");
        Messages::clearShown();
        QString shown;
        pushComment("改: 请假", &shown);
        m.EditCommentClick();
        QCOMPARE(shown, QStringLiteral("收到, 准时参加"));
        QCOMPARE(VarToStr(Database().SelectValue("select Content from comment where PlacardId=:Id", {{"Id", id}})),
                 QStringLiteral("改: 请假"));
        // Changing the content leaves the author's name in place.
        QCOMPARE(VarToStr(Database().SelectValue("select Addman from comment where PlacardId=:Id", {{"Id", id}})),
                 QStringLiteral("lina"));

        Messages::queueAnswer(true);
        m.DropCommentClick();
        QCOMPARE(Messages::lastText(), QStringLiteral("\r您确定要删除 该评论 吗?\t\t"));
        QCOMPARE(count("select count(*) from comment"), 0);
        QVERIFY(m.CommentSet->DataSet()->IsEmpty());
    }

    // The limit is the start of a day, not 96 hours: four days ago at 00:00:01 is still listed at
    // any hour today, while five days ago at 23:59:59 is not. An empty receiver addresses
    // everyone.
    void openingSearchCoversTheLastFourDays_data()
    {
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("receiver");
        QTest::addColumn<bool>("listed");
        QTest::newRow("yesterday") << 1 << QTime(12, 0) << "" << true;
        QTest::newRow("four days ago, early") << 4 << QTime(0, 0, 1) << "" << true;
        QTest::newRow("five days ago, late") << 5 << QTime(23, 59, 59) << "" << false;
        QTest::newRow("yesterday, to the reader") << 1 << QTime(12, 0) << "lina" << true;
        QTest::newRow("yesterday, to someone else") << 1 << QTime(12, 0) << "zhangwei" << false;
    }

    void openingSearchCoversTheLastFourDays()
    {
        QFETCH(int, daysAgo);
        QFETCH(QTime, time);
        QFETCH(QString, receiver);
        QFETCH(bool, listed);
        // Days are counted back from the server's date, so the clock of the test machine does not
        // matter.
        const QDate today = Database().ServerNow().date();
        addPlacard("公告", "wangfang", QDateTime(today.addDays(-daysAgo), time), receiver);
        loginAs("lina");
        TPlacardMgr m;
        QCOMPARE(m.OpenRecent(), listed ? 1 : 0);

        int shown = 0;
        SetSeamEntry(&TUiSeam::placardCentre, [&](TPlacardMgr& c) {
            ++shown;
            QCOMPARE(c.DataSet()->RecordCount(), listed ? 1 : 0);
        });
        // At start-up the centre opens only if the search found something, and the result tells
        // whether it did.
        QCOMPARE(TPlacardMgr::ShowAtStartup(), listed);
        QCOMPARE(shown, listed ? 1 : 0);
        TPlacardMgr::PlacardCenterClick();  // the tool button shows it whatever it holds
        // The tool button adds one showing in both cases: 1 becomes 2, and 0 becomes 1 with an
        // empty list.
        QCOMPARE(shown, listed ? 2 : 1);
    }

    void filtersAreLiteral_data()
    {
        QTest::addColumn<QString>("types");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("percent") << ""
                                 << "30%" << QStringList{"percent"};
        QTest::newRow("underscore") << ""
                                    << "a_b" << QStringList{"underscore"};
        QTest::newRow("quote") << ""
                               << "O'Neil" << QStringList{"quote"};
        QTest::newRow("chinese") << ""
                                 << "学区房" << QStringList{"chinese"};
        QTest::newRow("type with a quote") << "公司'通知"
                                           << "" << QStringList{"quote"};
        QTest::newRow("type and keyword") << "培训"
                                          << "a_b" << QStringList{"underscore"};
        // Put into the SQL text as it stands, this would close the quote and make the condition
        // true for every row. Taken as a type name it matches none of the five announcements.
        QTest::newRow("injection") << "' or '1'='1"
                                   << "" << QStringList{};
    }

    void filtersAreLiteral()
    {
        QFETCH(QString, types);
        QFETCH(QString, keyword);
        QFETCH(QStringList, found);
        addPlacard("percent", "sa", kMay3, "", "首付降到30%");
        addPlacard("underscore", "sa", kMay3.addDays(-1), "", "文件a_b.doc", "培训");
        addPlacard("quote", "sa", kMay3.addDays(-2), "", "O'Neil open house", "公司'通知");
        addPlacard("chinese", "sa", kMay3.addDays(-3), "", "锦江学区房急售");
        // The decoy would turn up if the filters were not literal: axb fits a_b when _ means any
        // character, and "30 percent" fits 30% when % is a wildcard. ONeil lacks the quote and 学区
        // lacks the last character of 学区房.
        addPlacard("decoy", "sa", kMay3.addDays(-4), "", "axb 30 percent ONeil 学区");
        TPlacardMgr m;
        // Type and keyword are joined by "and", an empty one sets no limit, and the two dates in
        // the middle are left open.
        m.Find(types, {}, {}, keyword);
        QCOMPARE(subjects(m), found);
        QVERIFY(Messages::shown().isEmpty());
    }
};

AGENCY_TEST_ON_ENGINES(TestPlacards, Delivered)
#include "tst_placards.moc"

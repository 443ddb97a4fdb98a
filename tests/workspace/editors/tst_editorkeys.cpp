// The keyboard in every editor: Enter moves on from every kind of control
// and never presses the default button, memos keep their line breaks, only
// the OK button or Ctrl+Enter confirms; and a box left by the cursor loses
// its focus colour, the first-focused one included.
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>
#include <functional>
#include <memory>

#include "core/messages.h"
#include "core/modalhook.h"
#include "testdb.h"
#include "workspace/editors/attentioneditorfrm.h"
#include "workspace/editors/clienteditorfrm.h"
#include "workspace/editors/dealeditorfrm.h"
#include "workspace/editors/houseeditorfrm.h"
#include "workspace/editors/noteseditorfrm.h"
#include "workspace/editors/visiteditorfrm.h"
#include "workspace/notices/commenteditorfrm.h"
#include "workspace/notices/placardeditorfrm.h"
#include "workspace/notices/shopeditorfrm.h"

namespace {
// The base colour expected of a box while it holds the focus.
const QColor kAqua(0, 255, 255);

// Returns a new dialog owned by the caller, so no text, focus or result carries over between rows.
// The table holds functions and not dialogs, and is built once, on the first call.
std::unique_ptr<QDialog> makeEditor(const QString& name)
{
    static const QHash<QString, std::function<std::unique_ptr<QDialog>()>> makers = {
        {"house", [] { return std::make_unique<THouseEditorFrm>(); }},
        {"client", [] { return std::make_unique<TClientEditorFrm>(); }},
        {"visit", [] { return std::make_unique<TVisitEditorFrm>(); }},
        {"deal", [] { return std::make_unique<TDealEditorFrm>(); }},
        {"notes", [] { return std::make_unique<TNotesEditorFrm>(); }},
        {"attention", [] { return std::make_unique<TAttentionEditorFrm>(); }},
        {"placard", [] { return std::make_unique<TPlacardEditorFrm>(); }},
        {"shop", [] { return std::make_unique<TShopEditorFrm>(); }},
        {"comment", [] { return std::make_unique<TCommentEditorFrm>(); }},
    };
    // Looking up a missing name would give an empty std::function, and calling that throws; a
    // mistyped row ends here with its name instead.
    if (!makers.contains(name))
        qFatal("no editor %s", qPrintable(name));
    return makers.value(name)();
}

// Shown and active, as a user sees it.
bool showActive(QDialog* d)
{
    // Showing a window only requests activation. Waiting for it matters because the tests read the
    // focus widget and send keys to it straight afterwards.
    d->show();
    QApplication::setActiveWindow(d);
    return QTest::qWaitForWindowActive(d);
}
}  // namespace

// Both tests build one editor per row by name, show it, send real key events and then look at
// where the focus went. Neither runs a dialog modally, so a confirmation is recognised by the
// dialog being hidden with an Accepted result.
class TestEditorKeys : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Set once, before the first row, and in force for the whole class.
        Messages::setScripted(true);
        ModalHook::setStrict(true);
    }
    // The log is emptied before each row because a row that must not confirm expects it to hold
    // nothing at all.
    void init() { Messages::clearShown(); }
    // No test here queues a modal script, so the count must still be 0 after the last row.
    void cleanupTestCase() { QCOMPARE(ModalHook::unscripted(), 0); }

    void enterInEveryEditor_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("outcome");  // moves, keeps (a line break), confirms
        QTest::addColumn<QString>("next");     // where a move lands, when the layout fixes it
        // Modifiers travel through the table as plain int and are turned back into
        // Qt::KeyboardModifiers when the key is sent. An empty next column means only that the
        // focus must move, wherever it lands.
        const int none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
        QTest::newRow("house sale box") << "house"
                                        << "cbSale1" << none << "moves"
                                        << "";
        QTest::newRow("house rent box") << "house"
                                        << "cbRent1" << none << "moves"
                                        << "edtDealNote1";
        // Shift reverses the direction: Enter leads from cbRent1 on to edtDealNote1, Shift+Enter
        // back to cbSale1.
        QTest::newRow("house rent box, back") << "house"
                                              << "cbRent1" << shift << "moves"
                                              << "cbSale1";
        QTest::newRow("house edit box") << "house"
                                        << "edtHouseName1" << none << "moves"
                                        << "edtAddress1";
        QTest::newRow("house combo box") << "house"
                                         << "cmbCity1" << none << "moves"
                                         << "cmbDistrict1";
        QTest::newRow("house memo") << "house"
                                    << "edtNote1" << none << "keeps"
                                    << "";
        // From the tabs, Enter goes into the page, to its city box, and not to another tab.
        QTest::newRow("house page tabs") << "house"
                                         << "PageControl1" << none << "moves"
                                         << "cmbCity1";
        QTest::newRow("client radio button") << "client"
                                             << "rbBuy1" << none << "moves"
                                             << "";
        QTest::newRow("client memo") << "client"
                                     << "memNote1" << none << "keeps"
                                     << "";
        QTest::newRow("visit check box") << "visit"
                                         << "CheckBox1" << none << "moves"
                                         << "";
        QTest::newRow("visit date picker") << "visit"
                                           << "dtpVizDate1" << none << "moves"
                                           << "cmbVizType1";
        QTest::newRow("deal radio button") << "deal"
                                           << "RadioButton2" << none << "moves"
                                           << "";
        QTest::newRow("deal date picker") << "deal"
                                          << "dtpSignDate1" << none << "moves"
                                          << "";
        QTest::newRow("deal reminder box") << "deal"
                                           << "CheckBox1" << none << "moves"
                                           << "";
        QTest::newRow("watch radio button") << "attention"
                                            << "RadioButton1" << none << "moves"
                                            << "";
        QTest::newRow("notes memo") << "notes"
                                    << "Memo1" << none << "keeps"
                                    << "";
        QTest::newRow("placard combo box") << "placard"
                                           << "cmbReceiver1" << none << "moves"
                                           << "";
        QTest::newRow("shop plain edit box") << "shop"
                                             << "edtShopName1" << none << "moves"
                                             << "edtManager1";
        QTest::newRow("shop memo") << "shop"
                                   << "memProfile1" << none << "keeps"
                                   << "";
        QTest::newRow("comment memo") << "comment"
                                      << "memContent1" << none << "keeps"
                                      << "";
        // The one row in which plain Enter confirms, because the focus is on the OK button itself.
        QTest::newRow("OK button itself") << "deal"
                                          << "OkBtn1" << none << "confirms"
                                          << "";
        QTest::newRow("Ctrl+Enter on a check box") << "deal"
                                                   << "CheckBox1" << ctrl << "confirms"
                                                   << "";
        QTest::newRow("Ctrl+Enter on an edit box") << "deal"
                                                   << "edtClientName1" << ctrl << "confirms"
                                                   << "";
        QTest::newRow("Ctrl+Enter on a combo box") << "visit"
                                                   << "cmbHandman1" << ctrl << "confirms"
                                                   << "";
        QTest::newRow("Ctrl+Enter on a date picker") << "visit"
                                                     << "dtpVizDate1" << ctrl << "confirms"
                                                     << "";
        // The same key without Ctrl breaks the line in a memo, so this row proves that Ctrl takes
        // precedence there.
        QTest::newRow("Ctrl+Enter in a memo") << "visit"
                                              << "MmDetails1" << ctrl << "confirms"
                                              << "";
        QTest::newRow("Ctrl+Enter in a plain edit box") << "shop"
                                                        << "edtManager1" << ctrl << "confirms"
                                                        << "";
    }
    void enterInEveryEditor()
    {
        QFETCH(QString, editor);
        QFETCH(QString, control);
        QFETCH(int, modifiers);
        QFETCH(QString, outcome);
        QFETCH(QString, next);
        std::unique_ptr<QDialog> d = makeEditor(editor);
        if (editor == QLatin1String("shop"))  // its OK wants a name
            d->findChild<QLineEdit*>("edtShopName1")->setText("南门店");
        QVERIFY(showActive(d.get()));
        QWidget* target = d->findChild<QWidget*>(control);
        QVERIFY(target);
        target->setFocus();
        // A composite control may pass the focus to an inner widget, such as the editor of a combo
        // box. The key goes to whichever widget really has it, as a keyboard would send it.
        QWidget* from = QApplication::focusWidget();
        QVERIFY(from == target || target->isAncestorOf(from));

        QTest::keyClick(from, Qt::Key_Return, Qt::KeyboardModifiers(modifiers));

        // Being hidden is not enough, since a cancelled dialog is hidden too; the result tells the
        // two apart.
        if (outcome == QLatin1String("confirms")) {
            QVERIFY(!d->isVisible());
            QCOMPARE(d->result(), int(QDialog::Accepted));
            return;
        }
        // Nothing was confirmed: no closing check ran, the dialog is open.
        QVERIFY(d->isVisible());
        // A dialog that has not finished still has the result 0, which is Rejected, so this shows
        // that nothing accepted it.
        QCOMPARE(d->result(), int(QDialog::Rejected));
        // An OK refused by a closing check would also leave the dialog open, but it would post a
        // message. In the client editor, whose required fields are empty here, this is what
        // exposes a pressed default button.
        QCOMPARE(Messages::shown().size(), 0);
        QWidget* to = QApplication::focusWidget();
        QVERIFY(to);
        if (outcome == QLatin1String("keeps")) {
            // The cursor must stay in the memo and the line break must be in its text; a key that
            // was merely swallowed would pass the first test but not the second.
            QCOMPARE(to, from);
            QVERIFY(qobject_cast<QPlainTextEdit*>(target)->toPlainText().contains(QLatin1Char('\n')));
            return;
        }
        // Going from a control into one of its own children does not count as moving on, and
        // neither does leaving the dialog.
        QVERIFY(to != from && !from->isAncestorOf(to) && d->isAncestorOf(to));
        if (!next.isEmpty()) {
            QWidget* expected = d->findChild<QWidget*>(next);
            QVERIFY(expected);
            // The named control itself or a widget inside it is accepted, since a combo box or a
            // date picker may hand the focus to its inner editor.
            QVERIFY2(to == expected || expected->isAncestorOf(to), qPrintable(to->objectName()));
        }
    }

    void leftBoxLosesTheFocusColour_data()
    {
        // The second column names the box that has the focus when the editor opens, without the
        // test setting it.
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("first");
        QTest::newRow("house") << "house"
                               << "edtHouseName1";
        QTest::newRow("deal") << "deal"
                              << "edtClientName1";
        QTest::newRow("client") << "client"
                                << "cmbDistrict1";
        QTest::newRow("visit") << "visit"
                               << "cmbVizType1";
        QTest::newRow("placard") << "placard"
                                 << "cmbReceiver1";
    }
    void leftBoxLosesTheFocusColour()
    {
        QFETCH(QString, editor);
        QFETCH(QString, first);
        std::unique_ptr<QDialog> d = makeEditor(editor);
        QVERIFY(showActive(d.get()));
        QWidget* box = d->focusWidget();
        QVERIFY(box);
        QCOMPARE(box->objectName(), first);
        // The colour has to be there from the very first focus, which comes from opening the
        // dialog and not from a key or a click.
        QCOMPARE(box->palette().color(QPalette::Base), kAqua);
        QTest::keyClick(box, Qt::Key_Tab);
        QVERIFY(!box->hasFocus());
        // Compared with the application's own base colour and not with a fixed white, so the test
        // holds under other palettes.
        QCOMPARE(box->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
        // Back and away again: the same.
        box->setFocus();
        // The second round catches a box that saved its normal colour while it was already
        // coloured: it would return to aqua on being left again.
        QCOMPARE(box->palette().color(QPalette::Base), kAqua);
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(box->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
    }
};

// The .moc include has to follow the class, since the generated code needs its full definition.
AGENCY_TEST_ON_ENGINES(TestEditorKeys, Delivered)
#include "tst_editorkeys.moc"

// Every text box of the house, client, visit and deal editors, typed into as
// a user types and saved through the managers, on both engines: what the box
// shows is what is stored, metacharacters and all; a control character in
// any one box refuses the save with the one message and stores nothing. The
// boxes are found in the editors themselves; the figures print as the test
// runs.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include "core/database.h"
#include "core/keyvalue.h"
#include "core/messages.h"
#include "core/modalhook.h"
#include "core/ui/modaldialog.h"
#include "core/utils.h"
#include "data/clientvisitset.h"
#include "data/housedealset.h"
#include "data/housevisitset.h"
#include "data/registerset.h"
#include "operations/clientmgr.h"
#include "operations/housemgr.h"
#include "testdb.h"
#include "testseam.h"
#include "testusers.h"
#include "workspace/editors/qxctrls.h"

namespace {
const QStringList kValues{"'", "%", "_", "\\", ";", "--", "[x]", ":Id", "$1", "🏠", "%_", "a'b", "'%_\\;--[x]:Id $1"};

// The boxes of an editor that take any text: line edits that are no
// number box, editable combo boxes and memos, where the user may type.
QList<QWidget*> textBoxes(QDialog* d)
{
    QList<QWidget*> out;
    for (QWidget* w : d->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")) || !w->isEnabled())
            continue;
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            auto* qx = qobject_cast<TqxEdit*>(w);
            if (!e->isReadOnly() && !qobject_cast<QComboBox*>(w->parentWidget()) &&
                (!qx || qx->editType() == TqxEdit::EditType::None))
                out << w;
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            if (c->isEditable())
                out << w;
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
            if (!m->isReadOnly())
                out << w;
        }
    }
    return out;
}

// Types as a user does: into the box with the focus, then on to another
// box (a masked box hands its text over as it loses the focus). Returns
// what the box shows then.
QString typeInto(QDialog* d, QWidget* box, const QString& text)
{
    QApplication::setActiveWindow(d);
    box->setFocus();
    QString shown;
    if (auto* e = qobject_cast<QLineEdit*>(box)) {
        e->setText(text);
        shown = e->text();
    } else if (auto* c = qobject_cast<QComboBox*>(box)) {
        c->setEditText(text);
        shown = c->currentText();
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(box)) {
        m->setPlainText(text);
        shown = m->toPlainText();
    }
    for (QWidget* other : d->findChildren<QWidget*>())
        if (other != box && other->focusPolicy() != Qt::NoFocus && qobject_cast<QLineEdit*>(other) &&
            other->isEnabled()) {
            other->setFocus();
            break;
        }
    return shown;
}

// What a new row needs besides text: a number in every number box, and a
// house for sale.
void fillNumbers(QDialog* d)
{
    for (auto* e : d->findChildren<TqxEdit*>())
        if (!e->isReadOnly() && e->isEnabled() && e->editType() != TqxEdit::EditType::None)
            e->setText(QStringLiteral("3"));
    if (auto* sale = d->findChild<QCheckBox*>(QStringLiteral("cbSale1")))
        sale->setChecked(true);
}

// One editor: how it is opened for a new row, and where that row is stored.
struct Editor {
    QString name;
    QString table;
    std::function<bool()> add;  // runs the command; whether a row was saved
    std::function<int()> newId;
};

// The text columns of a stored row.
QStringList storedTexts(const QString& table, int id)
{
    QSqlQuery q = Database().Select(QStringLiteral("select * from %1 where Id=:Id").arg(table), {{"Id", id}});
    QStringList out;
    if (q.next())
        for (int i = 0; i < q.record().count(); ++i)
            if (q.value(i).typeId() == QMetaType::QString)
                out << q.value(i).toString();
    return out;
}

int count(const QString& table)
{
    return VarToInt(Database().SelectValue(QStringLiteral("select count(*) from %1").arg(table)));
}
}  // namespace

class TestEditorBoxes : public QObject {
    Q_OBJECT
    std::unique_ptr<THouseMgr> m_houses;
    std::unique_ptr<TClientMgr> m_clients;
    QHash<QString, int> m_boxes;  // text boxes per editor
    // Per editor, the boxes found refusing text, with what they get instead.
    QHash<QString, QHash<QString, QString>> m_numberBoxes;
    int m_stored = 0, m_refused = 0, m_tried = 0;

    QList<Editor> editors()
    {
        THouseMgr* h = m_houses.get();
        TClientMgr* c = m_clients.get();
        // A detail of the first house or client: saved when its table grew.
        auto detail = [](TRegisterSet* owner, const QString& table, std::function<void()> command) {
            return [=] {
                owner->OpenById(1);
                const int before = count(table);
                command();
                return count(table) > before;
            };
        };
        return {
            {QStringLiteral("房源"), QStringLiteral("house"), [h] { return h->AddClick(); },
             [h] { return h->IdFld->AsInteger(); }},
            {QStringLiteral("客户"), QStringLiteral("client"), [c] { return c->AddClick(); },
             [c] { return c->IdFld->AsInteger(); }},
            {QStringLiteral("房源跟进"), QStringLiteral("housevisits"),
             detail(h, QStringLiteral("housevisits"), [h] { h->VisitAddClick(); }),
             [h] { return h->Visits->IdFld->AsInteger(); }},
            {QStringLiteral("客户跟进"), QStringLiteral("clientvisits"),
             detail(c, QStringLiteral("clientvisits"), [c] { c->VisitAddClick(); }),
             [c] { return c->Visits->IdFld->AsInteger(); }},
            {QStringLiteral("成交"), QStringLiteral("deals"),
             detail(h, QStringLiteral("deals"), [h] { h->DealAddClick(); }),
             [h] { return h->Deals->IdFld->AsInteger(); }},
        };
    }

    // Types into every text box of the editor (box index -> text) and
    // presses OK. A box that refuses text as no number, date or whole number
    // is a number box: it gets a number (a date box nothing) from then on, and the save is tried
    // again. Returns whether the row was saved; typed gets what the boxes showed.
    bool save(const Editor& e, const std::function<QString(int)>& textFor, QStringList* typed)
    {
        static const QRegularExpression number(QStringLiteral("\"(.*)\" 不是有效的(数字|整数|日期)"));
        for (int attempt = 0; attempt < 20; ++attempt) {
            Messages::clearShown();
            ModalHook::clear();
            QHash<QString, QString> shown;
            QHash<QString, QString>& numbers = m_numberBoxes[e.name];
            ModalHook::push([&](QDialog* d) {
                fillNumbers(d);
                int i = 0;
                typed->clear();
                for (QWidget* w : textBoxes(d)) {
                    if (numbers.contains(w->objectName())) {
                        typeInto(d, w, numbers.value(w->objectName()));
                        continue;
                    }
                    const QString t = typeInto(d, w, textFor(i++));
                    shown.insert(t, w->objectName());
                    *typed << t;
                }
                m_boxes[e.name] = i;
                QVERIFY(ModalHook::clickButton(d, "OkBtn1"));
            });
            const bool saved = e.add();
            const auto m = number.match(Messages::lastText());
            if (saved || !m.hasMatch() || !shown.contains(m.captured(1)))
                return saved;
            // A date box may stay empty; a number may be required.
            numbers.insert(shown.value(m.captured(1)),
                           m.captured(2) == QStringLiteral("日期") ? QString() : QStringLiteral("3"));
        }
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        InstallWorkspaceSeam();
        m_boxes.clear();
        m_numberBoxes.clear();
        m_stored = m_refused = m_tried = 0;
    }
    void init()
    {
        TestDb::ReloadDelivered({"house", "client", "housevisits", "clientvisits", "deals", "housechanges",
                                 "clientchanges", "events", "keyvalue", "housetel", "clienttel"});
        TestUsers::loginAs(QStringLiteral("sa"));
        // Codes typed in the editor are kept as typed.
        TKeyValue::SetValue(Keys::FullAutoCode.Id, false);
        Messages::setDefaultAnswer(true);  // "register it again?" yes
        m_houses = std::make_unique<THouseMgr>();
        m_clients = std::make_unique<TClientMgr>();
    }
    void cleanup()
    {
        m_houses.reset();
        m_clients.reset();
    }
    void cleanupTestCase()
    {
        QStringList per;
        int boxes = 0, numbers = 0;
        for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) {
            per << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
            boxes += it.value();
            numbers += int(m_numberBoxes.value(it.key()).size());
        }
        per.sort();
        qInfo().noquote() << QStringLiteral(
                                 "%1: %2 text boxes (%3; %8 number boxes refuse text) x %4 metacharacter values: "
                                 "%5 stored and read back exactly; control characters refused in %6 of %7 boxes")
                                 .arg(TestDb::EngineName(TestDb::Current()))
                                 .arg(boxes)
                                 .arg(per.join(QStringLiteral(", ")))
                                 .arg(kValues.size())
                                 .arg(m_stored)
                                 .arg(m_refused)
                                 .arg(m_tried)
                                 .arg(numbers);
    }

    // Every text box of every editor holds the value (behind a mark of its
    // own, so that each box is told apart) and reads it back stored.
    void metacharactersStoredExactly_data()
    {
        QTest::addColumn<QString>("value");
        for (const QString& v : kValues)
            QTest::newRow(qPrintable(v)) << v;
    }
    void metacharactersStoredExactly()
    {
        QFETCH(QString, value);
        for (const Editor& e : editors()) {
            QStringList typed;
            const bool saved = save(
                e, [&](int i) { return QStringLiteral("%1%2").arg(QChar(0x7532 + i)).arg(value); }, &typed);
            QVERIFY2(saved, qPrintable(e.name + ": " + Messages::lastText()));
            QVERIFY(!typed.isEmpty());
            const QStringList stored = storedTexts(e.table, e.newId());
            for (const QString& t : typed) {
                // Memos store their line breaks as CR LF.
                QVERIFY2(stored.contains(QString(t).replace(QLatin1Char('\n'), QStringLiteral("\r\n"))),
                         qPrintable(e.name + ": " + t));
                ++m_stored;
            }
        }
    }

    // A control character in any one box: the save is refused with the one
    // message and nothing is stored.
    void controlCharactersRefusedInEveryBox()
    {
        for (const Editor& e : editors()) {
            QStringList typed;
            // The number boxes are known once a row was saved.
            // Each save types texts of its own, so no row is taken for one registered twice.
            int serial = 0;
            auto plain = [&serial](int i) { return QStringLiteral("值%1-%2").arg(serial).arg(i); };
            QVERIFY(save(e, plain, &typed));
            const int boxes = int(typed.size());
            for (int at = 0; at < boxes; ++at) {
                const int before = count(e.table);
                ++m_tried;
                ++serial;
                const bool saved = save(
                    e, [&](int i) { return i == at ? QStringLiteral("甲\x01乙") : plain(i); }, &typed);
                QVERIFY2(!saved, qPrintable(e.name + QString::number(at)));
                QCOMPARE(count(e.table), before);
                QCOMPARE(Messages::shown().size(), 1);
                QVERIFY2(Messages::lastText().contains(TDatabase::ControlCharacterText(QString())),
                         qPrintable(e.name + QString::number(at) + ": " + Messages::lastText()));
                ++m_refused;
            }
        }
    }
};

AGENCY_TEST_ON_ENGINES(TestEditorBoxes, Delivered)
#include "tst_editorboxes.moc"

// The shared edit controls and the editor base: typed reading, key filters,
// Enter moving on, null dates, and the masking of confidential boxes.
#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include "core/errors.h"
#include "core/messages.h"
#include "core/modalhook.h"
#include "workspace/editors/qxctrls.h"
#include "workspace/editors/veditor.h"

namespace {
class TMiniEditor : public TvEditorFrm {
public:
    TqxEdit* code = new TqxEdit(this);
    TqxEdit* tel = new TqxEdit(this);
    QPlainTextEdit* note = new QPlainTextEdit(this);
    QPushButton* ok = new QPushButton(this);
    bool allowClose = true;
    TMiniEditor()
    {
        auto* l = new QVBoxLayout(this);
        for (QWidget* w : {static_cast<QWidget*>(code), static_cast<QWidget*>(tel), static_cast<QWidget*>(note),
                           static_cast<QWidget*>(ok)})
            l->addWidget(w);
        ok->setObjectName("OkBtn1");
        bindButtons();
        bindConfidential(nullptr, nullptr, tel, note);
        setFocusControls(code, tel);
    }

protected:
    bool canClose() override { return allowClose; }
};
}  // namespace

class TestQxCtrls : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        Messages::setScripted(true);
        ModalHook::setStrict(true);
    }

    void typedReading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numberOk");
        QTest::addColumn<double>("number");
        QTest::addColumn<bool>("integerOk");
        QTest::addColumn<int>("integer");
        QTest::newRow("empty") << "" << true << 0.0 << true << 0;
        QTest::newRow("integer") << "12" << true << 12.0 << true << 12;
        QTest::newRow("decimal") << "12.5" << true << 12.5 << false << 0;
        QTest::newRow("negative floor") << "-3" << true << -3.0 << true << -3;
        QTest::newRow("text") << "十二" << false << 0.0 << false << 0;
    }
    void typedReading()
    {
        QFETCH(QString, text);
        QFETCH(bool, numberOk);
        QFETCH(double, number);
        QFETCH(bool, integerOk);
        QFETCH(int, integer);
        TqxEdit e;
        e.setText(text);
        if (numberOk) {
            QCOMPARE(e.AsDouble(), number);
        } else {
            try {
                e.AsDouble();
                QFAIL("no error");
            } catch (const AgencyError& err) {
                QCOMPARE(err.message(), QStringLiteral("\"%1\" 不是有效的数字.").arg(text));
            }
        }
        if (integerOk) {
            QCOMPARE(e.AsInteger(), integer);
        } else {
            try {
                e.AsInteger();
                QFAIL("no error");
            } catch (const AgencyError& err) {
                QCOMPARE(err.message(), QStringLiteral("\"%1\" 不是有效的整数.").arg(text));
            }
        }
    }

    void zeroShowsEmptyAndDatesParse()
    {
        TqxEdit e;
        e.SetAsInteger(0);
        QCOMPARE(e.text(), QString());
        e.SetAsDouble(125.5);
        QCOMPARE(e.text(), QStringLiteral("125.5"));
        e.setText("2026-03-01 08:30:00");
        QCOMPARE(e.AsDateTime(), QDateTime(QDate(2026, 3, 1), QTime(8, 30)));
        e.setText("明天");
        QVERIFY_THROWS_EXCEPTION(AgencyError, e.AsDate());
    }

    void keyFilters()
    {
        TqxEdit dec;
        dec.SetEditType(TqxEdit::EditType::Decimal);
        QTest::keyClicks(&dec, ".0a5.1-");
        QCOMPARE(dec.text(), QStringLiteral("05.1"));  // no leading '.', no letters, one point
        dec.clear();
        QTest::keyClicks(&dec, "00.5.5");
        QCOMPARE(dec.text(), QStringLiteral("0.55"));  // "0" then no second "0", one point
        TqxEdit in;
        in.SetEditType(TqxEdit::EditType::Integer);
        QTest::keyClicks(&in, "1.2x3");
        QCOMPARE(in.text(), QStringLiteral("123"));
    }

    void enterMovesTheFocus()
    {
        QWidget w;
        auto* l = new QVBoxLayout(&w);
        auto* a = new TqxEdit(&w);
        auto* b = new TqxComboBox(&w);
        auto* c = new TqxEdit(&w);
        l->addWidget(a);
        l->addWidget(b);
        l->addWidget(c);
        w.show();
        QApplication::setActiveWindow(&w);
        a->setFocus();
        QTest::keyClick(a, Qt::Key_Return);
        QVERIFY(b->hasFocus() || b->lineEdit()->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(c->hasFocus());
        QTest::keyClick(c, Qt::Key_Return, Qt::ShiftModifier);
        QVERIFY(b->hasFocus() || b->lineEdit()->hasFocus());
        QCOMPARE(c->palette().color(QPalette::Base), a->palette().color(QPalette::Base));  // restored on leaving
    }

    void comboDeleteClearsAPickOnlyBox()
    {
        TqxComboBox c;
        c.setEditable(false);
        c.SetItemsFromList("有\r\n无\r\n");
        QCOMPARE(c.count(), 2);
        c.setCurrentIndex(1);
        QSignalSpy spy(&c, &QComboBox::currentTextChanged);
        QTest::keyClick(&c, Qt::Key_Delete);
        QCOMPARE(c.currentIndex(), -1);
        QVERIFY(spy.count() >= 1);
    }

    void pickerNullWhenUnchecked()
    {
        TqxDateTimePicker p;
        QVERIFY(!p.Checked());
        QVERIFY(!p.AsDateTime().isValid());
        QVERIFY(p.editor()->dateTime().isValid());  // shows the current date and time
        const QDateTime dt(QDate(2027, 1, 2), QTime(9, 0));
        p.SetAsDateTime(dt);
        QVERIFY(p.Checked());
        QCOMPARE(p.AsDateTime(), dt);
        QCOMPARE(p.AsDate(), dt.date());
        p.SetAsDateTime(QDateTime());
        QVERIFY(!p.Checked());
        QVERIFY(!p.AsDate().isValid());
        p.SetShowCheckbox(false);
        QVERIFY(p.AsDateTime().isValid());
    }

    void confidentialBoxesAreMasked()
    {
        TMiniEditor ed;
        ed.SetLinkTel("13800001111");
        ed.SetLinkNote("房东下午方便");
        QCOMPARE(ed.tel->text(), TvEditorFrm::kMask);
        QCOMPARE(ed.note->toPlainText(), TvEditorFrm::kMask);
        ed.show();
        QApplication::setActiveWindow(&ed);
        QVERIFY(ed.code->hasFocus());  // the first focus
        ed.tel->setFocus();
        QCOMPARE(ed.tel->text(), QStringLiteral("13800001111"));  // revealed while focused
        ed.tel->setText("  ");
        ed.code->setFocus();
        QCOMPARE(ed.tel->text(), QString());  // blanks: empty box, no mask
        QCOMPARE(ed.LinkTel(), QStringLiteral("  "));
        ed.note->setFocus();
        ed.note->setPlainText("改过的备注");
        QCOMPARE(ed.LinkNote(), QStringLiteral("改过的备注"));  // read while still focused
        ed.ok->click();
        QCOMPARE(ed.result(), int(QDialog::Accepted));
    }

    void okRunsTheClosingChecks()
    {
        TMiniEditor ed;
        ed.allowClose = false;
        ed.show();
        ed.ok->click();
        QVERIFY(ed.isVisible());
        ed.allowClose = true;
        ed.ok->click();
        QVERIFY(!ed.isVisible());
    }

    void disabledFirstFocusFallsToTheSecond()
    {
        TMiniEditor ed;
        ed.code->setEnabled(false);
        ed.show();
        QApplication::setActiveWindow(&ed);
        QVERIFY(ed.tel->hasFocus());
        QCOMPARE(ed.tel->text(), QString());  // empty value: nothing to mask
    }
};

QTEST_MAIN(TestQxCtrls)
#include "tst_qxctrls.moc"

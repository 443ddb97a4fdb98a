/*
 * Provides the base dialog of the editors: Enter handling, button wiring, initial focus and the
 * hiding of confidential values. A masked box shows its value while focused and the mask
 * otherwise, with the true text kept in the string that m_masks points to. A withheld box has an
 * entry in m_withheld as well, and its stored value is unknown to the dialog until revealed or
 * replaced by typing. The event filter swaps text and mask on focus changes, and accept collects
 * the focused box before the closing checks run.
 */
#include "workspace/editors/veditor.h"
#include "core/commandrunner.h"
#include "core/ui/helpviewer.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/errors.h"
#include "workspace/editors/qxctrls.h"

namespace {
// Sees the Enter keys that no control of the dialog took for itself: they
// reach the dialog, which would otherwise press its default button.
class TEnterFilter : public QObject {
public:
    explicit TEnterFilter(QDialog* dialog) : QObject(dialog), m_dialog(dialog) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter sits on the dialog alone, so a key arrives here after the focused control has
        // declined it.
        if (watched != m_dialog || event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (mods & Qt::ControlModifier) {
            // Goes through the OK button's click, so whatever is connected to that button runs.
            confirm();
        } else if (mods & (Qt::AltModifier | Qt::MetaModifier)) {
            return false;
        } else if (QWidget* from = m_dialog->focusWidget()) {
            // A button that does not press itself on Enter is pressed here.
            if (auto* button = qobject_cast<QAbstractButton*>(from);
                button && !qobject_cast<QCheckBox*>(from) && !qobject_cast<QRadioButton*>(from))
                button->click();
            else
                MoveFocusOn(from, mods & Qt::ShiftModifier);
        }
        // Swallowed even when no control has the focus, or QDialog would press its default button.
        key->accept();
        return true;
    }

private:
    // Prefers the button named OkBtn1 and falls back to the first default button. A disabled or
    // hidden button is not clicked, so Ctrl+Enter then does nothing.
    void confirm()
    {
        auto* ok = m_dialog->findChild<QPushButton*>(QStringLiteral("OkBtn1"));
        if (!ok) {
            for (QPushButton* b : m_dialog->findChildren<QPushButton*>())
                if (b->isDefault()) {
                    ok = b;
                    break;
                }
        }
        if (ok && ok->isEnabled() && ok->isVisible())
            ok->click();
    }

    QDialog* m_dialog;
};
}  // namespace

void EnterMovesOn(QDialog* dialog)
{
    // The dialog is the filter's parent and deletes it.
    dialog->installEventFilter(new TEnterFilter(dialog));
}

TvEditorFrm::TvEditorFrm(QWidget* parent) : QDialog(parent)
{
    EnterMovesOn(this);
}

void TvEditorFrm::bindButtons(const QString& helpTopic)
{
    // Buttons are found by object name; a form without OkBtn1 or CancelBtn1 simply gets no
    // connection for it.
    if (auto* ok = findChild<QPushButton*>(QStringLiteral("OkBtn1")))
        ConnectCommand(ok, &QPushButton::clicked, this, &TvEditorFrm::accept);
    if (auto* cancel = findChild<QPushButton*>(QStringLiteral("CancelBtn1")))
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Without a topic of its own the button opens the window's (HelpViewer::TopicOf).
    HelpViewer::BindButton(findChild<QPushButton*>(QStringLiteral("HelpBtn1")), helpTopic);
}

// Ctrl+Enter can confirm without the box losing the focus, so its text must be collected here,
// before canClose looks at the values. The mask is not put back, so if canClose refuses, the user
// goes on editing the visible text.
void TvEditorFrm::accept()
{
    // A confidential box that still has the focus hands over its text first.
    if (QWidget* f = focusWidget(); f && m_withheld.contains(f))
        leaveWithheld(f, false);
    else if (f && m_masks.contains(f))
        *m_masks.value(f) = boxText(f);
    if (canClose())
        QDialog::accept();
}

void TvEditorFrm::setFocusControls(QWidget* first, QWidget* second)
{
    m_first = first;
    m_second = second;
}

QString TvEditorFrm::boxText(QWidget* box)
{
    if (auto* e = qobject_cast<QLineEdit*>(box))
        return e->text();
    if (auto* m = qobject_cast<QPlainTextEdit*>(box))
        return MemoText(m);
    return {};
}

QString TvEditorFrm::MemoText(const QPlainTextEdit* memo)
{
    // Turns "a\nb" into "a\r\nb".
    return memo->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void TvEditorFrm::setBoxText(QWidget* box, const QString& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(box))
        e->setText(text);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(box))
        m->setPlainText(text);
}

void TvEditorFrm::addMask(QWidget* box, QString* value)
{
    if (!box)
        return;
    // Keeps the pointer, not a copy: the string must live as long as the box is masked, since each
    // focus change reads or writes it.
    m_masks.insert(box, value);
    box->installEventFilter(this);
    setMaskedValue(box, value, *value);
}

void TvEditorFrm::bindConfidential(QWidget* doorNo, QWidget* linkman, QWidget* linkTel, QWidget* linkNote)
{
    m_doorNoBox = doorNo;
    m_linkmanBox = linkman;
    m_linkTelBox = linkTel;
    m_linkNoteBox = linkNote;
    // A form may pass nullptr for a box it lacks; addMask skips it, and the property then just
    // holds its string.
    addMask(doorNo, &m_doorNo);
    addMask(linkman, &m_linkman);
    addMask(linkTel, &m_linkTel);
    addMask(linkNote, &m_linkNote);
}

QString TvEditorFrm::maskedValue(QWidget* box, const QString& value) const
{
    // The stored string is refreshed when the focus leaves, so during editing the box is ahead of
    // it.
    if (box && box->hasFocus())
        return boxText(box);
    return value;
}

void TvEditorFrm::setMaskedValue(QWidget* box, QString* value, const QString& v)
{
    *value = v;
    m_withheld.remove(box);  // a value given is no longer withheld
    if (!box)
        return;
    // A blank value shows an empty box instead of the mask, so the user can tell that nothing is
    // stored.
    if (box->hasFocus())
        setBoxText(box, v);
    else
        setBoxText(box, v.trimmed().isEmpty() ? QString() : kMask);
}

QWidget* TvEditorFrm::confidentialBox(const QString& property) const
{
    if (property == QLatin1String("DoorNo"))
        return m_doorNoBox;
    if (property == QLatin1String("Linkman"))
        return m_linkmanBox;
    if (property == QLatin1String("LinkTel"))
        return m_linkTelBox;
    if (property == QLatin1String("LinkNote"))
        return m_linkNoteBox;
    return nullptr;
}

void TvEditorFrm::Withhold(const QString& property, std::function<QString()> reveal)
{
    QWidget* box = confidentialBox(property);
    if (!box)
        throw AgencyError(QStringLiteral("编辑窗口没有保密属性 %1").arg(property));
    // Drops a value set earlier, so the getter returns empty text while the box is withheld.
    if (m_masks.contains(box))
        *m_masks.value(box) = QString();
    m_withheld.insert(box, std::move(reveal));
    // Needed for boxes that an overridden confidentialBox supplies without addMask. Installing the
    // same filter again does not make it run twice.
    box->installEventFilter(this);
    setBoxText(box, kMask);
}

bool TvEditorFrm::IsWithheld(const QString& property) const
{
    QWidget* box = confidentialBox(property);
    return box && m_withheld.contains(box);
}

void TvEditorFrm::enterWithheld(QWidget* box)
{
    // Empty for typing, also when the reveal fails: the mask is never taken for a value.
    setBoxText(box, QString());
    // With no reveal the entry stays in m_withheld, so leaving the box blank brings the mask back
    // and the stored value stands.
    const std::function<QString()> reveal = m_withheld.value(box);
    if (!reveal)
        return;
    // The value shows only once it was read (and the look logged).
    CommandRunner::run([&] {
        // If this throws, the lines below are skipped: the box remains withheld and the next entry
        // tries again.
        const QString value = reveal();
        m_withheld.remove(box);
        if (m_masks.contains(box))
            *m_masks.value(box) = value;
        setBoxText(box, value);
    });
}

void TvEditorFrm::leaveWithheld(QWidget* box, bool showMask)
{
    const QString typed = boxText(box);
    // Blank text counts as nothing typed while the box is withheld. After a successful reveal the
    // entry is gone, so clearing the box then goes through the mask branch of eventFilter and does
    // empty the value.
    if (typed.trimmed().isEmpty()) {
        if (showMask)
            setBoxText(box, kMask);
        return;
    }
    m_withheld.remove(box);
    // A box without a mask has no string to fill and keeps showing what was typed.
    if (!m_masks.contains(box))
        return;
    *m_masks.value(box) = typed;
    if (showMask)
        setBoxText(box, kMask);
}

bool TvEditorFrm::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QWidget*>(watched);
    if (box && m_withheld.contains(box) && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        if (event->type() == QEvent::FocusIn)
            enterWithheld(box);
        else
            leaveWithheld(box, true);
        // Must not fall through to the mask branch: leaveWithheld has just put "*****" into the
        // box, and that branch would store it as the value.
        return QDialog::eventFilter(watched, event);
    }
    if (box && m_masks.contains(box)) {
        QString* value = m_masks.value(box);
        // On leaving, the text is stored before the mask replaces it; the reverse order would lose
        // the value.
        if (event->type() == QEvent::FocusIn) {
            setBoxText(box, *value);
        } else if (event->type() == QEvent::FocusOut) {
            *value = boxText(box);
            setBoxText(box, value->trimmed().isEmpty() ? QString() : kMask);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TvEditorFrm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The second control gets the focus when the first is missing, disabled or takes no focus.
    if (m_first && m_first->isEnabled() && m_first->focusPolicy() != Qt::NoFocus)
        m_first->setFocus();
    else if (m_second)
        m_second->setFocus();
}

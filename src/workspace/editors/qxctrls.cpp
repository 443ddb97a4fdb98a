/*
 * Implements the focus colours, the Enter-key navigation and the typed reading shared by the edit
 * box, combo box and date-time picker. Each control passes its key presses to moveOnEnter first,
 * which steps through the window's focus chain with MoveFocusOn. TqxEdit saves its palette on
 * entry and restores it on leaving, while the other two paint fixed colours. The picker wraps a
 * check box and an inner editor, and watches that editor through an event filter because focus and
 * keys arrive there and not at the wrapper.
 */
#include "workspace/editors/qxctrls.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QKeyEvent>

#include "core/errors.h"
#include "core/options.h"
#include "core/utils.h"

void PaintFocused(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, color);
    w->setPalette(p);
}

// Does the same as PaintFocused; the two differ just in the colour that callers pass.
void PaintNormal(QWidget* w, const QColor& color)
{
    PaintFocused(w, color);
}

void MoveFocusOn(QWidget* from, bool back)
{
    QWidget* top = from->window();
    // focusNextPrevChild is protected on the window; walk the chain instead.
    QWidget* next = from;
    // Ends at the first widget that can take the focus, or back at from after a full circle. The
    // ancestor tests pass over the inner parts of from and the containers around it, such as the
    // picker around its own editor, which would otherwise hand the focus straight back.
    do {
        next = back ? next->previousInFocusChain() : next->nextInFocusChain();
    } while (next && next != from &&
             (!next->isEnabled() || !next->isVisible() || next->focusPolicy() == Qt::NoFocus ||
              !top->isAncestorOf(next) || from->isAncestorOf(next) || next->isAncestorOf(from)));
    // With no other candidate the focus stays where it is. The tab reasons make a line edit select
    // its whole text, as the Tab key does.
    if (next && next != from)
        next->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

namespace {
// Enter moves on (Shift+Enter back) and is swallowed; Ctrl+Enter is passed
// up to the window, whose editors confirm with it. True when the key was Enter.
bool moveOnEnter(QWidget* w, QKeyEvent* e)
{
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)
        return false;
    // Returns true although the event is ignored: the caller then skips its own key handling, and
    // the ignored event travels on to the parent widgets.
    if (e->modifiers() & Qt::ControlModifier) {
        e->ignore();
        return true;
    }
    MoveFocusOn(w, e->modifiers() & Qt::ShiftModifier);
    e->accept();
    return true;
}
}  // namespace

TqxEdit::TqxEdit(QWidget* parent) : QLineEdit(parent) {}

void TqxEdit::focusInEvent(QFocusEvent* e)
{
    // A dialog being shown sends its focus box a focus-in of its own before
    // the window is active and the real one follows: remember the colour of
    // the first only, or the focus colour would be what leaving restores.
    if (!m_parentColor && !m_painted) {
        m_saved = palette();
        m_painted = true;
        // Must follow the saving of the palette, or the focus colour itself would be saved.
        PaintFocused(this, isReadOnly() ? m_colorOnReadOnly : m_colorOnEnter);
    }
    QLineEdit::focusInEvent(e);
}

void TqxEdit::focusOutEvent(QFocusEvent* e)
{
    // If entry did not paint, as with SetParentColor, m_saved holds nothing worth restoring.
    if (m_painted) {
        setPalette(m_saved);
        m_painted = false;
    }
    QLineEdit::focusOutEvent(e);
}

void TqxEdit::keyPressEvent(QKeyEvent* e)
{
    if (m_tabOnEnter && moveOnEnter(this, e))
        return;
    // Filters typed keys only; text that arrives another way is checked when AsInteger or AsDouble
    // reads it. A minus sign is refused in both numeric modes.
    if (m_editType != EditType::None && !e->text().isEmpty() && e->key() != Qt::Key_Backspace) {
        const QChar c = e->text().at(0);
        const bool digit = c.isDigit() && c.unicode() < 128;
        bool allowed = digit;
        // A point needs a text before it and may occur once: "12" takes one, "" and "1.2" do not.
        // A further 0 is refused after a leading 0 until there is a point, so "00" cannot be typed
        // but "0.00" can.
        if (m_editType == EditType::Decimal) {
            const QString t = text();
            if (c == QLatin1Char('.'))
                allowed = !t.isEmpty() && !t.contains(QLatin1Char('.'));
            else if (c == QLatin1Char('0') && !t.contains(QLatin1Char('.')) && t.startsWith(QLatin1Char('0')))
                allowed = false;
        }
        // Control characters go through to the base class, so that shortcuts such as Ctrl+V still
        // work in a numeric box.
        if (!allowed && c.isPrint()) {
            e->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

double TqxEdit::AsDouble() const
{
    const QString t = text().trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        throw InputError(QStringLiteral("\"%1\" 不是有效的数字.").arg(text()));
    return v;
}

void TqxEdit::SetAsDouble(double v)
{
    // Zero is shown as an empty box, which AsDouble reads back as 0. Fifteen significant digits
    // hide binary rounding: 0.1 + 0.2 shows as 0.3.
    setText(v == 0 ? QString() : QString::number(v, 'g', 15));
}

int TqxEdit::AsInteger() const
{
    const QString t = text().trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    // Fails, and so throws, for "12.5" as well as for a number beyond the range of int, such as
    // 3000000000.
    const int v = t.toInt(&ok, 10);
    if (!ok)
        throw InputError(QStringLiteral("\"%1\" 不是有效的整数.").arg(text()));
    return v;
}

void TqxEdit::SetAsInteger(int v)
{
    setText(v == 0 ? QString() : QString::number(v));
}

QDateTime TqxEdit::AsDateTime() const
{
    const QString t = text().trimmed();
    if (t.isEmpty())
        return {};
    bool ok = false;
    const QDateTime dt = ParseDateTimeText(t, &ok);
    if (!ok)
        throw InputError(QStringLiteral("\"%1\" 不是有效的日期.").arg(text()));
    return dt;
}

QDate TqxEdit::AsDate() const
{
    // Empty text gives a null date, and text that is no date throws from AsDateTime.
    return AsDateTime().date();
}

QVariant TqxEdit::AsVariant() const
{
    // An empty numeric box yields 0 and not a null variant; bad numeric text throws as in the
    // readers called here.
    switch (m_editType) {
    case EditType::Integer:
        return AsInteger();
    case EditType::Decimal:
        return AsDouble();
    default:
        return text();
    }
}

TqxComboBox::TqxComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    // Has to come after setEditable, because a completer belongs to the line edit that an editable
    // box creates. Removing it stops Qt from completing typed text to a list item.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
}

void TqxComboBox::SetItemsFromList(const QString& optionText)
{
    // clear() also wipes the edit text, and adding to an empty box selects its first item. The
    // typed text is therefore put back afterwards; a pick-only box ends with no choice.
    const QString current = currentText();
    clear();
    addItems(OptionChoices(optionText));
    if (isEditable())
        setEditText(current);
    else
        setCurrentIndex(-1);
}

void TqxComboBox::focusInEvent(QFocusEvent* e)
{
    PaintFocused(this, QColor(0, 255, 255));
    QComboBox::focusInEvent(e);
}

void TqxComboBox::focusOutEvent(QFocusEvent* e)
{
    PaintNormal(this, Qt::white);
    QComboBox::focusOutEvent(e);
}

void TqxComboBox::keyPressEvent(QKeyEvent* e)
{
    if (moveOnEnter(this, e))
        return;
    if (!isEditable() && e->key() == Qt::Key_Delete) {
        setCurrentIndex(-1);
        // Sent explicitly, so listeners get the empty text even when nothing was chosen before.
        Q_EMIT currentTextChanged(QString());
        e->accept();
        return;
    }
    QComboBox::keyPressEvent(e);
}

TqxDateTimePicker::TqxDateTimePicker(QWidget* parent)
    : QWidget(parent), m_check(new QCheckBox(this)), m_edit(new QDateTimeEdit(QDateTime::currentDateTime(), this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_check);
    layout->addWidget(m_edit, 1);
    m_check->setObjectName(QStringLiteral("check"));
    m_edit->setObjectName(QStringLiteral("edit"));
    m_edit->setCalendarPopup(true);
    m_edit->setDisplayFormat(kDateTimeFormat);
    m_edit->installEventFilter(this);
    // Lets setFocus on the picker reach the inner editor.
    setFocusProxy(m_edit);
    connect(m_check, &QCheckBox::toggled, this, [this](bool on) {
        m_edit->setEnabled(on || !m_showCheck);
        Q_EMIT changed();
    });
    connect(m_edit, &QDateTimeEdit::dateTimeChanged, this, &TqxDateTimePicker::changed);
    SetChecked(false);
}

void TqxDateTimePicker::SetShowCheckbox(bool on)
{
    m_showCheck = on;
    m_check->setVisible(on);
    // Without a visible check box there is nothing to switch the editor on with, so it stays
    // enabled.
    m_edit->setEnabled(on ? m_check->isChecked() : true);
}

bool TqxDateTimePicker::Checked() const
{
    return m_check->isChecked();
}

void TqxDateTimePicker::SetChecked(bool on)
{
    m_check->setChecked(on);
    // Repeated here because toggled is not emitted when the state does not change, as in the
    // constructor's call.
    m_edit->setEnabled(on || !m_showCheck);
}

void TqxDateTimePicker::SetDisplayFormat(const QString& format)
{
    m_edit->setDisplayFormat(format);
}

QDateTime TqxDateTimePicker::AsDateTime() const
{
    if (m_showCheck && !m_check->isChecked())
        return {};
    return m_edit->dateTime();
}

QDate TqxDateTimePicker::AsDate() const
{
    const QDateTime dt = AsDateTime();
    return dt.isValid() ? dt.date() : QDate();
}

QTime TqxDateTimePicker::AsTime() const
{
    const QDateTime dt = AsDateTime();
    return dt.isValid() ? dt.time() : QTime();
}

void TqxDateTimePicker::SetAsDateTime(const QDateTime& v)
{
    if (!v.isValid()) {
        if (m_showCheck)
            SetChecked(false);
        // The editor cannot show an empty date. With the check box hidden, a null value therefore
        // reads back as the current time.
        m_edit->setDateTime(QDateTime::currentDateTime());
        return;
    }
    m_edit->setDateTime(v);
    if (m_showCheck)
        SetChecked(true);
}

// Plain Enter is accepted, so true is returned and the editor does not see it. Ctrl+Enter is
// marked ignored, so false lets the event continue through the editor towards the window.
bool TqxDateTimePicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit) {
        if (event->type() == QEvent::FocusIn)
            PaintFocused(m_edit, QColor(0, 255, 255));
        else if (event->type() == QEvent::FocusOut)
            PaintNormal(m_edit, Qt::white);
        else if (event->type() == QEvent::KeyPress && moveOnEnter(m_edit, static_cast<QKeyEvent*>(event)))
            return event->isAccepted();
    }
    return QWidget::eventFilter(watched, event);
}

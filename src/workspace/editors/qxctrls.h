#pragma once
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>

class QCheckBox;
class QDateTimeEdit;

// The edit controls shared by every editor of the workspace.

// An edit box that colours itself while focused, moves on with Enter
// (Shift+Enter back), can accept only numbers, and reads its text typed.
class TqxEdit : public QLineEdit {
    Q_OBJECT
public:
    enum class EditType { None, Decimal, Integer };
    explicit TqxEdit(QWidget* parent = nullptr);

    QColor ColorOnEnter() const { return m_colorOnEnter; }
    void SetColorOnEnter(const QColor& c) { m_colorOnEnter = c; }
    QColor ColorOnReadOnly() const { return m_colorOnReadOnly; }
    void SetColorOnReadOnly(const QColor& c) { m_colorOnReadOnly = c; }
    bool TabOnEnter() const { return m_tabOnEnter; }
    void SetTabOnEnter(bool on) { m_tabOnEnter = on; }
    EditType editType() const { return m_editType; }
    void SetEditType(EditType t) { m_editType = t; }
    // Follow the parent's colour instead of the focus colours.
    void SetParentColor(bool on) { m_parentColor = on; }

    // Empty reads 0; anything else that is not a number raises AgencyError
    // with "\"%s\" 不是有效的数字." / "\"%s\" 不是有效的整数.".
    double AsDouble() const;
    void SetAsDouble(double v);
    int AsInteger() const;
    void SetAsInteger(int v);
    // "\"%s\" 不是有效的日期." for text that is no date; empty reads null.
    QDate AsDate() const;
    QDateTime AsDateTime() const;
    QVariant AsVariant() const;

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QColor m_colorOnEnter{0, 255, 255};     // aqua
    QColor m_colorOnReadOnly{255, 255, 0};  // yellow
    bool m_tabOnEnter = true;
    bool m_parentColor = false;
    bool m_painted = false;  // in the focus colour, m_saved holds the colour to restore
    EditType m_editType = EditType::None;
    QPalette m_saved;
};

// A combo box that accepts typed text, colours itself while focused and
// moves on with Enter; in a pick-only box Delete clears the choice.
class TqxComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TqxComboBox(QWidget* parent = nullptr);
    // One item per line of an option list (empty lines dropped).
    void SetItemsFromList(const QString& optionText);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

// A date-time picker with an optional check box; unchecked it reads null.
class TqxDateTimePicker : public QWidget {
    Q_OBJECT
public:
    explicit TqxDateTimePicker(QWidget* parent = nullptr);
    void SetShowCheckbox(bool on);
    bool ShowCheckbox() const { return m_showCheck; }
    bool Checked() const;
    void SetChecked(bool on);
    void SetDisplayFormat(const QString& format);

    // Null (invalid) while the check box is shown and unchecked.
    QDateTime AsDateTime() const;
    QDate AsDate() const;
    QTime AsTime() const;
    // A null value unchecks the box and shows the current date and time.
    void SetAsDateTime(const QDateTime& v);
    QDateTimeEdit* editor() const { return m_edit; }
    QCheckBox* checkBox() const { return m_check; }

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCheckBox* m_check;
    QDateTimeEdit* m_edit;
    bool m_showCheck = true;
};

// Moves the focus from a control to the next one of its window that can
// take it (back: the previous one), passing over the control's own parts.
void MoveFocusOn(QWidget* from, bool back = false);

// Focus colours shared by the controls.
void PaintFocused(QWidget* w, const QColor& color);
void PaintNormal(QWidget* w, const QColor& color);

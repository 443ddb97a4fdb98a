#pragma once
#include <QDialog>
#include <QHash>
#include <QString>
#include <functional>

class QPlainTextEdit;

// Enter in a dialog moves from whatever control has the focus to the next
// one (Shift+Enter back) instead of pressing the default button; only the
// OK button itself, or Ctrl+Enter from anywhere, confirms. Controls that
// use Enter themselves (memos, other buttons) keep it. Every editor has it.
void EnterMovesOn(QDialog* dialog);

// Base of the workspace editors: OK / Cancel / Help buttons (OkBtn1,
// CancelBtn1, HelpBtn1 of the derived form), closing checks on OK, first and
// second focus, and the masking of confidential boxes, whose true value
// never shows while the box has no focus.
class TvEditorFrm : public QDialog {
    Q_OBJECT
public:
    explicit TvEditorFrm(QWidget* parent = nullptr);

    static inline const QString kMask = QStringLiteral("*****");

    QString DoorNo() const { return maskedValue(m_doorNoBox, m_doorNo); }
    void SetDoorNo(const QString& v) { setMaskedValue(m_doorNoBox, &m_doorNo, v); }
    QString Linkman() const { return maskedValue(m_linkmanBox, m_linkman); }
    void SetLinkman(const QString& v) { setMaskedValue(m_linkmanBox, &m_linkman, v); }
    QString LinkTel() const { return maskedValue(m_linkTelBox, m_linkTel); }
    void SetLinkTel(const QString& v) { setMaskedValue(m_linkTelBox, &m_linkTel, v); }
    QString LinkNote() const { return maskedValue(m_linkNoteBox, m_linkNote); }
    void SetLinkNote(const QString& v) { setMaskedValue(m_linkNoteBox, &m_linkNote, v); }

    void accept() override;

    // A stored confidential value the dialog is not given: the box shows the
    // mask. reveal, when given, supplies the value the first time the box is
    // entered; without it the box starts empty there, and what is typed
    // replaces the stored value. Raises AgencyError for a property without a
    // confidential box.
    void Withhold(const QString& property, std::function<QString()> reveal);
    // Nothing was revealed or typed: the stored value stands.
    bool IsWithheld(const QString& property) const;

    // A memo's text with CR LF line breaks, the form memos are stored in
    // (the box itself keeps bare LF).
    static QString MemoText(const QPlainTextEdit* memo);

protected:
    // Call after setupUi: connects the three buttons of the derived form;
    // "帮助" opens helpTopic.
    void bindButtons(const QString& helpTopic = {});
    void setFocusControls(QWidget* first, QWidget* second);
    // Masks a confidential box (a QLineEdit or QPlainTextEdit) holding *value.
    void addMask(QWidget* box, QString* value);
    // The true value: the box's own text while it has the focus.
    QString maskedValue(QWidget* box, const QString& value) const;
    void setMaskedValue(QWidget* box, QString* value, const QString& v);
    // The four confidential boxes the base knows by their property.
    void bindConfidential(QWidget* doorNo, QWidget* linkman, QWidget* linkTel, QWidget* linkNote);
    // Checks made when closing with OK; false keeps the dialog open.
    virtual bool canClose() { return true; }
    // The box of a confidential property; nullptr when there is none. The
    // base knows the four boxes of bindConfidential.
    virtual QWidget* confidentialBox(const QString& property) const;
    // The box is withheld: a value is stored behind it, so it counts as filled.
    bool isWithheld(QWidget* box) const { return m_withheld.contains(box); }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Entering a withheld box reveals it or empties it for typing; leaving
    // it keeps what was typed, or withholds it again when nothing was.
    void enterWithheld(QWidget* box);
    void leaveWithheld(QWidget* box, bool showMask);
    static QString boxText(QWidget* box);
    static void setBoxText(QWidget* box, const QString& text);
    QHash<QWidget*, QString*> m_masks;
    QHash<QWidget*, std::function<QString()>> m_withheld;  // box -> its reveal
    QWidget* m_first = nullptr;
    QWidget* m_second = nullptr;
    QWidget* m_doorNoBox = nullptr;
    QWidget* m_linkmanBox = nullptr;
    QWidget* m_linkTelBox = nullptr;
    QWidget* m_linkNoteBox = nullptr;
    QString m_doorNo, m_linkman, m_linkTel, m_linkNote;
};

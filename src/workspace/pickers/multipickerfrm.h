#pragma once
#include <QDialog>
#include <QStringList>
#include <memory>

namespace Ui {
class TMultiPickerFrm;
}
class QListWidgetItem;

// Comma text: items joined by ","; an item holding a comma, a blank (or any
// control character) or a quote is written in double quotes with inner
// quotes doubled. Reading also splits at unquoted blanks, as the convention does.
QString CommaTextJoin(const QStringList& items);
QStringList CommaTextSplit(const QString& text);

// The check-list picker: the lines of an option list in two columns, the
// current comma text pre-ticked; OK hands back the ticked items.
class TMultiPickerFrm : public QDialog {
    Q_OBJECT
public:
    explicit TMultiPickerFrm(QWidget* parent = nullptr);
    ~TMultiPickerFrm() override;

    void SetItems(const QStringList& items);
    // Ticks every item equal to one of the comma-text items.
    void SetCommaText(const QString& commaText);
    // The ticked items in list order.
    QString CommaText() const;
    // The most characters the comma text may hold (the column behind the
    // box); 0: no limit. OK refuses a longer one: nothing is ever cut.
    void SetMaxLength(int chars) { m_maxLength = chars; }
    static inline const QString kTooLong = QStringLiteral("所选内容超过 %1 个字符,请减少选择.");

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutColumns();
    std::unique_ptr<Ui::TMultiPickerFrm> ui;
    int m_maxLength = 0;
};

// Shows the picker on the choices of an option list; true (and *result
// set) on OK. maxLength: see SetMaxLength.
bool PickMulti(const QString& optionText, const QString& currentCommaText, QString* result, QWidget* parent = nullptr,
               int maxLength = 0);

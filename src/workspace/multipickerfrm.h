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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutColumns();
    std::unique_ptr<Ui::TMultiPickerFrm> ui;
};

// Shows the picker on the choices of an option list; true (and *result
// set) on OK.
bool PickMulti(const QString& optionText, const QString& currentCommaText, QString* result, QWidget* parent = nullptr);

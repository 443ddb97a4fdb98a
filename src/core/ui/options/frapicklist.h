#pragma once
#include <QStringList>
#include <QWidget>
#include <memory>

class TOptions;

namespace Ui {
class TfraPickList;
}

// "下拉选项": the 26 option lists behind the editors' drop-down boxes, one
// choice per line, edited on a working copy. Leaving the memo (or choosing
// another list, or OK) stores its text, trimmed of leading and trailing
// blanks and line breaks, into the working copy.
class TfraPickList : public QWidget {
    Q_OBJECT
public:
    struct Item {
        const char* Caption;
        int List;
    };
    static const Item Items[26];

    explicit TfraPickList(TOptions& options, QWidget* parent = nullptr);
    ~TfraPickList() override;

    // The memo's text into the selected list's working copy.
    void StoreMemo();
    // Writes the 26 working texts into their option lists (locally).
    void Apply(TOptions& options);
    QString Working(int item) const { return m_texts.value(item); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showItem(int item);
    std::unique_ptr<Ui::TfraPickList> ui;
    QStringList m_texts;
    int m_shown = -1;
};

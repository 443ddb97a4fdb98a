#pragma once
#include <QStringList>
#include <QWidget>
#include <memory>

class TOptions;

namespace Ui {
class TfraDgColorOptions;
}

// "其它杂项": the four switches of the key-value store (each reads as on
// when it has no row yet) and the input method the editors switch to
// (option list 45). The colour box is shown but nothing reads or stores it.
class TfraDgColorOptions : public QWidget {
    Q_OBJECT
public:
    static constexpr int InputMethodList = 45;

    // inputMethods: what the desktop offers; empty keeps the stored text editable.
    TfraDgColorOptions(TOptions& options, const QStringList& inputMethods, QWidget* parent = nullptr);
    ~TfraDgColorOptions() override;

    // The input method into its option list (locally), then the four
    // switches into keys 3, 5, 8, 9.
    void Apply(TOptions& options) const;

private:
    std::unique_ptr<Ui::TfraDgColorOptions> ui;
};

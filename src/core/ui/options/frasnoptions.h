#pragma once
#include <QString>
#include <QWidget>
#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QSpinBox;
class TOptions;

namespace Ui {
class TfraSNOptions;
}

// "编号规则": the four code numbering rules (prefix, digit count, suffix),
// each with a preview of its first code.
class TfraSNOptions : public QWidget {
    Q_OBJECT
public:
    // The width of the code columns of houses and clients.
    static constexpr int CodeWidth = 20;

    explicit TfraSNOptions(TOptions& options, QWidget* parent = nullptr);
    ~TfraSNOptions() override;

    // Prefix, digit count − 1 zeros, "1", suffix (no zeros for a count of 1 or less).
    static QString Preview(const QString& prefix, int digits, const QString& suffix);
    // Refuses, with a message naming it, a rule whose codes would not fit
    // the code column: every new code would otherwise be cut to the same text.
    void CheckWidths() const;
    // Writes the four rules into their option lists (locally).
    void Apply(TOptions& options) const;

private:
    struct Rule {
        int List;
        QString Caption;
        QLineEdit* Prefix;
        QSpinBox* Digits;
        QLineEdit* Suffix;
        QLabel* PreviewLabel;
    };
    void showPreview(const Rule& rule);
    std::unique_ptr<Ui::TfraSNOptions> ui;
    std::array<Rule, 4> m_rules;
};

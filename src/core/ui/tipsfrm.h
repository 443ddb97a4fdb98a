#pragma once
#include <QDialog>
#include <QStringList>
#include <memory>

namespace Ui {
class TTipsFrm;
}

// The tip of the day. Its check box is the start-up switch of key-value
// key 1: written through the typed style, read at start through the Value
// style; both see the same boolean.
class TTipsFrm : public QDialog {
    Q_OBJECT
public:
    explicit TTipsFrm(QWidget* parent = nullptr);
    ~TTipsFrm() override;

    static const QStringList& Tips();
    // Whether the window should open at start.
    static bool ShowAtStart();
    // Creates the window, shows it modally and releases it.
    static void Execute(QWidget* parent = nullptr);

    int TipIndex() const { return m_index; }
    void SetTipIndex(int index);
    QString TipText() const;

    void done(int result) override;

private Q_SLOTS:
    void NextClick();
    void PriorClick();

private:
    std::unique_ptr<Ui::TTipsFrm> ui;
    int m_index = 0;
    bool m_shownAtStart = true;
};

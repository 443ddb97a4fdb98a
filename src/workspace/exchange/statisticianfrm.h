#pragma once
#include <QDialog>
#include <memory>

class QPieSeries;
class QPrinter;
class TCountSet;
class TCountFooterModel;

namespace Ui {
class TStatisticianFrm;
}

// The statistics window: houses or clients counted by one attribute,
// limited to a shop and an entry-date range when asked, shown as a pie and
// as a list with the total. It stays on top of the main window and is
// freed when closed.
class TStatisticianFrm : public QDialog {
    Q_OBJECT
public:
    explicit TStatisticianFrm(QWidget* mainWindow = nullptr);
    ~TStatisticianFrm() override;

    // Creates and shows the window over the main window.
    static TStatisticianFrm* Open(QWidget* mainWindow);

    TCountSet* Counts() const { return m_counts; }
    QPieSeries* Series() const { return m_series; }
    // The sum of the counts in the list's footer row.
    int FooterSum() const;
    // Draws the chart on a printer (paper or a PDF file), fitted to the page.
    void PrintChart(QPrinter* printer);

private Q_SLOTS:
    // Counts by the chosen item (nothing when none is chosen).
    void ItemClick();
    void TableChange(int index);
    void PrintClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TStatisticianFrm> ui;
    TCountSet* m_counts;
    QPieSeries* m_series;
    TCountFooterModel* m_footer;
    bool m_countedOnChange = false;
};

#pragma once
#include <QDate>
#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class THouseFinderwFrm;
}
class TOptions;
class TqxComboBox;
class TqxDateTimePicker;
class QCheckBox;
class QLineEdit;

// The advanced house search. After OK the caller reads the values below as
// search criteria: a box that is empty or reads "不限" gives no value (empty
// text, -1, or -5 for the lower floor); numeric boxes convert their text to
// an integer and fail with the conversion message; a date range counts only
// while its check box is ticked (else the dates are null).
class THouseFinderwFrm : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int ShopId READ ShopId WRITE SetShopId)
public:
    // Without options the option lists are read here once.
    explicit THouseFinderwFrm(TOptions* options = nullptr, QWidget* parent = nullptr);
    ~THouseFinderwFrm() override;

    static inline const QString kNoLimit = QStringLiteral("不限");
    static constexpr int kNoFloorFrom = -5;  // floors below ground are -1 to -4

    // The Id of the shop at the chosen position of the shop set, or -1.
    int ShopId() const;
    void SetShopId(int id);

    QString City() const;
    QString District() const;
    QString Place() const;
    QString HouseName() const;
    QString Address() const;  // as typed
    int Room() const;
    int Hall() const;
    int Bath() const;
    int Balcony() const;
    int FundFrom() const;
    int FundTo() const;
    int RentFrom() const;
    int RentTo() const;
    int FloorFrom() const;
    int FloorTo() const;
    int AreaFrom() const;
    int AreaTo() const;
    QString HouseType() const;
    QString RightProp() const;
    QString CanSchool() const;
    bool CanSettle() const;
    int BuildYearFrom() const;
    QString Note() const;  // as typed
    QString Linkman() const;
    QString LinkTel() const;
    QString PropNo() const;
    QString Purpose() const;
    QString Keys() const;
    QString ComeFrom() const;
    QString Billman() const;
    QString Broker() const;
    QDate BillFrom() const;
    QDate BillTo() const;
    QString VisitHandman() const;
    QDate VisitFrom() const;
    QDate VisitTo() const;
    QString Code() const;  // as typed
    QString State() const;

    // Ticking a date check box enables its two pickers.
    void CheckBox1Click();
    void CheckBox2Click();

private:
    static QString pick(const QString& text, bool trim = true);
    static int pickInt(const QString& text, int notGiven);
    static void setRangeEnabled(TqxDateTimePicker* picker, bool on);
    std::unique_ptr<Ui::THouseFinderwFrm> ui;
    std::unique_ptr<TOptions> m_ownOptions;
};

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
    Q_PROPERTY(QString City READ City)
    Q_PROPERTY(QString District READ District)
    Q_PROPERTY(QString Place READ Place)
    Q_PROPERTY(QString HouseName READ HouseName)
    Q_PROPERTY(QString Address READ Address)
    Q_PROPERTY(int Room READ Room)
    Q_PROPERTY(int Hall READ Hall)
    Q_PROPERTY(int Bath READ Bath)
    Q_PROPERTY(int Balcony READ Balcony)
    Q_PROPERTY(int FundFrom READ FundFrom)
    Q_PROPERTY(int FundTo READ FundTo)
    Q_PROPERTY(int RentFrom READ RentFrom)
    Q_PROPERTY(int RentTo READ RentTo)
    Q_PROPERTY(int FloorFrom READ FloorFrom)
    Q_PROPERTY(int FloorTo READ FloorTo)
    Q_PROPERTY(int AreaFrom READ AreaFrom)
    Q_PROPERTY(int AreaTo READ AreaTo)
    Q_PROPERTY(QString HouseType READ HouseType)
    Q_PROPERTY(QString RightProp READ RightProp)
    Q_PROPERTY(QString CanSchool READ CanSchool)
    Q_PROPERTY(bool CanSettle READ CanSettle)
    Q_PROPERTY(int BuildYearFrom READ BuildYearFrom)
    Q_PROPERTY(QString Note READ Note)
    Q_PROPERTY(QString Linkman READ Linkman)
    Q_PROPERTY(QString LinkTel READ LinkTel)
    Q_PROPERTY(QString PropNo READ PropNo)
    Q_PROPERTY(QString Purpose READ Purpose)
    Q_PROPERTY(QString Keys READ Keys)
    Q_PROPERTY(QString ComeFrom READ ComeFrom)
    Q_PROPERTY(QString Billman READ Billman)
    Q_PROPERTY(QString Broker READ Broker)
    Q_PROPERTY(QDate BillFrom READ BillFrom)
    Q_PROPERTY(QDate BillTo READ BillTo)
    Q_PROPERTY(QString VisitHandman READ VisitHandman)
    Q_PROPERTY(QDate VisitFrom READ VisitFrom)
    Q_PROPERTY(QDate VisitTo READ VisitTo)
    Q_PROPERTY(QString Code READ Code)
    Q_PROPERTY(QString State READ State)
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

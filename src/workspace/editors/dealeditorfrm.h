/*
 * Declares the deal dialog, whose values can be reached in two ways: through typed getters and
 * setters, or by name through the Qt properties built on them. The values live in the widgets,
 * while the hint date and days pass through one reminder object that the tick box drives too.
 */
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <memory>

#include "workspace/editors/visiteditorfrm.h"

namespace Ui {
class TDealEditorFrm;
}

// The modal editor of one deal of a house. No checks on closing.
class TDealEditorFrm : public TvEditorFrm {
    Q_OBJECT
    Q_PROPERTY(QString HouseCode READ HouseCode WRITE SetHouseCode)
    Q_PROPERTY(QString DealType READ DealType WRITE SetDealType)
    Q_PROPERTY(QString ClientName READ ClientName WRITE SetClientName)
    Q_PROPERTY(QString ClientTel READ ClientTel WRITE SetClientTel)
    Q_PROPERTY(QString ClientNote READ ClientNote WRITE SetClientNote)
    Q_PROPERTY(QDateTime SignDate READ SignDateTime WRITE SetSignDate)
    Q_PROPERTY(QString Content READ Content WRITE SetContent)
    Q_PROPERTY(QVariant HintDate READ HintDate WRITE SetHintDate)
    Q_PROPERTY(int HintDays READ HintDays WRITE SetHintDays)
    Q_PROPERTY(QString Handman READ Handman WRITE SetHandman)
public:
    explicit TDealEditorFrm(QWidget* parent = nullptr);
    // Defined in the source file, because the unique_ptr needs the complete Ui type to delete it
    // and only the forward declaration is known here.
    ~TDealEditorFrm() override;

    QString HouseCode() const;
    void SetHouseCode(const QString& v);
    // "置换", else "租赁"; any value other than "置换" written selects "租赁 ".
    QString DealType() const;
    void SetDealType(const QString& v);
    QString ClientName() const;
    void SetClientName(const QString& v);
    QString ClientTel() const;
    void SetClientTel(const QString& v);
    QString ClientNote() const;
    void SetClientNote(const QString& v);
    // Returns a QDate, while the property of the same name reads SignDateTime.
    QDate SignDate() const;
    QDateTime SignDateTime() const;  // midnight of the date; invalid: none
    void SetSignDate(const QDateTime& v);
    QString Content() const;
    void SetContent(const QString& v);
    QString Handman() const;
    void SetHandman(const QString& v);
    QVariant HintDate() const { return m_reminder.HintDate(); }
    void SetHintDate(const QVariant& v) { m_reminder.SetHintDate(v); }
    int HintDays() const { return m_reminder.HintDays(); }
    void SetHintDays(int v) { m_reminder.SetHintDays(v); }

public Q_SLOTS:
    // Connected to toggled, so it runs when code changes the tick as well as when the user does.
    void CheckBox1Click() { m_reminder.Apply(); }

private:
    std::unique_ptr<Ui::TDealEditorFrm> ui;
    // Bound to the widgets in the constructor.
    TReminderSwitch m_reminder;
};

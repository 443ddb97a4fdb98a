#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <memory>

#include "workspace/editors/veditor.h"

class QCheckBox;
class TqxComboBox;
class TqxDateTimePicker;
class TqxEdit;

namespace Ui {
class TVisitEditorFrm;
}

// The optional reminder shared by the visit and deal editors: the switch
// CheckBox1 enables the date and the days ahead, whose values it keeps
// either way.
class TReminderSwitch {
public:
    void Bind(QCheckBox* check, TqxDateTimePicker* date, TqxEdit* days);
    // Null while the switch is off, else the chosen day.
    QVariant HintDate() const;
    // Null switches off; a date switches on and is shown.
    void SetHintDate(const QVariant& v);
    int HintDays() const;
    void SetHintDays(int v);
    void Apply();

private:
    QCheckBox* m_check = nullptr;
    TqxDateTimePicker* m_date = nullptr;
    TqxEdit* m_days = nullptr;
};

// Enables or disables a box with the matching background: the window colour
// when enabled, the form's colour when not.
void SetBoxEnabled(QWidget* box, bool on);

// The combo boxes of a form take at most the width their "maxLength"
// property names (the column they are stored in).
void LimitComboTexts(QWidget* form);

// Fills a combo box with the login ids of all operators.
void FillWithOperators(TqxComboBox* box);

// The modal editor of one follow-up of a house or a client. No checks on
// closing: empty values are stored as empty.
class TVisitEditorFrm : public TvEditorFrm {
    Q_OBJECT
    Q_PROPERTY(QDateTime VisDate READ VisDate WRITE SetVisDate)
    Q_PROPERTY(QString VizType READ VizType WRITE SetVizType)
    Q_PROPERTY(QString Handman READ Handman WRITE SetHandman)
    Q_PROPERTY(QString Details READ Details WRITE SetDetails)
    Q_PROPERTY(QVariant HintDate READ HintDate WRITE SetHintDate)
    Q_PROPERTY(int HintDays READ HintDays WRITE SetHintDays)
public:
    explicit TVisitEditorFrm(QWidget* parent = nullptr);
    ~TVisitEditorFrm() override;

    QDateTime VisDate() const;
    void SetVisDate(const QDateTime& v);
    QString VizType() const;
    void SetVizType(const QString& v);
    QString Handman() const;
    void SetHandman(const QString& v);
    QString Details() const;
    void SetDetails(const QString& v);
    QVariant HintDate() const { return m_reminder.HintDate(); }
    void SetHintDate(const QVariant& v) { m_reminder.SetHintDate(v); }
    int HintDays() const { return m_reminder.HintDays(); }
    void SetHintDays(int v) { m_reminder.SetHintDays(v); }

public Q_SLOTS:
    void CheckBox1Click() { m_reminder.Apply(); }

private:
    std::unique_ptr<Ui::TVisitEditorFrm> ui;
    TReminderSwitch m_reminder;
};

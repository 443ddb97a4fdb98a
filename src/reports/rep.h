#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "core/reportsource.h"
#include "reports/datasetreportdata.h"
#include "reports/engine/reportlayout.h"
#include "reports/engine/reporttemplate.h"

class QWidget;
class TDataSet;

// One report job: its variables and data sets, the template loaded from the
// report table (its tag is the template's Id), the preview and the designer
// with their file and database hooks. Lives for one print action.
class TRep {
public:
    TRep();
    virtual ~TRep();
    TRep(const TRep&) = delete;
    TRep& operator=(const TRep&) = delete;

    // An empty name is ignored; an empty value is kept as one space. Every
    // name becomes a field of the user data set "u".
    void AddVariable(const QString& name, const QString& value);
    void AddDataSet(const QString& name, const TReportSource& source);
    // "d0", "d1", ... in the order given.
    void AddDataSets(const TReportSources& sources);

    // The template of the row (an empty report when its blob is empty or
    // damaged; the damage is told). The tag is the Id even when no row was
    // found, so that a later save creates it.
    void LoadById(int id);
    virtual void Preview(int id);
    virtual void Design(int id);

    // The next Id (1 in an empty table) and its row; returns the Id.
    static int NewReport(const QString& title, int groupId);
    static void DeleteReport(int id);
    static void RenameReport(int id, const QString& title);

    TReportTemplate& Report() { return m_report; }
    const TReportTemplate& Report() const { return m_report; }
    int Tag() const { return m_tag; }
    QString Title() const { return m_title; }
    const QStringList& VariableNames() const { return m_names; }
    const QStringList& VariableValues() const { return m_values; }
    // A registered variable's value (the first of its name).
    bool Lookup(const QString& name, QVariant* value) const;
    // The data sets in their order, then the user data set "u".
    std::vector<TReportLayout::Source> Sources() const;
    // What the designer offers to insert: each data set with its fields.
    QList<QPair<QString, QStringList>> FieldChoices() const;

    // The designer's hooks. Opening a file keeps the tag; "save as" writes a
    // file; a plain save stores the template under the tag, in one
    // statement, and tells the reason when it fails. Each returns whether it
    // was done.
    bool OpenFile(QWidget* parent);
    bool SaveAs(QWidget* parent);
    bool Save();

    static inline const QString FileFilter = QStringLiteral("报表模板文件 (*.arpt);;所有文件 (*.*)");
    static inline const QString FileSuffix = QStringLiteral("arpt");

private:
    class UserData;
    struct Link {
        QString name;
        std::unique_ptr<IReportData> data;
    };
    QStringList m_names;
    QStringList m_values;
    std::vector<Link> m_links;
    std::unique_ptr<UserData> m_user;
    TReportTemplate m_report;
    int m_tag = 0;
    QString m_title;
};

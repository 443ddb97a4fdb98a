#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// A named table that a report reads: fields by position, rows by position,
// and the row the user has selected. Values are what the report may print:
// a source holding confidential columns returns them already masked.
class IReportData {
public:
    virtual ~IReportData() = default;
    virtual int FieldCount() const = 0;
    virtual QString FieldName(int field) const = 0;
    // The caption a person reads (column titles of exported tables).
    virtual QString FieldLabel(int field) const { return FieldName(field); }
    // Compared without case; -1 when there is none.
    virtual int FindField(const QString& name) const;
    virtual int RowCount() const = 0;
    // -1 when the table is empty.
    virtual int CurrentRow() const { return RowCount() > 0 ? 0 : -1; }
    // Strings, numbers, QDateTime, bool, QByteArray (pictures); Null as an
    // invalid QVariant.
    virtual QVariant Value(int row, int field) const = 0;
    // A field the table does not have: true when the table still answers it
    // (the user data set answers with the name itself).
    virtual bool AnswersUnknownField(const QString& name, QVariant* value) const
    {
        Q_UNUSED(name);
        Q_UNUSED(value);
        return false;
    }
};

// A plain in-memory table: the user data set, tests and benchmarks.
class TReportTable : public IReportData {
public:
    TReportTable() = default;
    explicit TReportTable(const QStringList& fields) : m_fields(fields) {}

    void SetFields(const QStringList& fields) { m_fields = fields; }
    void SetLabels(const QStringList& labels) { m_labels = labels; }
    void AddField(const QString& name) { m_fields << name; }
    void AddRow(std::vector<QVariant> values) { m_rows.push_back(std::move(values)); }
    void SetCurrentRow(int row) { m_current = row; }
    void Reserve(int rows) { m_rows.reserve(size_t(rows)); }

    int FieldCount() const override { return int(m_fields.size()); }
    QString FieldName(int field) const override { return m_fields.value(field); }
    QString FieldLabel(int field) const override;
    int RowCount() const override { return int(m_rows.size()); }
    int CurrentRow() const override;
    QVariant Value(int row, int field) const override;

private:
    QStringList m_fields;
    QStringList m_labels;
    std::vector<std::vector<QVariant>> m_rows;
    int m_current = 0;
};

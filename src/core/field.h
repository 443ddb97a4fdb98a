#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <string>

class TDataSet;

enum class TFieldKind { Integer, String, WideString, Memo, Float, Boolean, DateTime, Blob };

// A field of a data set: name, class, size, label, visibility. Stored fields
// keep their values in the data set's column storage; calculated and lookup
// fields compute theirs from the row when read.
//
// Rows are addressed either by their logical position (as the grid shows
// them) or by their physical slot ("phys"), which never moves while the data
// set is open. Phys -1 is the pending row of an insert.
class TField {
public:
    TField(TFieldKind kind, const QString& name, int size, bool visible, const QString& label);
    virtual ~TField();
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    TFieldKind Kind() const { return m_kind; }
    const QString& FieldName() const { return m_name; }
    int Size() const { return m_size; }
    void SetSize(int size) { m_size = size; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool v) { m_visible = v; }
    const QString& DisplayLabel() const { return m_label; }
    void SetDisplayLabel(const QString& l) { m_label = l; }
    int DisplayWidth() const;  // characters
    void SetDisplayWidth(int w) { m_displayWidth = w; }
    Qt::Alignment Alignment() const { return m_alignment; }
    void SetAlignment(Qt::Alignment a) { m_alignment = a; }
    int Index() const { return m_index; }
    TDataSet* DataSet() const { return m_dataSet; }
    bool IsCalculated() const { return m_store < 0; }

    // The current record.
    QVariant Value() const;
    void SetValue(const QVariant& v);
    bool IsNull() const;
    void Clear() { SetValue(QVariant()); }
    QString AsString() const;
    void SetAsString(const QString& s) { SetValue(s); }
    int AsInteger() const;
    void SetAsInteger(int n) { SetValue(n); }
    double AsFloat() const;
    void SetAsFloat(double d) { SetValue(d); }
    bool AsBoolean() const;
    void SetAsBoolean(bool b) { SetValue(b); }
    QDateTime AsDateTime() const;
    void SetAsDateTime(const QDateTime& dt) { SetValue(dt); }
    QByteArray AsBytes() const;
    void SetAsBytes(const QByteArray& b) { SetValue(b); }
    // The text views, exports and reports show: the formatted value, passed
    // through the show filter when one is set.
    QString DisplayText() const;

    // Any row.
    QVariant ValueAt(int row) const;
    QString DisplayTextAt(int row) const;
    virtual QVariant ValueAtPhys(int phys) const;
    QString DisplayTextAtPhys(int phys) const;
    // How a value is shown (dates as yyyy-MM-dd hh:mm:ss, Null as empty).
    virtual QString FormatValue(const QVariant& v) const;

    // A calculated field's value as a function of the physical row
    // (declared through TDataSet::AddCalcField).
    using CalcFn = std::function<QVariant(int phys)>;

    // The value converted to this field's class (Null stays Null).
    QVariant Normalize(const QVariant& v) const;

    // What a row's text becomes wherever it is shown (a confidential value
    // reads masked for an operator without the right). Value, AsString and
    // the stored data stay as they are.
    using ShowFilter = std::function<QString(int phys, const QString& text)>;
    void SetShowFilter(ShowFilter filter)
    {
        m_show = std::move(filter);
        m_hidden = nullptr;
    }
    bool HasShowFilter() const { return static_cast<bool>(m_show); }
    // A show filter of one shape: a row's text reads mask where hidden(phys)
    // holds and the text is not empty. Exports ask hidden alone and write
    // the stored value as it is everywhere else.
    using HiddenFn = std::function<bool(int phys)>;
    void SetMask(HiddenFn hidden, const QString& mask);
    const HiddenFn& Hidden() const { return m_hidden; }
    const QString& MaskText() const { return m_mask; }

    // True when a row's text is its stored value as TField formats it, or
    // that value through a mask: no subclass makes or formats it otherwise.
    bool ShowsStoredValue() const;

    // A row's text made straight as UTF-8 and appended to out: the bytes of
    // DisplayTextAtPhys(phys).toUtf8(). False, with out as it was, leaves the
    // row to DisplayTextAtPhys. Exports call it where the text is thread-safe.
    using Utf8Fn = std::function<bool(int phys, std::string& out)>;
    void SetUtf8Text(Utf8Fn fn) { m_utf8 = std::move(fn); }
    const Utf8Fn& Utf8Text() const { return m_utf8; }

    // Declares that the text of a row (its calculation, show filter and
    // formatting) only reads data sets and settled state: no cache filled on
    // reading, no connection. Exports then make it on worker threads while
    // the interface thread waits; other fields are made on the interface thread.
    void SetThreadSafeText(bool on) { m_threadSafeText = on; }
    bool ThreadSafeText() const { return m_threadSafeText; }

protected:
    TFieldKind m_kind;
    QString m_name;
    int m_size;
    bool m_visible;
    QString m_label;
    int m_displayWidth = 0;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    CalcFn m_calc;
    ShowFilter m_show;
    HiddenFn m_hidden;
    QString m_mask;
    Utf8Fn m_utf8;
    bool m_threadSafeText = false;
    bool m_storedText = false;

private:
    friend class TDataSet;
    friend class TDataSetFill;
    friend class TStoredCells;
    TDataSet* m_dataSet = nullptr;
    int m_index = -1;
    int m_store = -1;
    bool m_wantsStore = true;

protected:
    // Derived classes that compute their value call this in their constructor.
    void markCalculated() { m_wantsStore = false; }
    // Derived classes that neither compute nor format their value otherwise
    // call this, so that exports read their cells straight from the store.
    void keepStoredText() { m_storedText = true; }
};

// A field that shows the result field of the lookup row whose key equals
// this row's key field.
class TLookupField : public TField {
public:
    TLookupField(const QString& name, int size, bool visible, const QString& label, TField* keyField,
                 TDataSet* lookupSet, const QString& lookupKey, const QString& resultField);
    ~TLookupField() override;
    QVariant ValueAtPhys(int phys) const override;
    // The field of this data set that holds the key.
    TField* KeyField() const { return m_keyField; }
    // The lookup row of a key, or -1.
    int FindPhys(const QVariant& key) const;
    // The lookup rows by the text of their key, as FindPhys reads them, and
    // a count that moves on whenever the lookup set may have changed.
    const QHash<QString, int>& KeyIndex() const;
    quint64 Generation() const { return m_generation; }
    // The value this field shows for a lookup row.
    QVariant ResultAt(int lookupPhys) const;

private:
    void invalidate()
    {
        m_indexValid = false;
        ++m_generation;
    }
    TField* m_keyField;
    TDataSet* m_lookupSet;
    QString m_lookupKey;
    QString m_resultField;
    mutable QHash<QString, int> m_index;
    mutable bool m_indexValid = false;
    quint64 m_generation = 0;
    QList<QMetaObject::Connection> m_conns;
};

/*
 * Reads, converts and formats the values of data set fields. Unless a guard returns Null first,
 * reads go through the virtual ValueAtPhys, which picks the calculation, the edit buffer or the
 * column store; the typed readers and display texts convert its result. Writes go through
 * SetValue, which normalizes the value to the field's kind before it enters the edit buffer.
 * TLookupField overrides ValueAtPhys: it takes the row's key, finds it in a cached index and
 * returns the result field of the matching lookup row.
 */
#include "core/field.h"

#include <typeinfo>

#include "core/dataset.h"
#include "core/errors.h"
#include "core/utils.h"

TField::TField(TFieldKind kind, const QString& name, int size, bool visible, const QString& label)
    : m_kind(kind), m_name(name), m_size(size), m_visible(visible), m_label(label.isEmpty() ? name : label)
{
    if (kind == TFieldKind::Integer || kind == TFieldKind::Float)
        m_alignment = Qt::AlignRight | Qt::AlignVCenter;
}

TField::~TField() = default;

int TField::DisplayWidth() const
{
    // A width set by hand wins; zero or less means it is derived from the kind. A String field of
    // size 50 gives 50, one of size 0 gives 20.
    if (m_displayWidth > 0)
        return m_displayWidth;
    switch (m_kind) {
    case TFieldKind::String:
    case TFieldKind::WideString:
        return m_size > 0 ? m_size : 20;
    case TFieldKind::Memo:
    case TFieldKind::Blob:
        return 10;
    case TFieldKind::DateTime:
        return 18;
    case TFieldKind::Boolean:
        return 5;
    default:
        return 10;
    }
}

QVariant TField::Normalize(const QVariant& v) const
{
    // Null leaves before the switch, so that an empty Integer or Boolean stays Null instead of
    // becoming a number or a truth value.
    if (VarIsNull(v))
        return {};
    switch (m_kind) {
    case TFieldKind::Integer:
        return QVariant(static_cast<qlonglong>(VarToInt(v)));
    case TFieldKind::Float:
        return QVariant(VarToFloat(v));
    case TFieldKind::Boolean:
        return QVariant(VarToBool(v));
    case TFieldKind::DateTime: {
        const QDateTime dt = VarToDateTime(v);
        // Input that yields no valid date is stored as Null, not as an invalid QDateTime.
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case TFieldKind::Blob:
        return QVariant(v.toByteArray());
    default:
        return QVariant(VarToStr(v));
    }
}

QVariant TField::ValueAtPhys(int phys) const
{
    // A negative store index means the field has no column, so neither the buffer nor the store
    // can be asked for it.
    if (m_store < 0)
        return m_calc ? m_calc(phys) : QVariant();
    // This must come before the sign check: the pending insert row has phys -1, and its entered
    // values would otherwise read as Null.
    if (m_dataSet->readsBuffer(phys))
        return m_dataSet->bufferValue(m_store);
    if (phys < 0)
        return {};
    return m_dataSet->StoredValue(m_store, phys);
}

QVariant TField::Value() const
{
    if (!m_dataSet || !m_dataSet->Active())
        return {};
    if (m_dataSet->state() == TDataSet::dsInsert)
        return ValueAtPhys(-1);
    const int phys = m_dataSet->CurrentPhys();
    return phys < 0 ? QVariant() : ValueAtPhys(phys);
}

void TField::SetValue(const QVariant& v)
{
    const auto st = m_dataSet ? m_dataSet->state() : TDataSet::dsInactive;
    // A field without a column is refused even while the set is being edited, as there is no
    // buffer cell to write.
    if (m_store < 0 || (st != TDataSet::dsEdit && st != TDataSet::dsInsert))
        throw AgencyError(QStringLiteral("数据集不在编辑状态: %1").arg(m_name));
    m_dataSet->setBuffer(m_store, Normalize(v));
}

bool TField::IsNull() const
{
    return VarIsNull(Value());
}

QString TField::AsString() const
{
    return FormatValue(Value());
}

int TField::AsInteger() const
{
    return VarToInt(Value());
}

double TField::AsFloat() const
{
    return VarToFloat(Value());
}

bool TField::AsBoolean() const
{
    return VarToBool(Value());
}

QDateTime TField::AsDateTime() const
{
    return VarToDateTime(Value());
}

QByteArray TField::AsBytes() const
{
    return Value().toByteArray();
}

QString TField::DisplayText() const
{
    const QString text = FormatValue(Value());
    if (!m_show || !m_dataSet || !m_dataSet->Active())
        return text;
    return m_show(m_dataSet->CurrentPhys(), text);  // -1: the pending row of an insert
}

QString TField::DisplayTextAtPhys(int phys) const
{
    const QString text = FormatValue(ValueAtPhys(phys));
    return m_show ? m_show(phys, text) : text;
}

void TField::SetMask(HiddenFn hidden, const QString& mask)
{
    // The lambda takes its own copy of hidden, so it must be built before the move below empties
    // the parameter.
    m_show = [hidden, mask](int phys, const QString& text) { return text.isEmpty() || !hidden(phys) ? text : mask; };
    m_hidden = std::move(hidden);
    m_mask = mask;
}

bool TField::ShowsStoredValue() const
{
    // A show filter without a hidden test may produce any text, so only a filter made by SetMask
    // still counts as showing the stored value.
    if (m_store < 0 || m_kind == TFieldKind::Blob || (m_show && !m_hidden))
        return false;
    // typeid gives the dynamic type, so a subclass is taken to alter its text until it calls
    // keepStoredText.
    return m_storedText || typeid(*this) == typeid(TField);
}

QVariant TField::ValueAt(int row) const
{
    if (!m_dataSet || row < 0 || row >= m_dataSet->RecordCount())
        return {};
    return ValueAtPhys(m_dataSet->PhysOf(row));
}

QString TField::DisplayTextAt(int row) const
{
    if (!m_dataSet || row < 0 || row >= m_dataSet->RecordCount())
        return {};
    return DisplayTextAtPhys(m_dataSet->PhysOf(row));
}

QString TField::FormatValue(const QVariant& v) const
{
    if (VarIsNull(v))
        return {};
    if (m_kind == TFieldKind::DateTime || v.typeId() == QMetaType::QDateTime)
        return FormatDateTime(VarToDateTime(v));
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3.
    if (m_kind == TFieldKind::Float || v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return VarToStr(v);
}

TLookupField::TLookupField(const QString& name, int size, bool visible, const QString& label, TField* keyField,
                           TDataSet* lookupSet, const QString& lookupKey, const QString& resultField)
    : TField(TFieldKind::String, name, size, visible, label),
      m_keyField(keyField),
      m_lookupSet(lookupSet),
      m_lookupKey(lookupKey),
      m_resultField(resultField)
{
    markCalculated();
    if (m_lookupSet) {
        auto inv = [this] { invalidate(); };
        // These connections have no receiver object that would end them, and the lambdas capture
        // this, so the handles are kept for the destructor to disconnect.
        m_conns << QObject::connect(m_lookupSet, &TDataSet::resetDone, inv)
                << QObject::connect(m_lookupSet, &TDataSet::inserted, inv)
                << QObject::connect(m_lookupSet, &TDataSet::appended, inv)
                << QObject::connect(m_lookupSet, &TDataSet::removed, inv)
                << QObject::connect(m_lookupSet, &TDataSet::rowChanged, inv)
                << QObject::connect(m_lookupSet, &QObject::destroyed, [this] { m_lookupSet = nullptr; });
    }
}

TLookupField::~TLookupField()
{
    for (const auto& c : m_conns)
        QObject::disconnect(c);
}

const QHash<QString, int>& TLookupField::KeyIndex() const
{
    TField* k = m_lookupSet ? m_lookupSet->FindField(m_lookupKey) : nullptr;
    if (!k) {
        m_index.clear();
        m_indexValid = false;
        return m_index;
    }
    // The index is built on the first lookup after a change and reused until invalidate clears the
    // flag. With duplicate keys the last row in logical order wins, because insert replaces the
    // earlier entry.
    if (!m_indexValid) {
        m_index.clear();
        for (int r = 0; r < m_lookupSet->RecordCount(); ++r) {
            const int phys = m_lookupSet->PhysOf(r);
            m_index.insert(VarToStr(k->ValueAtPhys(phys)), phys);
        }
        m_indexValid = true;
    }
    return m_index;
}

int TLookupField::FindPhys(const QVariant& key) const
{
    // A Null key matches nothing, not even a lookup row whose own key is Null.
    if (VarIsNull(key))
        return -1;
    return KeyIndex().value(VarToStr(key), -1);
}

QVariant TLookupField::ResultAt(int lookupPhys) const
{
    TField* r = m_lookupSet ? m_lookupSet->FindField(m_resultField) : nullptr;
    return r ? r->ValueAtPhys(lookupPhys) : QVariant();
}

QVariant TLookupField::ValueAtPhys(int phys) const
{
    if (!m_keyField || !m_lookupSet)
        return {};
    // The key is read for the same phys, so a lookup on the pending row (-1) follows the key being
    // entered.
    const int found = FindPhys(m_keyField->ValueAtPhys(phys));
    return found < 0 ? QVariant() : ResultAt(found);
}

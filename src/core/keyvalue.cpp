/*
 * Reads and writes the settings rows of table keyvalue in two ways: TKeyValue runs single
 * statements on column [Value], while TKeyValue2 keeps a record set over the whole table and works
 * on the typed columns. Booleans written by SetValue or SetBool go to both [Value] and Vbool, so
 * either side can read them. In TKeyValue2, Ensure puts the set on the wanted row and writeTyped
 * changes the database first, then the open set.
 */
#include "core/keyvalue.h"

#include "core/errors.h"
#include "core/utils.h"

namespace {
// Converts like a variant cast to boolean: "True"/"False" in any case, or a
// number (non-zero is true). Anything else cannot be converted.
bool toBool(const QVariant& v, bool* ok)
{
    *ok = true;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return v.toLongLong() != 0;
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble() != 0.0;
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        const double d = s.toDouble(ok);
        return *ok && d != 0.0;
    }
    default:
        *ok = false;
        return false;
    }
}
}  // namespace

QString KeyValueBoolText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QVariant TKeyValue::GetValue(int key)
{
    // A kept statement: one round trip, where a list read costs three on the
    // server engine (prepare, run, free), and a registration reads two keys.
    const QVariant v = Database().SelectValue(QStringLiteral("select [Value] from [keyvalue] where [KeyId]=:KeyId1"),
                                              {{QStringLiteral("KeyId1"), key}});
    // A missing row and a null column both leave here as an invalid variant, so callers need not
    // tell them apart.
    return VarIsNull(v) ? QVariant() : v;
}

QString TKeyValue::GetText(int key, const QString& defaultText)
{
    const QVariant v = GetValue(key);
    return VarIsNull(v) ? defaultText : v.toString();
}

bool TKeyValue::GetBool(int key, bool defaultValue)
{
    const QVariant v = GetValue(key);
    if (VarIsNull(v))
        return defaultValue;
    bool ok = false;
    // A stored value that cannot be read as a boolean counts like a missing one, so a damaged
    // setting falls back on the default instead of raising an error.
    const bool b = toBool(v, &ok);
    return ok ? b : defaultValue;
}

void TKeyValue::SetValue(int key, const QVariant& value)
{
    // Only a variant whose type is really Bool takes the two-column path. An integer 1 or the text
    // "True" is written to [Value] alone and leaves Vbool as it was.
    const bool isBool = value.typeId() == QMetaType::Bool;
    TDBParameters params{{QStringLiteral("KeyId"), key}};
    if (isBool) {
        params.append({QStringLiteral("Value"), KeyValueBoolText(value.toBool())});
        params.append({QStringLiteral("Vbool"), value.toBool()});
    } else {
        params.append({QStringLiteral("Value"), value});
    }
    // The lookup decides between insert and update. Together with isBool it picks one of four
    // statements, and params carries Vbool only for the two that name it.
    TRecordSet& s = ScratchSet();
    s.Open(QStringLiteral("select KeyId from keyvalue where KeyId=:KeyId"), {{QStringLiteral("KeyId"), key}});
    const bool exists = !s.DataSet()->IsEmpty();
    QString sql;
    if (!exists)
        sql = isBool ? QStringLiteral("insert into keyvalue(KeyId, [Value], Vbool) values (:KeyId, :Value, :Vbool)")
                     : QStringLiteral("insert into keyvalue(KeyId, [Value]) values (:KeyId, :Value)");
    else
        sql = isBool ? QStringLiteral("update keyvalue set [Value]=:Value, Vbool=:Vbool where KeyId=:KeyId")
                     : QStringLiteral("update keyvalue set [Value]=:Value where KeyId=:KeyId");
    Database().Execute(sql, params);
}

TKeyValue2::TKeyValue2(QObject* owner) : TRecordSet(owner)
{
    // Column [Value] gets no field here, so writeTyped can set it only through its SQL and not in
    // the open set.
    KeyIdFld = AddField(TFieldKind::Integer, QStringLiteral("KeyId"), -1, false, QStringLiteral("KeyId"));
    VintFld = AddField(TFieldKind::Integer, QStringLiteral("Vint"), -1, true, QStringLiteral("Vint"));
    VstrFld = AddField(TFieldKind::Memo, QStringLiteral("Vstr"), -1, true, QStringLiteral("Vstr"));
    VfloatFld = AddField(TFieldKind::Float, QStringLiteral("Vfloat"), -1, true, QStringLiteral("Vfloat"));
    VboolFld = AddField(TFieldKind::Boolean, QStringLiteral("Vbool"), -1, true, QStringLiteral("Vbool"));
}

void TKeyValue2::open()
{
    Open(QStringLiteral("select * from keyvalue"));
}

void TKeyValue2::Ensure(int key)
{
    // The search starts in the rows already loaded, so asking again for a known key costs no
    // query.
    if (!m_ds->Active())
        open();
    if (m_ds->Locate(QStringLiteral("KeyId"), key))
        return;
    // The row may have been written since the set was opened (by the Value
    // style or another workstation): look again before inserting it.
    open();
    if (m_ds->Locate(QStringLiteral("KeyId"), key))
        return;
    // The new row is not among the rows loaded before, so the set is closed for the insert and
    // read again afterwards to find it.
    m_ds->Close();
    Database().Execute(QStringLiteral("insert into keyvalue(KeyId) values (:KeyId)"), {{QStringLiteral("KeyId"), key}});
    open();
    // Callers use the current row right after Ensure, so a row that still cannot be found has to
    // end in an error, not in a return on some other row.
    if (!m_ds->Locate(QStringLiteral("KeyId"), key))
        throw AgencyError(QStringLiteral("设置项%1无法写入数据库.").arg(key));
}

void TKeyValue2::SetAll(int key, const QString& text, bool flag, double number, int integer)
{
    // The invalid variant tells writeTyped to leave [Value] out. As Ensure is not called, a set
    // that is closed stays closed and only the database is written.
    writeTyped(key, text, flag, number, integer, QVariant());
}

void TKeyValue2::SetBool(int key, bool value)
{
    // Ensure opens the set and makes sure the row exists, so the write below is an update that is
    // also mirrored in the set. Text, number and integer of the row are reset to an empty text and
    // zeros.
    Ensure(key);
    writeTyped(key, QString(), value, 0.0, 0, KeyValueBoolText(value));
}

bool TKeyValue2::GetBool(int key, bool defaultValue)
{
    // Reading can write: a missing row is inserted here with only its key. Its Vbool is then null
    // unless the table fills it in, and null gives the default.
    Ensure(key);
    return VboolFld->IsNull() ? defaultValue : VboolFld->AsBoolean();
}

void TKeyValue2::writeTyped(int key, const QString& text, bool flag, double number, int integer, const QVariant& value)
{
    // An invalid variant means that [Value] is not part of the write; both the update and the
    // insert below follow this flag.
    const bool withValue = value.isValid();
    TDBParameters params{{QStringLiteral("Vstr"), text},
                         {QStringLiteral("Vint"), integer},
                         {QStringLiteral("Vfloat"), number},
                         {QStringLiteral("Vbool"), flag},
                         {QStringLiteral("KeyId"), key}};
    if (withValue)
        params.append({QStringLiteral("Value"), value});
    int affected = Database().ExecSQL(
        withValue ? QStringLiteral("update keyvalue set Vstr=:Vstr, Vint=:Vint, Vfloat=:Vfloat, Vbool=:Vbool, "
                                   "[Value]=:Value where KeyId=:KeyId")
                  : QStringLiteral(
                        "update keyvalue set Vstr=:Vstr, Vint=:Vint, Vfloat=:Vfloat, Vbool=:Vbool where KeyId=:KeyId"),
        params);
    // The update is tried first and its row count shows whether the key exists, which saves a
    // separate lookup. The insert uses the same parameters, so both statements must name the same
    // set.
    if (affected != 1)
        affected = Database().ExecSQL(
            withValue ? QStringLiteral("insert into keyvalue(Vstr, Vint, Vfloat, Vbool, [Value], KeyId)values(:Vstr, "
                                       ":Vint, :Vfloat, :Vbool, :Value, :KeyId)")
                      : QStringLiteral("insert into keyvalue(Vstr, Vint, Vfloat, Vbool, KeyId)values(:Vstr, :Vint, "
                                       ":Vfloat, :Vbool, :KeyId)"),
            params);
    // By now the database holds the values. A closed set needs no mirroring, since it reads them
    // when it is next opened.
    if (affected != 1 || !m_ds->Active())
        return;
    // Mirror the write in the row of that key (not whichever row is current).
    if (m_ds->Locate(QStringLiteral("KeyId"), key)) {
        m_ds->EditRecord();
    } else {
        // The set can lack the row when the insert above has just made it, so the row is added
        // here with its key.
        m_ds->Append();
        KeyIdFld->SetValue(key);
    }
    VstrFld->SetValue(text);
    VintFld->SetValue(integer);
    VfloatFld->SetValue(number);
    VboolFld->SetValue(flag);
    m_ds->Post();
}

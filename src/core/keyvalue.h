#pragma once
#include <QString>
#include <QVariant>

#include "core/recordset.h"

// The known rows of table keyvalue. Every switch reads as on when its row or
// value is missing.
namespace Keys {
struct BoolKey {
    int Id;
    bool Default;
};
struct TextKey {
    int Id;
    const char* Default;
};
inline constexpr BoolKey FeedbackWindow{0, true};     // typed style
inline constexpr BoolKey TipOfTheDay{1, true};        // written typed, read as Value
inline constexpr BoolKey BrokerMayEditOwn{3, true};   // "允许经纪人修改其所属的房源信息"
inline constexpr BoolKey LeftAlignData{5, true};      // "统一以左对齐方式显示数据"
inline constexpr TextKey HouseExportColumns{6, ""};   // export column choice of the house list
inline constexpr TextKey ClientExportColumns{7, ""};  // export column choice of the client list
inline constexpr BoolKey LoginIsBroker{8, true};      // "当登记时自动设置登陆者为经纪人"
inline constexpr BoolKey FullAutoCode{9, true};       // "全自动编号(不允许手动设置房源及客户编号)"
}  // namespace Keys

// The Value style: class-level reads and writes of column [Value].
class TKeyValue {
public:
    // Null when there is no row or no value.
    static QVariant GetValue(int key);
    static QString GetText(int key, const QString& defaultText);
    // A value that is not a boolean ("True"/"False" or a number) gives the default.
    static bool GetBool(int key, bool defaultValue);
    // A boolean is stored as '1'/'0' in [Value] and also in Vbool, so both
    // access styles see one switch.
    static void SetValue(int key, const QVariant& value);

    static bool GetBool(Keys::BoolKey key) { return GetBool(key.Id, key.Default); }
    static QString GetText(Keys::TextKey key) { return GetText(key.Id, QString::fromUtf8(key.Default)); }
};

// The typed style: columns Vstr, Vint, Vfloat, Vbool through a record set
// over the whole table.
class TKeyValue2 : public TRecordSet {
    Q_OBJECT
public:
    explicit TKeyValue2(QObject* owner = nullptr);

    TField* KeyIdFld;
    TField* VintFld;
    TField* VstrFld;
    TField* VfloatFld;
    TField* VboolFld;

    // Makes the row of the key current, inserting it when it is missing.
    void Ensure(int key);
    void SetAll(int key, const QString& text, bool flag, double number, int integer);
    // Writes Vbool and keeps [Value] in step ('1'/'0').
    void SetBool(int key, bool value);
    // A row without a Vbool value gives the default.
    bool GetBool(int key, bool defaultValue = true);

private:
    void writeTyped(int key, const QString& text, bool flag, double number, int integer, const QVariant& value);
    void open();
};

// The text a boolean setting is stored as in [Value].
QString KeyValueBoolText(bool value);

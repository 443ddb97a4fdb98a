/*
 * Tells the editor host how to create each workspace dialog and how to reach its values by name.
 * Each editor has a static table from property name to a getter and a setter that convert to and
 * from QVariant; a template adapter joins a form to its table and serves it as an IEditor. Most
 * tables are written out from member pointers, while the house editor's is built from its
 * meta-object. The host gets a factory under the class name of the form, and each call of it makes
 * a fresh form and adapter around the shared table.
 */
#include "workspace/editors/editorregistry.h"

#include "operations/housemgr.h"
#include "workspace/pictures/imgmgrfrm.h"

#include <QHash>
#include <QMetaProperty>
#include <QPointer>
#include <functional>
#include <type_traits>

#include "core/errors.h"
#include "core/money.h"
#include "core/utils.h"
#include "operations/editorhost.h"
#include "workspace/editors/attentioneditorfrm.h"
#include "workspace/editors/clienteditorfrm.h"
#include "workspace/editors/contactfrm.h"
#include "workspace/editors/dealeditorfrm.h"
#include "workspace/editors/houseeditorfrm.h"
#include "workspace/editors/housefinderwfrm.h"
#include "workspace/editors/noteseditorfrm.h"
#include "workspace/editors/visiteditorfrm.h"

namespace {

// The editor's typed values as the host passes them: money as double,
// dates as date-times (invalid: none).
QVariant out(const QString& v) { return v; }
// prop and readOnly call out on the getter's result, so overload resolution picks the conversion
// from the getter's return type.
QVariant out(int v) { return v; }
QVariant out(double v) { return v; }
QVariant out(bool v) { return v; }
QVariant out(Money v) { return v.ToDouble(); }
QVariant out(const QDate& v) { return v.isValid() ? QDateTime(v, QTime(0, 0)) : QDateTime(); }
QVariant out(const QDateTime& v) { return v; }
// An optional reminder date: Null or a date.
QVariant out(const QVariant& v) { return VarToDateTime(v); }

// Has no general body: a setter taking a type that is not specialised below fails to build instead
// of being converted in some unplanned way.
template <class T>
T in(const QVariant& v);
template <> QString in(const QVariant& v) { return VarToStr(v); }
template <> int in(const QVariant& v) { return VarToInt(v); }
template <> double in(const QVariant& v) { return VarToFloat(v); }
template <> bool in(const QVariant& v) { return VarToBool(v); }
template <> Money in(const QVariant& v) { return Money::FromDouble(VarToFloat(v)); }
template <> QDate in(const QVariant& v) { return VarToDateTime(v).date(); }
template <> QDateTime in(const QVariant& v) { return VarToDateTime(v); }
// A setter for an optional date gets a variant holding a plain QDate, or a Null one if the value
// has no valid date-time; the time of day is lost.
template <> QVariant in(const QVariant& v)
{
    const QDateTime dt = VarToDateTime(v);
    return dt.isValid() ? QVariant(dt.date()) : QVariant();
}

template <class Frm>
struct Property {
    // std::function hides the value type of each property, so properties of different types fit in
    // one table.
    std::function<QVariant(const Frm&)> get;
    std::function<void(Frm&, const QVariant&)> set;
};

template <class Frm>
using PropertyTable = QHash<QString, Property<Frm>>;

// A property from its getter and setter (members of the form or its base).
template <class Frm, class C, class T, class S>
Property<Frm> prop(T (C::*get)() const, void (C::*set)(S))
{
    using Value = std::decay_t<S>;
    // Both lambdas copy the member pointers, so nothing refers back to this call once it has
    // returned. Value is the setter's parameter without const and reference, which turns a const
    // QString& into the QString that in is specialised for.
    return {[get](const Frm& f) { return out((f.*get)()); },
            [set](Frm& f, const QVariant& v) { (f.*set)(in<Value>(v)); }};
}

// An editor form seen through its property names.
template <class Frm>
class TEditorAdapter : public IEditor {
public:
    // For forms built from a parent alone. Forms that need more arguments are created by the
    // caller and come in through the next constructor.
    TEditorAdapter(QWidget* parent, const PropertyTable<Frm>& table) : TEditorAdapter(new Frm(parent), table) {}
    // Takes ownership of the form but only refers to the table, which must therefore outlive the
    // adapter.
    TEditorAdapter(Frm* form, const PropertyTable<Frm>& table) : m_form(form), m_table(table) {}
    // The parent may have taken the form with it already.
    ~TEditorAdapter() override { delete m_form.data(); }

    // Gives null once the form has been destroyed elsewhere.
    QDialog* Dialog() override { return m_form; }
    // Get and Set dereference the form, so neither may be called after its parent has deleted it.
    // A name that is not in the table raises AgencyError from find.
    QVariant Get(const QString& property) const override { return find(property).get(*m_form); }
    void Set(const QString& property, const QVariant& value) override { find(property).set(*m_form, value); }
    void Withhold(const QString& property, std::function<QString()> reveal) override
    {
        // Decided at compile time, because a call to m_form->Withhold would not compile for
        // TContactFrm, which has no such method.
        if constexpr (std::is_base_of_v<TvEditorFrm, Frm>)
            m_form->Withhold(property, std::move(reveal));
        else
            IEditor::Withhold(property, std::move(reveal));
    }
    bool IsWithheld(const QString& property) const override
    {
        // Must follow the same condition as Withhold, so that the answer comes from where the
        // property was recorded.
        if constexpr (std::is_base_of_v<TvEditorFrm, Frm>)
            return m_form->IsWithheld(property);
        else
            return IEditor::IsWithheld(property);
    }

private:
    const Property<Frm>& find(const QString& property) const
    {
        // Looking the name up with value() would give an empty Property for an unknown one, and
        // calling it would throw std::bad_function_call without saying which name was wrong.
        const auto it = m_table.constFind(property);
        if (it == m_table.constEnd())
            throw AgencyError(QStringLiteral("编辑窗口 %1 没有属性 %2")
                                  .arg(QString::fromLatin1(Frm::staticMetaObject.className()), property));
        return *it;
    }
    QPointer<Frm> m_form;
    // One table serves every adapter of the same form class, so opening an editor copies no
    // entries.
    const PropertyTable<Frm>& m_table;
};

template <class Frm>
void registerEditor(const PropertyTable<Frm>& table)
{
    // The factory captures the table by reference and may run long after this function has
    // returned, so only a table with static storage may be passed. The key is the class name from
    // the meta-object, such as TDealEditorFrm, so renaming a form class also changes the name it
    // has to be opened by.
    EditorHost::Register(QString::fromLatin1(Frm::staticMetaObject.className()), [&table](QWidget* parent) {
        return std::unique_ptr<IEditor>(new TEditorAdapter<Frm>(parent, table));
    });
}

// For the forms whose first constructor argument is their option lists.
template <class Frm>
void registerOptionsEditor(const PropertyTable<Frm>& table)
{
    EditorHost::Register(QString::fromLatin1(Frm::staticMetaObject.className()), [&table](QWidget* parent) {
        // The null stands for the shared option lists; THouseEditorFrm answers it by creating a
        // TOptions of its own. The form is built here because the adapter's first constructor
        // passes only a parent.
        return std::unique_ptr<IEditor>(new TEditorAdapter<Frm>(new Frm(nullptr, parent), table));
    });
}

// A value the form only gives.
template <class Frm, class C, class T>
Property<Frm> readOnly(T (C::*get)() const)
{
    // The setter is still filled in, so that writing such a property raises a clear error in place
    // of a call to an empty function.
    return {[get](const Frm& f) { return out((f.*get)()); },
            [](Frm&, const QVariant&) {
                throw AgencyError(QStringLiteral("编辑窗口 %1 的属性只能读取")
                                      .arg(QString::fromLatin1(Frm::staticMetaObject.className())));
            }};
}

// Every Qt property the form declares itself, money passed as double.
template <class Frm>
PropertyTable<Frm> qtProperties()
{
    PropertyTable<Frm> table;
    const QMetaObject& mo = Frm::staticMetaObject;
    // propertyOffset is the index of the first property declared by Frm itself, so those of its
    // base classes stay out of the table, TvEditorFrm's included. A base value the managers need
    // has to be declared again in the form.
    for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i) {
        const QMetaProperty mp = mo.property(i);
        // Settled once while the table is built, then captured by both lambdas along with the
        // property handle.
        const bool money = mp.metaType() == QMetaType::fromType<Money>();
        table.insert(QString::fromLatin1(mp.name()),
                     {[mp, money](const Frm& f) {
                          // Only money is converted on the way out; other values leave in the type
                          // the property has.
                          const QVariant v = mp.read(&f);
                          return money ? QVariant(v.value<Money>().ToDouble()) : v;
                      },
                      [mp, money](Frm& f, const QVariant& v) {
                          // The types named here go through in first, which applies the Var
                          // conversions. The remaining ones are handed to QMetaProperty::write as
                          // they come, and it converts them where Qt knows how.
                          if (money)
                              mp.write(&f, QVariant::fromValue(in<Money>(v)));
                          else if (mp.metaType() == QMetaType::fromType<QDateTime>())
                              mp.write(&f, in<QDateTime>(v));
                          else if (mp.metaType() == QMetaType::fromType<QString>())
                              mp.write(&f, in<QString>(v));
                          else if (mp.metaType() == QMetaType::fromType<int>())
                              mp.write(&f, in<int>(v));
                          else if (mp.metaType() == QMetaType::fromType<double>())
                              mp.write(&f, in<double>(v));
                          else
                              mp.write(&f, v);
                      }});
    }
    return table;
}

// One table per editor; the tables live as long as the program.

void registerClientEditor()
{
    using F = TClientEditorFrm;
    // The form type is given by hand in prop<F>, since it appears in no argument: a pointer to an
    // inherited member has the base class as its type. The table is built on the first call and
    // only read afterwards.
    static const PropertyTable<F> table = {
        {"Code", prop<F>(&F::Code, &F::SetCode)},
        {"State", prop<F>(&F::State, &F::SetState)},
        {"ComeFrom", prop<F>(&F::ComeFrom, &F::SetComeFrom)},
        {"Billman", prop<F>(&F::Billman, &F::SetBillman)},
        {"BillTime", prop<F>(&F::BillTime, &F::SetBillTime)},
        {"Broker", prop<F>(&F::Broker, &F::SetBroker)},
        {"Linkman", prop<F>(&F::Linkman, &F::SetLinkman)},
        {"LinkTel", prop<F>(&F::LinkTel, &F::SetLinkTel)},
        {"LinkNote", prop<F>(&F::LinkNote, &F::SetLinkNote)},
        {"Sex", prop<F>(&F::Sex, &F::SetSex)},
        {"IdCode", prop<F>(&F::IdCode, &F::SetIdCode)},
        {"Address", prop<F>(&F::Address, &F::SetAddress)},
        {"Industry", prop<F>(&F::Industry, &F::SetIndustry)},
        {"DealType", prop<F>(&F::DealType, &F::SetDealType)},
        {"Room1", prop<F>(&F::Room1, &F::SetRoom1)},
        {"Room2", prop<F>(&F::Room2, &F::SetRoom2)},
        {"Area1", prop<F>(&F::Area1, &F::SetArea1)},
        {"Area2", prop<F>(&F::Area2, &F::SetArea2)},
        {"Fund1", prop<F>(&F::Fund1, &F::SetFund1)},
        {"Fund2", prop<F>(&F::Fund2, &F::SetFund2)},
        {"HouseName", prop<F>(&F::HouseName, &F::SetHouseName)},
        {"Place", prop<F>(&F::Place, &F::SetPlace)},
        {"City", prop<F>(&F::City, &F::SetCity)},
        {"District", prop<F>(&F::District, &F::SetDistrict)},
        {"HouseType", prop<F>(&F::HouseType, &F::SetHouseType)},
        {"Purpose", prop<F>(&F::Purpose, &F::SetPurpose)},
        {"Direction", prop<F>(&F::Direction, &F::SetDirection)},
        {"Decoration", prop<F>(&F::Decoration, &F::SetDecoration)},
        {"RoomCircum", prop<F>(&F::RoomCircum, &F::SetRoomCircum)},
        {"LiveCircum", prop<F>(&F::LiveCircum, &F::SetLiveCircum)},
        {"Note", prop<F>(&F::Note, &F::SetNote)},
    };
    registerEditor(table);
}

void registerVisitEditor()
{
    using F = TVisitEditorFrm;
    static const PropertyTable<F> table = {
        {"VisDate", prop<F>(&F::VisDate, &F::SetVisDate)},
        {"VizType", prop<F>(&F::VizType, &F::SetVizType)},
        {"Handman", prop<F>(&F::Handman, &F::SetHandman)},
        {"Details", prop<F>(&F::Details, &F::SetDetails)},
        {"HintDate", prop<F>(&F::HintDate, &F::SetHintDate)},
        {"HintDays", prop<F>(&F::HintDays, &F::SetHintDays)},
    };
    registerEditor(table);
}

void registerDealEditor()
{
    using F = TDealEditorFrm;
    // SignDate has a QDate getter and a QDateTime setter. Each side picks its own conversion, so
    // the host sees a date-time in both directions. HintDate is a QVariant on both sides and
    // reaches the host as a date-time, invalid when there is no reminder date.
    static const PropertyTable<F> table = {
        {"HouseCode", prop<F>(&F::HouseCode, &F::SetHouseCode)},
        {"DealType", prop<F>(&F::DealType, &F::SetDealType)},
        {"ClientName", prop<F>(&F::ClientName, &F::SetClientName)},
        {"ClientTel", prop<F>(&F::ClientTel, &F::SetClientTel)},
        {"ClientNote", prop<F>(&F::ClientNote, &F::SetClientNote)},
        {"SignDate", prop<F>(&F::SignDate, &F::SetSignDate)},
        {"Content", prop<F>(&F::Content, &F::SetContent)},
        {"HintDate", prop<F>(&F::HintDate, &F::SetHintDate)},
        {"HintDays", prop<F>(&F::HintDays, &F::SetHintDays)},
        {"Handman", prop<F>(&F::Handman, &F::SetHandman)},
    };
    registerEditor(table);
}

void registerNotesEditor()
{
    using F = TNotesEditorFrm;
    static const PropertyTable<F> table = {{"Notes", prop<F>(&F::Notes, &F::SetNotes)}};
    registerEditor(table);
}

void registerAttentionEditor()
{
    using F = TAttentionEditorFrm;
    static const PropertyTable<F> table = {{"Attention", prop<F>(&F::Attention, &F::SetAttention)}};
    registerEditor(table);
}

void registerHouseEditor()
{
    // Collected from the meta-object, so a Q_PROPERTY added to the house form can be reached
    // without an entry here.
    static const PropertyTable<THouseEditorFrm> table = qtProperties<THouseEditorFrm>();
    registerOptionsEditor(table);
}

void registerHouseFinder()
{
    using F = THouseFinderwFrm;
    // Only ShopId can be set from outside. The other entries can be read once the dialog has run,
    // but a Set on them raises AgencyError.
    static const PropertyTable<F> table = {
        {"ShopId", prop<F>(&F::ShopId, &F::SetShopId)},
        {"City", readOnly<F>(&F::City)},
        {"District", readOnly<F>(&F::District)},
        {"Place", readOnly<F>(&F::Place)},
        {"HouseName", readOnly<F>(&F::HouseName)},
        {"Address", readOnly<F>(&F::Address)},
        {"Room", readOnly<F>(&F::Room)},
        {"Hall", readOnly<F>(&F::Hall)},
        {"Bath", readOnly<F>(&F::Bath)},
        {"Balcony", readOnly<F>(&F::Balcony)},
        {"FundFrom", readOnly<F>(&F::FundFrom)},
        {"FundTo", readOnly<F>(&F::FundTo)},
        {"RentFrom", readOnly<F>(&F::RentFrom)},
        {"RentTo", readOnly<F>(&F::RentTo)},
        {"FloorFrom", readOnly<F>(&F::FloorFrom)},
        {"FloorTo", readOnly<F>(&F::FloorTo)},
        {"AreaFrom", readOnly<F>(&F::AreaFrom)},
        {"AreaTo", readOnly<F>(&F::AreaTo)},
        {"HouseType", readOnly<F>(&F::HouseType)},
        {"RightProp", readOnly<F>(&F::RightProp)},
        {"CanSchool", readOnly<F>(&F::CanSchool)},
        {"CanSettle", readOnly<F>(&F::CanSettle)},
        {"BuildYearFrom", readOnly<F>(&F::BuildYearFrom)},
        {"Note", readOnly<F>(&F::Note)},
        {"Linkman", readOnly<F>(&F::Linkman)},
        {"LinkTel", readOnly<F>(&F::LinkTel)},
        {"PropNo", readOnly<F>(&F::PropNo)},
        {"Purpose", readOnly<F>(&F::Purpose)},
        {"Keys", readOnly<F>(&F::Keys)},
        {"ComeFrom", readOnly<F>(&F::ComeFrom)},
        {"Billman", readOnly<F>(&F::Billman)},
        {"Broker", readOnly<F>(&F::Broker)},
        {"BillFrom", readOnly<F>(&F::BillFrom)},
        {"BillTo", readOnly<F>(&F::BillTo)},
        {"VisitHandman", readOnly<F>(&F::VisitHandman)},
        {"VisitFrom", readOnly<F>(&F::VisitFrom)},
        {"VisitTo", readOnly<F>(&F::VisitTo)},
        {"Code", readOnly<F>(&F::Code)},
        {"State", readOnly<F>(&F::State)},
    };
    registerOptionsEditor(table);
}

// The contact card of an operator: its LoginId fills it.
void registerContactCard()
{
    using F = TContactFrm;
    // Written by hand because it works one way: setting the id loads the operator and fills the
    // card, and reading gives an empty variant.
    static const PropertyTable<F> table = {
        {"LoginId", {[](const F&) -> QVariant { return {}; }, [](F& f, const QVariant& v) { f.Fill(VarToStr(v)); }}},
    };
    registerEditor(table);
}

}  // namespace

void RegisterWorkspaceEditors()
{
    // Connects the house manager to the picture window through a callback. The lambda dereferences
    // houses.Images when it runs and not here, so that member has to be set by the time pictures
    // are opened.
    THouseMgr::SetPictureViewer([](THouseMgr& houses) { ShowImageManager(houses, *houses.Images); });
    registerClientEditor();
    registerVisitEditor();
    registerDealEditor();
    registerNotesEditor();
    registerAttentionEditor();
    registerHouseEditor();
    registerHouseFinder();
    registerContactCard();
}

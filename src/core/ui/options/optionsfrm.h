#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>

class TfraDefaultSql;
class TfraDgColorOptions;
class TfraPickList;
class TfraRateCfgor;
class TfraSNOptions;
class TfraTaxCfgor;
class TOptions;
class TTaxSet;

namespace Ui {
class TOptionsFrm;
}

// What the options dialog needs from its caller besides the option lists.
struct TOptionsContext {
    QString HouseSql;          // the statement the house list runs now
    QString ClientSql;         // the same for the client list
    QStringList InputMethods;  // what the desktop offers; empty: the stored text stays editable
    // Input methods from the desktop, no statements.
    static TOptionsContext FromDesktop();
};

// "选项": numbering rules, option lists, loan tables, taxes and the
// miscellaneous switches, one page per node of the tree. The dialog works on
// the program's shared option lists, so editors, centres and numbering see
// the changes at once. OK stores every page in one transaction; a failure
// keeps the dialog open and leaves the database and the shared lists as
// they were. Tax changes are stored as they are made, so Cancel keeps them.
class TOptionsFrm : public QDialog {
    Q_OBJECT
public:
    // Every option list the pages write lies below this number.
    static constexpr int ListCount = 49;

    TOptionsFrm(TOptions& options, const TOptionsContext& context, QWidget* parent = nullptr);
    ~TOptionsFrm() override;

    static bool Execute(QWidget* parent, TOptions& options, const TOptionsContext& context);

    // In this order: numbering rules, option lists, input method and
    // switches, loan tables, default statements, then every option list to
    // the database. Errors propagate; nothing of this OK remains then.
    void Apply();
    // The tree's node and its page.
    void SelectPage(int node);

    TfraSNOptions* SNPage() const { return m_sn; }
    TfraPickList* PickListPage() const { return m_pick; }
    TfraRateCfgor* RatePage() const { return m_rate; }
    TfraTaxCfgor* TaxPage() const { return m_tax; }
    TfraDgColorOptions* MiscPage() const { return m_misc; }
    TfraDefaultSql* DefaultSqlPage() const { return m_sql; }
    TTaxSet& Taxes() const { return *m_taxes; }

private:
    std::unique_ptr<Ui::TOptionsFrm> ui;
    TOptions& m_options;
    TTaxSet* m_taxes;
    TfraSNOptions* m_sn;
    TfraPickList* m_pick;
    TfraRateCfgor* m_rate;
    TfraTaxCfgor* m_tax;
    TfraDgColorOptions* m_misc;
    TfraDefaultSql* m_sql;
    QList<QWidget*> m_pages;
};

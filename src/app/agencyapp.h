#pragma once
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class TChangeListener;
class TClientCenterFra;
class TField;
class TClientMgr;
class THouseCenterFra;
class THouseMgr;
class TfravListor;
class TmainFrm;
class TOptions;
class TRate;
class TShell;
class TSN;
struct TRowChange;

// The whole start-up of agency in its order, the login step of the main
// window, and what happens when the window closes.
class TAgencyApp : public QObject {
    Q_OBJECT
public:
    TAgencyApp();
    ~TAgencyApp() override;

    // Runs the start-up up to the shown main window; false when the program
    // is to end (no connection, login cancelled).
    bool Start();
    // The start-up steps before the login dialog: connection, company, shops,
    // process-wide objects and the (hidden) main window. Nothing of the house
    // or client lists is read here.
    bool PrepareForLogin();
    TmainFrm* MainWindow() const { return m_main.get(); }

    // The login step (first or re-login): log entries, status panels, help menu.
    bool LoginStep();
    // Log-out entry, the scheduled backup, disconnect.
    void Closing();
    // After "连接失败": reopen the connection, reload the company and the shops.
    void Reconnect();
    // After a restore replaced the data: everything the program holds from
    // the database is read again, the open lists included.
    void RereadAll();

    THouseMgr& HouseMgr() const { return *m_houseMgr; }
    TClientMgr& ClientMgr() const { return *m_clientMgr; }
    // The centres, created on first need.
    THouseCenterFra* HouseCentre();
    TClientCenterFra* ClientCentre();
    // The centre in front.
    TfravListor* FrontCentre();
    // The template group of the list shown (ReportGroup::Houses or
    // ::Clients), ReportGroup::None while neither is.
    int VisibleList() const;
    // Open-by-Id: loads that one record and brings its centre to the front.
    void ShowHouse(int id);
    void ShowClient(int id);

    // "选项" on the shared option lists; after OK the find boxes and the
    // list alignment follow at once.
    void OptionsClick();
    // The links of "工具(&T)" and the documents of "文档(&D)" after the fixed items.
    void RebuildUserMenus();
    // What the tool and document menus open through (tests record instead).
    void SetShell(TShell& shell) { m_shell = &shell; }
    TOptions& Options() const { return *m_options; }

    QDateTime LoginTime() const { return m_loginTime; }
    void SetLoginTime(const QDateTime& t) { m_loginTime = t; }
    QString LogoutText() const;

    // The day the closing backup goes by; today unless a test sets it.
    std::function<QDate()> today;

    // Hints shown by the splash window (tests read them).
    std::function<void(const QString&)> hint;

private:
    void createGlobals();
    // The windows the managers open, through the UI seam.
    void installUiSeam();
    // The first-start upgrade dialog, while cfg.ini says it was never shown.
    void offerUpgrade();
    void prepareMainWindow();
    // The maintenance items of the file and view menus.
    void wireMaintenance();
    // The house and client lists that are open are read again.
    void rereadLists();
    void switchView(int view);
    // "从 Excel 导入房源..." (0) or "...客户..." (1): the wizard, then the list reread.
    void importRows(int view);
    // Key 5 onto both lists and their open grids.
    void applyListAlignment();
    // The other workstations' writes into the open lists, with a line in the status bar.
    void listenForChanges();
    void applyChange(const TRowChange& change);
    void applyPendingChanges();
    std::unique_ptr<THouseMgr> m_houseMgr;
    std::unique_ptr<TClientMgr> m_clientMgr;
    THouseCenterFra* m_houseCentre = nullptr;
    TClientCenterFra* m_clientCentre = nullptr;
    std::unique_ptr<TSN> m_sn;
    std::unique_ptr<TRate> m_rate;
    std::unique_ptr<TOptions> m_options;
    std::unique_ptr<TmainFrm> m_main;
    std::unique_ptr<TChangeListener> m_listener;
    // Received, not yet taken in: gathered for a moment, and kept while a
    // dialog is open (an open editor keeps the row it was filled from).
    QList<TRowChange> m_pendingChanges;
    static constexpr int kGatherChangesMs = 150;
    bool m_applyPending = false;
    bool m_retryPending = false;
    TShell* m_shell;
    // The lists' columns' alignment before key 5 was applied.
    QHash<const TField*, Qt::Alignment> m_ownAlignment;
    QDateTime m_loginTime;
    bool m_loggedIn = false;
};

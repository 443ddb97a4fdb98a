#pragma once
#include <QDialog>
#include <QStringList>
#include <memory>

#include "core/database.h"
#include "wizard/wizardscript.h"
#include "wizard/wizardsettings.h"

namespace Ui {
class WizardMainFrm;
}

namespace Wizard {

// Where the wizard finds its neighbours.
struct TPlaces {
    QString exeFolder;        // the main program lies here
    QStringList scriptFiles;  // the script file, the first that exists
    QString dataFolder;       // agency's program folder: cfg.ini, backups, "%s" of the script
    QString CfgIniPath() const { return dataFolder + QStringLiteral("/cfg.ini"); }
    // The places of the running program.
    static TPlaces OfThisProgram();
};

// The one window of sqlwizard: it tests a connection to the server, writes
// the connection settings of cfg.ini that agency reads, installs or removes
// the database on the server and starts agency.
class TmainFrm : public QDialog {
    Q_OBJECT
public:
    static inline const QString Title = QStringLiteral("KELMAR PostgreSQL Wizard 1.3");

    explicit TmainFrm(const TPlaces& places = TPlaces::OfThisProgram(), QWidget* parent = nullptr);
    ~TmainFrm() override;

    // False when creation found no script file or an unreadable cfg.ini: the
    // message was shown and the window is closed.
    bool Ready() const { return m_ready; }
    bool Connected() const { return m_db.Connected(); }
    const TWizardSettings& Settings() const { return m_settings; }
    const TWizardScript& Script() const { return m_script; }

    void UpdateButtons(bool connected, bool isServer);
    // The alias of the server in the connection service file; smart removes it.
    static void WriteClientAlias(const QString& server, const QString& port, bool smart);
    bool SaveSettings();
    // Starts the main program from the wizard's folder without waiting for it.
    bool StartMainProgram();

public Q_SLOTS:
    void RadioButton1Click();
    void RadioButton2Click();
    void BitBtn2Click();
    void btnSetup1Click();
    void btnDetach1Click();
    void BitBtn1Click();

private:
    bool connectServer();
    void install();
    void uninstall();
    QString backupToRestore() const;
    void takeEdits();

    std::unique_ptr<Ui::WizardMainFrm> ui;
    TPlaces m_places;
    TWizardScript m_script;
    TWizardSettings m_settings;
    TDatabase m_db;  // connection to the maintenance database
    bool m_smartConnect = false;
    bool m_ready = false;
};

}  // namespace Wizard

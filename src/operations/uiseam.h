#pragma once
#include <QString>
#include <functional>
#include <memory>

#include "core/reportsource.h"

class IEditor;
class TCommentEditor;
class TDataSet;
class THintMgr;
class THouseMgr;
class TPlacardEditor;
class TPlacardMgr;
class QWidget;

// The record editors the managers open, one kind each.
enum class EditorKind {
    House,        // 登记 / 修改 a house (also its copy)
    Client,       // a client
    Visit,        // a follow-up visit of a house or client
    Deal,         // a deal of a house
    ContactCard,  // an operator's contact card (LoginId fills it)
    Notes,        // the notes of a change-log entry
    Watch,        // the watch text of a house or client
    HouseFinder,  // the house search dialog
};

// Everything the operations layer may ask of the user interface, as typed
// factories and openers. The application installs the real windows once at
// start-up; tests install theirs (tests/support/testseam.h). Message boxes,
// file questions and text questions go through core's facades instead
// (core/messages.h, core/filedialogs.h).
struct TUiSeam {
    // The editors; every one is shown modally through the modal hook.
    std::function<std::unique_ptr<IEditor>(EditorKind kind)> editor;
    std::function<std::unique_ptr<TPlacardEditor>()> placardEditor;
    std::function<std::unique_ptr<TCommentEditor>()> commentEditor;

    // The centres: the house or client with that Id, its centre in front.
    std::function<void(int id)> showHouse;
    std::function<void(int id)> showClient;
    // The reminder centre over a manager that has run its search.
    std::function<void(THintMgr& hints)> hintCentre;
    // The announcement centre over a manager that has run its opening search.
    std::function<void(TPlacardMgr& placards)> placardCentre;
    // The comment list over the manager whose comments are loaded.
    std::function<void(TPlacardMgr& placards)> commentList;
    // The picture manager of the current house.
    std::function<void(THouseMgr& houses)> pictureManager;
    // The general export dialog over a data set, centred on parent; empty
    // while there is none.
    std::function<void(TDataSet* dataSet, QWidget* parent)> exportDialog;
    // Opens a file with the desktop's application; false when none could.
    std::function<bool(const QString& path)> openFile;
    // The report module over lists handed as "d0", "d1", ... in order: the
    // print dialog of a template group, and the preview of one template.
    // Each checks the print rights itself.
    std::function<void(const TReportSources& dataSets, int groupId, const TReportVariables& variables)> printWithChoice;
    std::function<void(const TReportSources& dataSets, int reportId, const TReportVariables& variables)> printById;
};

namespace UiSeam {
// Replaces the whole seam (the application at start-up, a test fixture).
void Install(TUiSeam seam);
const TUiSeam& Get();

// An editor of that kind; AgencyError when no editors are installed.
std::unique_ptr<IEditor> MakeEditor(EditorKind kind);
// The print dialog of a group and the preview of one template; AgencyError
// when no report module is installed.
void PrintWithChoice(const TReportSources& dataSets, int groupId, const TReportVariables& variables = {});
void PrintById(const TReportSources& dataSets, int reportId, const TReportVariables& variables = {});
// The name of a kind, for messages.
QString NameOf(EditorKind kind);
}  // namespace UiSeam

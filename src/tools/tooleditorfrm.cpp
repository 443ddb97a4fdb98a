/*
 * Edits one link and stores it itself when OK is pressed. SetLink fills the boxes and picks the
 * mode, SetWebMode keeps the radio buttons, the file box and the enabled states in step, and
 * accept runs Problems before it writes. The edited link is kept in m_link, from which Execute
 * copies it back to the caller after a successful store.
 */
#include "tools/tooleditorfrm.h"

#include "core/filedialogs.h"

#include <QFileInfo>

#include "core/commandrunner.h"
#include "core/messages.h"
#include "core/ui/helpviewer.h"
#include "core/ui/modaldialog.h"
#include "ui_tooleditorfrm.h"
#include "workspace/editors/visiteditorfrm.h"

namespace {
const QString kAddressPreset = QStringLiteral("http://");
}

QString EditorProblemsText(const QStringList& problems)
{
    QString text = QStringLiteral("请按以下提示完成各项内容:\t\r");
    for (const QString& p : problems)
        text += QLatin1Char('\r') + p;
    return text + QLatin1Char('.');
}

TToolEditorFrm::TToolEditorFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TToolEditorFrm>())
{
    ui->setupUi(this);
    // Changing the choice toggles both radio buttons; each handler acts only when its own button
    // goes on, so the mode is set once per change.
    connect(ui->RadioButton1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            SetWebMode(true);
    });
    connect(ui->RadioButton2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            SetWebMode(false);
    });
    connect(ui->Button1, &QPushButton::clicked, this, [this] { CommandRunner::run([this] { browse(); }); });
    connect(ui->OkBtn1, &QPushButton::clicked, this, &TToolEditorFrm::accept);
    connect(ui->CancelBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->HelpBtn1, &QPushButton::clicked, this,
            [] { CommandRunner::run([] { HelpViewer::Open(QStringLiteral("工具属性")); }); });
    // Puts the boxes into the state of a new link, so the dialog is consistent even before a
    // caller sets one.
    SetLink(TLink());
}

TToolEditorFrm::~TToolEditorFrm() = default;

void TToolEditorFrm::SetLink(const TLink& link)
{
    // Kept whole because accept starts from this copy: the Id, which no box shows, decides there
    // between insert and update.
    m_link = link;
    const bool isNew = link.Id < 0;
    ui->edtTitle->setText(link.Title);
    ui->edtNote->setText(link.Note);
    ui->edtUrl->setText(isNew ? kAddressPreset : link.lpParameters);
    ui->edtFile->setText(link.lpFile);
    const bool web = isNew || link.lpFile == TLink::WebMarker;
    (web ? ui->RadioButton1 : ui->RadioButton2)->setChecked(true);
    // Checking a button that is already checked emits no signal, so the boxes are brought in line
    // explicitly.
    SetWebMode(web);
}

bool TToolEditorFrm::WebMode() const
{
    return ui->RadioButton1->isChecked();
}

void TToolEditorFrm::SetWebMode(bool web)
{
    // setChecked comes back here through the toggled handler with the same mode; the button then
    // matches, so the nested call goes no deeper.
    if (ui->RadioButton1->isChecked() != web)
        (web ? ui->RadioButton1 : ui->RadioButton2)->setChecked(true);
    // The marker in the file box is what makes a stored link a web link. Going back to file mode
    // removes the marker but leaves a real path alone.
    if (web)
        ui->edtFile->setText(TLink::WebMarker);
    else if (ui->edtFile->text() == TLink::WebMarker)
        ui->edtFile->clear();
    SetBoxEnabled(ui->edtFile, !web);
    ui->Button1->setEnabled(!web);
    SetBoxEnabled(ui->edtUrl, web);
}

void TToolEditorFrm::browse()
{
    const QString file = FileDialogs::ask(
        {FileKind::Open, QStringLiteral("选择文档或应用程序"), {}, QStringLiteral("所有文件(*)")});
    // A cancelled dialog returns an empty name and keeps the box as it was.
    if (!file.isEmpty())
        ui->edtFile->setText(file);
}

QStringList TToolEditorFrm::Problems() const
{
    QStringList out;
    if (ui->edtTitle->text().trimmed().isEmpty())
        out << QStringLiteral("\"标题\" 不能为空");
    if (WebMode()) {
        if (ui->edtUrl->text().trimmed().isEmpty())
            out << QStringLiteral("\"网址\" 不能为空且应以 \"http://\" 开头");
    } else {
        const QString file = ui->edtFile->text().trimmed();
        if (file.isEmpty())
            out << QStringLiteral("\"文件地址\" 不能为空");
        else if (!QFileInfo::exists(file))
            out << QStringLiteral("文件 %1 不存在").arg(file);
    }
    return out;
}

void TToolEditorFrm::accept()
{
    // Returning without QDialog::accept keeps the dialog open with the boxes unchanged.
    const QStringList problems = Problems();
    if (!problems.isEmpty()) {
        ShowHint(EditorProblemsText(problems));
        return;
    }
    CommandRunner::run([this] {
        // Works on a copy, so m_link changes and the dialog closes only after Insert or Update has
        // returned; an exception from either leaves the editor open with its old link.
        TLink link = m_link;
        link.Title = ui->edtTitle->text().trimmed();
        link.lpFile = ui->edtFile->text().trimmed();
        link.lpParameters = ui->edtUrl->text().trimmed();
        link.Note = ui->edtNote->text();
        if (link.Id < 0)
            link.Insert();
        else
            link.Update();
        m_link = link;
        QDialog::accept();
    });
}

bool TToolEditorFrm::Execute(QWidget* parent, TLink& link)
{
    TToolEditorFrm editor(parent);
    editor.SetLink(link);
    if (ExecModal(&editor) != QDialog::Accepted)
        return false;
    link = editor.Link();
    return true;
}

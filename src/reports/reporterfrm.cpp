/*
 * Lets the user choose a template from a group's list and passes its Id to the report job for
 * preview or design. The caller sets the group, which fills the list, and the job, which the
 * dialog borrows and does not own. Creating, deleting and renaming go straight to the report table
 * through TRep's static methods, and the list is then read again. User commands run through
 * CommandRunner.
 */
#include "reports/reporterfrm.h"

#include <QCursor>
#include <QGuiApplication>
#include <QInputDialog>
#include <QScreen>

#include "core/commandrunner.h"
#include "core/messages.h"
#include "core/ui/modaldialog.h"
#include "reports/rep.h"
#include "reports/repset.h"
#include "ui_reporterfrm.h"

TReporterFrm::TReporterFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TReporterFrm>())
{
    ui->setupUi(this);
    // The inner lambda takes no arguments, so signals with different parameters, such as clicked
    // and itemDoubleClicked, can all drive the same kind of slot.
    auto bind = [this](auto* sender, auto signal, void (TReporterFrm::*slot)()) {
        connect(sender, signal, this, [this, slot] { CommandRunner::run([this, slot] { (this->*slot)(); }); });
    };
    bind(ui->tbNew1, &QToolButton::clicked, &TReporterFrm::Button1Click);
    bind(ui->tbDelete1, &QToolButton::clicked, &TReporterFrm::Button2Click);
    bind(ui->tbRename1, &QToolButton::clicked, &TReporterFrm::Button5Click);
    bind(ui->tbDesign1, &QToolButton::clicked, &TReporterFrm::Button3Click);
    bind(ui->Button4, &QPushButton::clicked, &TReporterFrm::Button4Click);
    bind(ui->Button6, &QPushButton::clicked, &TReporterFrm::Button4Click);
    bind(ui->ListBox1, &QListWidget::itemDoubleClicked, &TReporterFrm::Button4Click);
    // Design commands start disabled until the caller grants them with SetCanDesign.
    SetCanDesign(false);
}

TReporterFrm::~TReporterFrm() = default;

void TReporterFrm::SetGroupId(int groupId)
{
    m_groupId = groupId;
    reload();
}

void TReporterFrm::reload()
{
    ui->ListBox1->clear();
    for (const auto& [id, title] : TRepSet::Titles(m_groupId)) {
        auto* item = new QListWidgetItem(title, ui->ListBox1);
        // The Id travels with the item, so equal titles still lead to the right template.
        item->setData(Qt::UserRole, id);
    }
    // Preselects the first title so that a command works without a click. After a change the
    // selection also returns here, not to the edited row.
    if (ui->ListBox1->count() > 0)
        ui->ListBox1->setCurrentRow(0);
}

void TReporterFrm::SetCanDesign(bool on)
{
    m_canDesign = on;
    for (QToolButton* b : {ui->tbNew1, ui->tbDelete1, ui->tbRename1, ui->tbDesign1})
        b->setEnabled(on);
}

int TReporterFrm::SelectedId() const
{
    const QListWidgetItem* item = ui->ListBox1->currentItem();
    // A list can have a current item that is not selected, so both are checked. 0 stands for no
    // selection.
    return item && item->isSelected() ? item->data(Qt::UserRole).toInt() : 0;
}

QString TReporterFrm::SelectedTitle() const
{
    const QListWidgetItem* item = ui->ListBox1->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

bool TReporterFrm::requireSelection() const
{
    const QListWidgetItem* item = ui->ListBox1->currentItem();
    if (!item || !item->isSelected()) {
        ShowInfo(QStringLiteral("请先从左框列表中选中您要操作的项目."));
        return false;
    }
    return true;
}

bool TReporterFrm::askText(const QString& caption, const QString& prompt, QString* text)
{
    QInputDialog dialog(this);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(*text);
    // The caller's text changes only on acceptance; its old value serves as the initial entry.
    if (ExecModal(&dialog) != QDialog::Accepted)
        return false;
    *text = dialog.textValue();
    return true;
}

void TReporterFrm::Button1Click()
{
    QString title;
    if (!askText(QStringLiteral("添加报表"), QStringLiteral("请输入报表名称:\t\t"), &title))
        return;
    TRep::NewReport(title, m_groupId);
    reload();
}

void TReporterFrm::Button2Click()
{
    if (!requireSelection())
        return;
    if (!Messages::show(MsgKind::ConfirmDelete, QStringLiteral("确定要删除") + SelectedTitle() + QStringLiteral("吗?")))
        return;
    TRep::DeleteReport(SelectedId());
    reload();
}

void TReporterFrm::Button3Click()
{
    if (!requireSelection() || !m_rep)
        return;
    // The dialog stays open afterwards, so the user can design again or go on to preview.
    m_rep->Design(SelectedId());
}

void TReporterFrm::Button4Click()
{
    if (!requireSelection() || !m_rep)
        return;
    // The dialog closes only after the preview has returned. Without a selection or a job it stays
    // open.
    m_rep->Preview(SelectedId());
    accept();
}

void TReporterFrm::Button5Click()
{
    if (!requireSelection())
        return;
    QString title = SelectedTitle();
    if (!askText(QStringLiteral("修改报表标题"), QStringLiteral("请输入新的报表名称:\t\t"), &title))
        return;
    // The Id must be read before reload, which clears the list and its selection.
    TRep::RenameReport(SelectedId(), title);
    reload();
}

// Centres the form across the cursor with a quarter of its height above it, or centres it on the
// screen when it would not fit right of and below the cursor. On a 1920x1080 screen with a 400x300
// form, cursor (500,400) gives (300,325), while (1800,400) gives (760,390).
QPoint TReporterFrm::Placement(const QPoint& cursor, const QSize& form, const QSize& screen)
{
    int top, centre;
    if (cursor.y() + form.height() > screen.height() || cursor.x() + form.width() > screen.width()) {
        top = screen.height() / 2 - form.height() / 2;
        centre = screen.width() / 2;
    } else {
        top = cursor.y() - form.height() / 4;
        centre = cursor.x();
    }
    int left = centre - form.width() / 2;
    // A form pushed past the top or left edge gets a margin of 10 pixels: cursor (100,50) with a
    // 400x300 form gives -100 and -25, so it lands at (10,10).
    if (top < 0)
        top = 10;
    if (left < 0)
        left = 10;
    // Applied last, so fitting the far edge outranks the margin: a form 1915 wide on a 1920 screen
    // moves from 10 back to 5.
    if (top > screen.height() - form.height())
        top = screen.height() - form.height();
    if (left > screen.width() - form.width())
        left = screen.width() - form.width();
    return {left, top};
}

void TReporterFrm::showEvent(QShowEvent* event)
{
    const QPoint cursor = QCursor::pos();
    const QScreen* screen = QGuiApplication::screenAt(cursor);
    // screenAt returns null when the cursor lies on no screen. With no primary screen either, the
    // dialog keeps its position.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        move(Placement(cursor, frameGeometry().size(), screen->geometry().size()));
    QDialog::showEvent(event);
}

/*
 * Builds a small modeless window whose list rows and main button carry stored functions, run
 * through CommandRunner. AddItem extends the list and m_commands together, so a row number is also
 * the index of its command. Hiding ends the window's life: hideEvent schedules the deletion,
 * unless a command started from the palette is still running, in which case runCommand does so
 * afterwards. The subclasses fill in the texts and commands for their manager, and the Show
 * functions create the palette, pop it up and return it.
 */
#include "workspace/pickers/palettefrm.h"

#include <QCursor>
#include <QEvent>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include "core/commandrunner.h"
#include "operations/clientmgr.h"
#include "operations/housemgr.h"
#include "ui_palettefrm.h"

namespace {
// Empty when the set is closed or has no rows, so the field is read only with a current record
// behind it.
QString currentCode(TDataSet* ds, TField* code)
{
    return ds->Active() && !ds->IsEmpty() ? code->AsString() : QString();
}
}  // namespace

TAddDlgFrm::TAddDlgFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TAddDlgFrm>())
{
    ui->setupUi(this);
    setModal(false);
    connect(ui->ListView1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { RunItem(ui->ListView1->row(item)); });
    connect(ui->Button1, &QPushButton::clicked, this, &TAddDlgFrm::RunMain);
    connect(ui->Button8, &QPushButton::clicked, this, &QWidget::hide);
}

TAddDlgFrm::~TAddDlgFrm() = default;

void TAddDlgFrm::AddItem(const QString& caption, Command command)
{
    ui->ListView1->addItem(caption);
    m_commands.append(std::move(command));
}

void TAddDlgFrm::SetMainCommand(const QString& caption, Command command)
{
    ui->Button1->setText(caption);
    m_main = std::move(command);
}

void TAddDlgFrm::SetCurrentText(const QString& text)
{
    ui->Label1->setText(text);
}

void TAddDlgFrm::Popup()
{
    adjustSize();
    const QPoint at = QCursor::pos();
    // width() is the fitted width because adjustSize() ran first: 400 wide with the cursor at x =
    // 1000 puts the left edge at 950.
    move(at.x() - width() / 8, at.y());
    show();
    raise();
    activateWindow();
}

void TAddDlgFrm::RunItem(int row)
{
    if (row >= 0 && row < m_commands.size())
        runCommand(m_commands.at(row));
}

void TAddDlgFrm::RunMain()
{
    runCommand(m_main);
}

void TAddDlgFrm::runCommand(const Command& command)
{
    if (!command)
        return;
    // The palette may be deleted while the command runs; the guarded pointer is then null and no
    // member may be touched.
    QPointer<TAddDlgFrm> self(this);
    ++m_running;
    CommandRunner::run(command);
    if (!self)
        return;
    --m_running;
    // hideEvent skipped the deletion while the count was above zero, so a palette hidden during
    // its command is released here.
    if (isHidden())
        deleteLater();
}

bool TAddDlgFrm::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate && isVisible())
        hide();
    return QDialog::event(event);
}

void TAddDlgFrm::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (m_running == 0)
        deleteLater();
}

THouseAddDlgFrm::THouseAddDlgFrm(THouseMgr& mgr, QWidget* parent) : TAddDlgFrm(parent)
{
    QPointer<THouseMgr> m(&mgr);
    // The manager may go before a palette that is still shown.
    auto call = [m](void (THouseMgr::*fn)()) {
        return [m, fn] {
            if (m)
                (m.data()->*fn)();
        };
    };
    SetCurrentText(QStringLiteral("当前房源：%1").arg(currentCode(mgr.DataSet(), mgr.CodeFld)));
    AddItem(QStringLiteral("跟踪记录"), call(&THouseMgr::VisitAddClick));
    AddItem(QStringLiteral("成交记录"), call(&THouseMgr::DealAddClick));
    SetMainCommand(QStringLiteral("新房源"), [m] {
        if (m)
            m->AddClick();
    });
}

TClientAddDlgFrm::TClientAddDlgFrm(TClientMgr& mgr, QWidget* parent) : TAddDlgFrm(parent)
{
    QPointer<TClientMgr> m(&mgr);
    SetCurrentText(QStringLiteral("当前客户：%1").arg(currentCode(mgr.DataSet(), mgr.CodeFld)));
    AddItem(QStringLiteral("跟踪记录"), [m] {
        if (m)
            m->VisitAddClick();
    });
    SetMainCommand(QStringLiteral("新客户"), [m] {
        if (m)
            m->AddClick();
    });
}

THouseAddDlgFrm* ShowHouseAddPalette(THouseMgr& mgr, QWidget* parent)
{
    auto* p = new THouseAddDlgFrm(mgr, parent);
    p->Popup();
    return p;
}

TClientAddDlgFrm* ShowClientAddPalette(TClientMgr& mgr, QWidget* parent)
{
    auto* p = new TClientAddDlgFrm(mgr, parent);
    p->Popup();
    return p;
}

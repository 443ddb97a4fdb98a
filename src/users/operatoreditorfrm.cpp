/*
 * Edits one operator's data, password and rights, for a new account or a stored one. The rights
 * are added to the list first; then Clear prepares a new operator or SetOperator shows an existing
 * one, and the getters deliver the input. Rights travel as one text, which SetRights turns into
 * ticks and Rights() builds again from the ticked items. Nothing is written to the database here.
 */
#include "users/operatoreditorfrm.h"

#include <QLineEdit>
#include <QListWidget>

#include "core/commandrunner.h"
#include "core/messages.h"
#include "core/ui/helpviewer.h"
#include "ui_operatoreditorfrm.h"
#include "users/rights.h"

namespace {
// Item data that holds the number of the right, so the order of the list does not matter.
constexpr int kRightRole = Qt::UserRole;
}

TOperatorEditorFrm::TOperatorEditorFrm(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TOperatorEditorFrm>())
{
    ui->setupUi(this);
    ConnectCommand(ui->OkBtn1, &QPushButton::clicked, this, &TOperatorEditorFrm::OkBtnClick);
    connect(ui->CancelBtn1, &QPushButton::clicked, this, &QDialog::reject);
    HelpViewer::BindButton(ui->HelpBtn1, QStringLiteral("操作员属性"));
    ConnectCommand(ui->CheckListBox1, &QListWidget::itemDoubleClicked, this, &TOperatorEditorFrm::RightDblClick);
    Clear();
}

TOperatorEditorFrm::~TOperatorEditorFrm() = default;

void TOperatorEditorFrm::AddRight(int no, const QString& caption)
{
    // Giving the list as parent inserts the item and makes the list its owner.
    auto* item = new QListWidgetItem(caption, ui->CheckListBox1);
    item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
    // A new item starts unticked even if a rights text was set before, and Rights() can only
    // return numbers that have an item. So add the rights before SetOperator.
    item->setCheckState(Qt::Unchecked);
    item->setData(kRightRole, no);
}

int TOperatorEditorFrm::RightCount() const
{
    return ui->CheckListBox1->count();
}

void TOperatorEditorFrm::Clear()
{
    // Undoes what SetOperator changes: the name is editable again, limited to kMaxNewLoginId
    // characters, and LoginId() reads the edit.
    m_editing = false;
    m_loginId.clear();
    ui->edtUserId1->setMaxLength(kMaxNewLoginId);
    ui->edtUserId1->clear();
    ui->edtUserId1->setEnabled(true);
    for (QLineEdit* e : {ui->edtName1, ui->edtContact1, ui->edtNote1, ui->edtPassword1, ui->edtPassword2})
        e->clear();
    SetRights(QString());
}

void TOperatorEditorFrm::SetOperator(const QString& loginId, const QString& name, const QString& contact,
                                     const QString& note, const QString& rights)
{
    m_editing = true;
    m_loginId = loginId;
    // The cap is for new names only; a stored one is shown in full.
    ui->edtUserId1->setMaxLength(32767);
    // QLineEdit cuts text to its maximum length, so the limit has to be raised before the name is
    // set.
    ui->edtUserId1->setText(loginId);
    // A stored login name cannot be changed here; LoginId() returns m_loginId in this mode.
    ui->edtUserId1->setEnabled(false);
    ui->edtName1->setText(name);
    ui->edtContact1->setText(contact);
    ui->edtNote1->setText(note);
    // The stored password is not shown. Two empty fields are equal, so OK accepts them, and
    // Password() then returns an empty string.
    ui->edtPassword1->clear();
    ui->edtPassword2->clear();
    SetRights(rights);
}

QString TOperatorEditorFrm::LoginId() const
{
    // Surrounding blanks would make a name that the login dialog never matches.
    return m_editing ? m_loginId : ui->edtUserId1->text().trimmed();
}

QString TOperatorEditorFrm::Password() const
{
    return ui->edtPassword1->text();
}

QString TOperatorEditorFrm::Name() const
{
    return ui->edtName1->text();
}

QString TOperatorEditorFrm::Contact() const
{
    return ui->edtContact1->text();
}

QString TOperatorEditorFrm::Note() const
{
    return ui->edtNote1->text();
}

QString TOperatorEditorFrm::Rights() const
{
    QList<int> ticked;
    for (int i = 0; i < ui->CheckListBox1->count(); ++i) {
        const QListWidgetItem* item = ui->CheckListBox1->item(i);
        if (item->checkState() == Qt::Checked)
            ticked << item->data(kRightRole).toInt();
    }
    return Rights::Build(ticked);
}

void TOperatorEditorFrm::SetRights(const QString& rights)
{
    for (int i = 0; i < ui->CheckListBox1->count(); ++i) {
        QListWidgetItem* item = ui->CheckListBox1->item(i);
        // Every item is set either way, so no tick of the operator shown before remains.
        item->setCheckState(Rights::Grants(rights, item->data(kRightRole).toInt()) ? Qt::Checked : Qt::Unchecked);
    }
}

void TOperatorEditorFrm::OkBtnClick()
{
    // LoginId() trims a new name, so one made only of blanks is refused as well.
    if (LoginId().isEmpty()) {
        ShowInfo(QStringLiteral("必须填写登陆名."));
        ui->edtUserId1->setFocus();
        return;
    }
    if (ui->edtPassword1->text() != ui->edtPassword2->text()) {
        ShowInfo(QStringLiteral("两次输入的密码不一样,请重新输入."));
        // Both fields are emptied, since it is unknown which of the two was mistyped.
        ui->edtPassword1->clear();
        ui->edtPassword2->clear();
        ui->edtPassword1->setFocus();
        return;
    }
    accept();
}

void TOperatorEditorFrm::RightDblClick(QListWidgetItem* item)
{
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

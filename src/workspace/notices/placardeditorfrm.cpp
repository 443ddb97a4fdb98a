/*
 * Moves an announcement between its manager and the form's boxes. The manager fills the boxes
 * through the setters, calls Execute, and reads the getters after it returned true. SetPublisher
 * also decides whether OK can be pressed, and SetOnCommentClick whether the comment button is
 * shown.
 */
#include "workspace/notices/placardeditorfrm.h"

#include "core/commandrunner.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/ui/modaldialog.h"
#include "ui_placardeditorfrm.h"

TPlacardEditorFrm::TPlacardEditorFrm(QWidget* parent)
    : TvEditorFrm(parent), ui(std::make_unique<Ui::TPlacardEditorFrm>())
{
    ui->setupUi(this);
    bindButtons();
    setFocusControls(ui->cmbReceiver1, ui->memDetails1);
    // The handler is looked up at the click, so one set or replaced after construction is the one
    // that runs.
    connect(ui->Button3, &QPushButton::clicked, this, [this] {
        if (m_onCommentClick)
            CommandRunner::run(m_onCommentClick);
    });
    // Hidden until SetOnCommentClick supplies a handler.
    ui->Button3->setVisible(false);
}

// Defined here because unique_ptr needs the complete Ui type to delete it, and the header only
// declares that type.
TPlacardEditorFrm::~TPlacardEditorFrm() = default;

void TPlacardEditorFrm::SetChoices(const QStringList& receivers, const QStringList& types)
{
    for (auto [box, items] : {std::pair{ui->cmbReceiver1, receivers}, std::pair{ui->cmbTypes1, types}}) {
        // Clearing and refilling a combo box changes its text, so the text is saved first and put
        // back, even when it is not among the new items.
        const QString current = box->currentText();
        box->clear();
        box->addItems(items);
        box->setEditText(current);
    }
}

QString TPlacardEditorFrm::Receiver() const
{
    return ui->cmbReceiver1->currentText();
}

void TPlacardEditorFrm::SetReceiver(const QString& v)
{
    ui->cmbReceiver1->setEditText(v);
}

QString TPlacardEditorFrm::Types() const
{
    return ui->cmbTypes1->currentText();
}

void TPlacardEditorFrm::SetTypes(const QString& v)
{
    ui->cmbTypes1->setEditText(v);
}

QString TPlacardEditorFrm::Subject() const
{
    return ui->edtSubject1->text();
}

void TPlacardEditorFrm::SetSubject(const QString& v)
{
    ui->edtSubject1->setText(v);
}

QString TPlacardEditorFrm::Details() const
{
    return ui->memDetails1->toPlainText();
}

void TPlacardEditorFrm::SetDetails(const QString& v)
{
    ui->memDetails1->setPlainText(v);
}

QString TPlacardEditorFrm::Publisher() const
{
    return ui->edtPublisher1->text();
}

void TPlacardEditorFrm::SetPublisher(const QString& v)
{
    ui->edtPublisher1->setText(v);
    // The match is exact: for login "amy", publisher "Amy" leaves OK disabled.
    ui->OkBtn1->setEnabled(v == Session::LoginId());
}

void TPlacardEditorFrm::SetPubTime(const QDateTime& v)
{
    // The full value is kept because the box shows it only to the minute.
    m_pubTime = v;
    ui->edtPubTime1->setText(v.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

void TPlacardEditorFrm::SetOnCommentClick(std::function<void()> fn)
{
    m_onCommentClick = std::move(fn);
    // An empty function hides the button again.
    ui->Button3->setVisible(static_cast<bool>(m_onCommentClick));
}

bool TPlacardEditorFrm::Execute()
{
    return ExecModal(this) == QDialog::Accepted;
}

// With subject "x" and an empty type the message appears and the result is false; both must hold
// text for true.
bool TPlacardEditorFrm::canClose()
{
    if (Subject().isEmpty() || Types().isEmpty()) {
        ShowMessage(QStringLiteral("主题和类型为必填项,请补充."));
        return false;
    }
    return true;
}

/*
 * Loads one operator by login id into the four boxes of a modal card and shows it at the mouse
 * cursor. Filling and showing are separate steps, so the card can be filled first and run later.
 * The position is worked out anew on each show event, just before the base class handles it.
 */
#include "workspace/editors/contactfrm.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include "core/ui/modaldialog.h"
#include "ui_contactfrm.h"
#include "users/operator.h"

TContactFrm::TContactFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TContactFrm>())
{
    ui->setupUi(this);
    connect(ui->Button1, &QPushButton::clicked, this, &QDialog::accept);
}

TContactFrm::~TContactFrm() = default;

int TContactFrm::ShowContact(const QString& loginId)
{
    Fill(loginId);
    return ExecModal(this);
}

void TContactFrm::Fill(const QString& loginId)
{
    m_loginId = loginId;
    TOperator op;
    op.Load(loginId);
    ui->Edit1->setText(op.Name);
    ui->Edit2->setText(op.Contact);
    ui->Edit3->setText(op.LoginId);
    ui->Edit4->setText(op.Note);
}

// On a screen 1080 high, a card 400 high with the cursor at y 1070 would start at 870 and is
// pulled up to 660.
QPoint TContactFrm::Placement(const QPoint& cursor, const QSize& card, const QRect& screen)
{
    // The lower bound first, then the upper one: a card larger than the
    // screen keeps its far edge on the screen.
    int top = cursor.y() - card.height() / 2 - screen.top();
    top = qMax(top, 0);
    top = qMin(top, screen.height() - card.height() - 20);
    int left = cursor.x() - card.width() / 2 - screen.left();
    left = qMax(left, 0);
    left = qMin(left, screen.width() - card.width() - 10);
    return {screen.left() + left, screen.top() + top};
}

void TContactFrm::showEvent(QShowEvent* event)
{
    const QPoint cursor = QCursor::pos();
    QScreen* screen = QGuiApplication::screenAt(cursor);
    // screenAt gives null when the cursor lies on no screen, hence the primary one.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        move(Placement(cursor, size(), screen->geometry()));
    QDialog::showEvent(event);
}

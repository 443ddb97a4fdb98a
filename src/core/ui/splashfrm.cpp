/*
 * Builds a frameless splash window in code, a framed column of product name, version and hint, and
 * centres it on the primary screen. SetHint() changes the one label that is kept as a member; the
 * rest belongs to the frame and goes with it.
 */
#include "core/ui/splashfrm.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "core/appidentity.h"

TSplashFrm::TSplashFrm(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("SplashFrm"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(24, 20, 24, 16);

    auto* product = new QLabel(AppIdentity::ProductName, frame);
    product->setObjectName(QStringLiteral("lblProductName1"));
    QFont big = product->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    product->setFont(big);
    product->setAlignment(Qt::AlignCenter);
    auto* version = new QLabel(AppIdentity::instance().versionLine(), frame);
    version->setObjectName(QStringLiteral("lblVersion1"));
    version->setAlignment(Qt::AlignCenter);
    m_hint = new QLabel(frame);
    m_hint->setObjectName(QStringLiteral("lblHint1"));
    m_hint->setAlignment(Qt::AlignCenter);

    layout->addWidget(product);
    layout->addWidget(version);
    layout->addStretch();
    layout->addWidget(m_hint);
    resize(440, 160);
    // Both centres are in pixels: with 1920 by 1080 available from the origin, 959,539 less 219,79
    // puts the corner at 740,460. Without a screen the position is left alone.
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TSplashFrm::SetHint(const QString& text)
{
    m_hint->setText(text);
    // A text set before the window is shown needs no repaint, since showing it paints the label.
    if (isVisible())
        repaint();
}

QString TSplashFrm::Hint() const
{
    return m_hint->text();
}

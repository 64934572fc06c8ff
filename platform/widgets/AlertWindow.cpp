/*
 * Lays out a small frameless window once and reuses it for every notice. ShowAlert fills the
 * labels, sizes and places the window, shows it and starts the timer; the timer and the close
 * button both merely hide it.
 */
#include "AlertWindow.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QToolButton>

namespace plat {

namespace {

constexpr int kScreenMargin = 12;
constexpr int kWidth = 320;

} // namespace

AlertWindow::AlertWindow()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      FPicture(new QLabel(this)),
      FCaption(new QLabel(this)),
      FText(new QLabel(this)),
      FClose(new QToolButton(this))
{
    // Without this the notice would take the keyboard focus from the window the user is working
    // in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedWidth(kWidth);
    setAutoFillBackground(true);
    QFont bold = FCaption->font();
    bold.setBold(true);
    FCaption->setFont(bold);
    FText->setWordWrap(true);
    // Plain text keeps Qt from reading markup in a message as rich text.
    FText->setTextFormat(Qt::PlainText);
    FCaption->setTextFormat(Qt::PlainText);
    FPicture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    FClose->setText(QStringLiteral("\u2715"));
    FClose->setAutoRaise(true);
    FClose->setToolTip(QStringLiteral("Close"));

    auto *layout = new QGridLayout(this);
    layout->addWidget(FPicture, 0, 0, 2, 1);
    layout->addWidget(FCaption, 0, 1);
    layout->addWidget(FClose, 0, 2, Qt::AlignTop | Qt::AlignRight);
    layout->addWidget(FText, 1, 1, 1, 2);
    layout->setColumnStretch(1, 1);

    FHideTimer.setSingleShot(true);
    connect(&FHideTimer, &QTimer::timeout, this, &QWidget::hide);
    connect(FClose, &QToolButton::clicked, this, &QWidget::hide);
}

void AlertWindow::ShowAlert(const QString &ACaption, const QString &AText, const QImage &APicture)
{
    FCaption->setText(ACaption);
    FText->setText(QString(AText).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    FPicture->setPixmap(QPixmap::fromImage(APicture));
    // A hidden label takes no room in the layout, so a notice without a picture starts at the left
    // edge.
    FPicture->setVisible(!APicture.isNull());
    // The size must be settled first, because PlaceInCorner works back from the width and height.
    adjustSize();
    PlaceInCorner();
    show();
    raise();
    // Starting a running timer restarts it, so a new notice gets its full time.
    FHideTimer.start(kDisplayTime);
}

QString AlertWindow::Caption() const
{
    return FCaption->text();
}

QString AlertWindow::Text() const
{
    return FText->text();
}

void AlertWindow::PlaceInCorner()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    // On an area of 1920 by 1080 at the origin, right() is 1919, so x is 1919 - 320 - 12 = 1587.
    move(area.right() - width() - kScreenMargin, area.bottom() - height() - kScreenMargin);
}

} // namespace plat

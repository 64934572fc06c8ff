/*
 * Paints two small pictures of a table at run time and shows them in a modal notice, with the
 * second one blinking. The constructor creates the labels, the layout and a timer that is set up
 * but not yet running. ShowModal starts the timer and runs the dialog's event loop, in which the
 * ticks toggle the drop picture, and the timer stops when that loop ends. Escape is handled apart
 * from the other ways of closing, so the caller can tell them apart by the result.
 */
#include "DragDropNoticeForm.h"

#include "mtUtilsForUI.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace {

constexpr QSize kPictureSize(150, 84);
// The rows start at y = 4 and end at 4 + 4 * 19 = 80, which leaves 4 of the 84 pixels below them.
// Change the height, the row count and the picture size together.
constexpr int kRowHeight = 19;
constexpr int kRows = 4;

// A small port table: four rows, one of them marked as the moved one.
void DrawRows(QPainter &APainter, int AMarkedRow, const QString &AMarkedName)
{
    const QStringList names = {QStringLiteral("Rotterdam"), QStringLiteral("Singapore"), QStringLiteral("Shanghai"),
                               QStringLiteral("Santos")};
    for (int row = 0; row < kRows; ++row) {
        const QRect cell(4, 4 + row * kRowHeight, kPictureSize.width() - 8, kRowHeight);
        const bool marked = row == AMarkedRow;
        APainter.fillRect(cell, marked ? QColor(0xEE, 0xEE, 0xEE) : Qt::white);
        APainter.setPen(QColor(0x98, 0x98, 0x98));
        // A one-pixel outline is drawn one pixel past the right and bottom of its rectangle, so
        // the rectangle is made smaller to stay inside the cell.
        APainter.drawRect(cell.adjusted(0, 0, -1, -1));
        APainter.setPen(marked ? Qt::black : QColor(0x60, 0x60, 0x60));
        QFont font = APainter.font();
        // Set for every row, since the font is read back from the painter and would carry the bold
        // type on to the rows after the marked one.
        font.setBold(marked);
        APainter.setFont(font);
        APainter.drawText(cell.adjusted(6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                          marked ? AMarkedName : names.at(row));
    }
}

// The mouse pointer, its tip at the point.
void DrawPointer(QPainter &APainter, const QPointF &ATip)
{
    QPainterPath arrow;
    arrow.moveTo(ATip);
    arrow.lineTo(ATip + QPointF(0, 16));
    arrow.lineTo(ATip + QPointF(4, 12));
    arrow.lineTo(ATip + QPointF(7, 19));
    arrow.lineTo(ATip + QPointF(9, 18));
    arrow.lineTo(ATip + QPointF(6, 11));
    arrow.lineTo(ATip + QPointF(11, 11));
    arrow.closeSubpath();
    // The hint, pen and brush stay changed on the painter, so both pictures draw the pointer last.
    APainter.setRenderHint(QPainter::Antialiasing);
    APainter.setPen(QPen(Qt::black, 1));
    APainter.setBrush(Qt::white);
    APainter.drawPath(arrow);
}

// The row taken with the mouse.
QPixmap DragPicture()
{
    QPixmap picture(kPictureSize);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    DrawRows(painter, 0, QStringLiteral("Rotterdam"));
    DrawPointer(painter, QPointF(90, 10));
    return picture;
}

// The same row let go two rows further down.
QPixmap DropPicture()
{
    QPixmap picture(kPictureSize);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    DrawRows(painter, 2, QStringLiteral("Rotterdam"));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x1a, 0x6f, 0xc9), 2));
    // The line runs down from the first row to y = 4 + 38 + 9 = 51, the middle of the third row,
    // which covers 42 to 61.
    const QPointF from(120, 14), to(120, 4 + 2 * kRowHeight + 9);
    painter.drawLine(from, to);
    painter.drawLine(to, to + QPointF(-4, -5));
    painter.drawLine(to, to + QPointF(4, -5));
    // The tip is 6 pixels below the top of its row, as in the drag picture, where it is at 4 + 6 =
    // 10.
    DrawPointer(painter, QPointF(90, 4 + 2 * kRowHeight + 6));
    return picture;
}

QLabel *Picture(QWidget *AParent, const QString &AName, const QPixmap &APixmap)
{
    auto *label = new QLabel(AParent);
    label->setObjectName(AName);
    label->setPixmap(APixmap);
    label->setFixedSize(APixmap.size());
    return label;
}

} // namespace

// The pictures are painted in the initializer list, and a QPixmap needs a QGuiApplication, so the
// application object must exist before the form.
TvyDragDropNoticeForm::TvyDragDropNoticeForm(QWidget *AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint),
      FDrag(Picture(this, QStringLiteral("imgDrag"), DragPicture())),
      FDrop(Picture(this, QStringLiteral("imgDrop"), DropPicture())),
      FFlicker(new QTimer(this))
{
    setObjectName(QStringLiteral("TvyDragDropNoticeForm"));
    setWindowTitle(QStringLiteral("Drag & Drop"));
    auto *layout = new QGridLayout(this);
    auto *information = new QLabel(this);
    information->setObjectName(QStringLiteral("imgInformation"));
    information->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    layout->addWidget(information, 0, 0);
    auto *title = new QLabel(QStringLiteral("You can move line by dragging the mouse."), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title, 0, 1, 1, 2);
    layout->addWidget(FDrag, 1, 1);
    layout->addWidget(FDrop, 1, 2);
    // The drop picture blinks in its place: the place stays when it is hidden.
    QSizePolicy keepPlace = FDrop->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    FDrop->setSizePolicy(keepPlace);
    // An explicitly hidden child stays hidden when its dialog is shown, so the picture first
    // appears at the first tick, one second after the start.
    FDrop->hide();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons, 2, 0, 1, 3);
    // The window follows the size the layout asks for. If the hidden picture gave up its place,
    // the window would change its size at each tick.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    FFlicker->setInterval(kFlickerInterval);
    connect(FFlicker, &QTimer::timeout, this, [this] { FDrop->setVisible(!FDrop->isVisible()); });
}

// Returns 1 (Accepted) for OK, 0 (Rejected) for the close box and kModalResultClose for Escape.
// The local object stops the timer on leaving, also when exec throws.
int TvyDragDropNoticeForm::ShowModal()
{
    struct TStopFlicker
    {
        QTimer &Timer;
        ~TStopFlicker() { Timer.stop(); }
    } stop{*FFlicker};
    FFlicker->start();
    return exec();
}

void TvyDragDropNoticeForm::keyPressEvent(QKeyEvent *AEvent)
{
    if (AEvent->key() == Qt::Key_Escape) {
        // The base class would turn Escape into reject() with the result 0, the same as the close
        // box, so the key must not reach it.
        done(kModalResultClose);
        return;
    }
    QDialog::keyPressEvent(AEvent);
}

void TvyDragDropNoticeForm::showEvent(QShowEvent *AEvent)
{
    QDialog::showEvent(AEvent);
    // The owner is null for a form created without one.
    CenterFormOnOwner(*this, parentWidget());
}

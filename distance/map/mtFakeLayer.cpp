/*
 * Freezes the look of a control by covering it with a sibling widget that carries a grabbed
 * picture of it, under an optional grey wash. TmtFakeLayer decides whether to show, and makes one
 * form that it reuses and moves between parents. The form grabs the control, stacks picture and
 * wash, and passes pointer events back through its owner's callbacks. Showing runs in a fixed
 * order: parent, capture, wash, then show and raise.
 */
#include "mtFakeLayer.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace {

// The grey effect: a translucent grey wash, stretched over the snapshot.
QPixmap GrayEffectPicture()
{
    QPixmap picture(169, 129);
    picture.fill(QColor(128, 128, 128, 110));
    return picture;
}

bool VisibleUpItsParents(const QWidget &AControl)
{
    // Each ancestor is asked in turn, because isHidden tells only of a widget's own state: a child
    // of a hidden parent is not itself hidden.
    for (const QWidget *widget = &AControl; widget; widget = widget->parentWidget()) {
        if (widget->isHidden())
            return false;
    }
    return true;
}

} // namespace

class TmtFakeLayerForm : public QWidget
{
public:
    TmtFakeLayerForm(TmtFakeLayer &AFakeLayer, QWidget *AParent)
        : QWidget(AParent), FFakeLayer(AFakeLayer), FFakeLayerImage(new QLabel(this)), FGrayEfect(new QLabel(this))
    {
        setWindowFlag(Qt::FramelessWindowHint);
        setWindowTitle(QStringLiteral("FakeLayerForm"));
        setMouseTracking(true);
        // Labels do not track moves made without a button held, so both are made transparent to
        // the mouse and the form gets the events directly.
        FFakeLayerImage->setAttribute(Qt::WA_TransparentForMouseEvents);
        FGrayEfect->setPixmap(GrayEffectPicture());
        FGrayEfect->setScaledContents(true);
        FGrayEfect->setAttribute(Qt::WA_TransparentForMouseEvents);
        FGrayEfect->hide();
        hide();
    }

    void CaptureControl(QWidget &AControl)
    {
        FFakeLayerImage->clear();
        // The control's geometry is relative to the parent that the form shares, so it is copied
        // unchanged. The labels sit inside the form and use rect(), which starts at (0, 0).
        setGeometry(AControl.geometry());
        FSnapshot = AControl.grab().toImage();
        FFakeLayerImage->setGeometry(rect());
        FFakeLayerImage->setPixmap(QPixmap::fromImage(FSnapshot));
    }

    void ShowGrayEffect()
    {
        FGrayEfect->setGeometry(rect());
        FGrayEfect->show();
        FGrayEfect->raise();
    }

    void ClearSnapshot()
    {
        FFakeLayerImage->clear();
        FSnapshot = QImage();
        FGrayEfect->hide();
    }

    const QImage &Snapshot() const { return FSnapshot; }
    bool GrayEffectShown() const { return !FGrayEfect->isHidden(); }

protected:
    void mouseMoveEvent(QMouseEvent *AEvent) override
    {
        if (FFakeLayer.OnMouseMove)
            FFakeLayer.OnMouseMove(&FFakeLayer, AEvent->modifiers(), AEvent->position().toPoint().x(),
                                   AEvent->position().toPoint().y());
    }
    void leaveEvent(QEvent *) override
    {
        if (FFakeLayer.OnMouseLeave)
            FFakeLayer.OnMouseLeave(&FFakeLayer);
    }

private:
    TmtFakeLayer &FFakeLayer;
    QLabel *FFakeLayerImage;
    QLabel *FGrayEfect;
    QImage FSnapshot;
};

TmtFakeLayer::TmtFakeLayer(QObject *AOwner) : QObject(AOwner)
{}

// The overlay lives in the covered control's parent, which may go first.
TmtFakeLayer::~TmtFakeLayer()
{
    // The guarded pointer is null once the parent has destroyed the form, and deleting null does
    // nothing.
    delete FFakeLayerForm.data();
}

void TmtFakeLayer::ShowFakeLayer(QWidget *AFakeLayerWinControl)
{
    if (!AFakeLayerWinControl || !VisibleUpItsParents(*AFakeLayerWinControl) || Shown())
        return;
    HideFakeLayer();
    // setParent takes the window flags again so that they are kept. It also hides the form, so the
    // show() further down is needed for a reused form too.
    if (!FFakeLayerForm)
        FFakeLayerForm = new TmtFakeLayerForm(*this, AFakeLayerWinControl->parentWidget());
    else if (FFakeLayerForm->parentWidget() != AFakeLayerWinControl->parentWidget())
        FFakeLayerForm->setParent(AFakeLayerWinControl->parentWidget(), FFakeLayerForm->windowFlags());
    FFakeLayerWinControl = AFakeLayerWinControl;
    FFakeLayerForm->CaptureControl(*AFakeLayerWinControl);
    if (FEfectType == TmtFakeType::ftGrayAndBackground)
        FFakeLayerForm->ShowGrayEffect();
    FFakeLayerForm->show();
    FFakeLayerForm->raise();
}

void TmtFakeLayer::HideFakeLayer()
{
    if (!Shown())
        return;
    FFakeLayerForm->hide();
    FFakeLayerForm->ClearSnapshot();
}

void TmtFakeLayer::CloseFakeLayer()
{
    if (FFakeLayerForm)
        FFakeLayerForm->close();
}

bool TmtFakeLayer::Shown() const
{
    return FFakeLayerForm && !FFakeLayerForm->isHidden();
}

QImage TmtFakeLayer::Snapshot() const
{
    return FFakeLayerForm ? FFakeLayerForm->Snapshot() : QImage();
}

bool TmtFakeLayer::GrayEffectShown() const
{
    return FFakeLayerForm && FFakeLayerForm->GrayEffectShown();
}

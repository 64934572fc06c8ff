/*
 * Lets the user pick one of three ECA options for a port in a modal dialog. ShowModal builds the
 * form on the stack, preselects SECAOption, places the form clear of a bottom taskbar and stores
 * the choice on OK. One number ties the parts together: the row in kItems is also the button id,
 * the suffix of the label's object name and the value cast to TmteSECAOption.
 */
#include "mtSECAOptions.h"

#include "mtUtilsForUI.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace {

struct TItem
{
    const char *Label;
    const char *Hint;
};

// The order is part of the logic, since a row's index becomes the option value; moving a row
// changes what a choice means.
constexpr TItem kItems[] = {
    {"Keep ECA regulation.", "Keep IMO and each country's ECA regulations."},
    {"Use ECA consumption at this port.",
     "Calculate with ECA consumption and price even if this port is not regulated as ECA."},
    {"Use ECA consumption to all of approaching route and in port.",
     "Calculate with ECA consumption and price even if this port and approaching route is not regulated as ECA."},
};

constexpr int kHintMs = 10000;

// A label that selects its radio item when clicked.
class TItemLabel : public QLabel
{
public:
    // Keeps a reference to the radio item, so the item must outlive the label's use; here both are
    // children of the same dialog.
    TItemLabel(const QString &AText, QRadioButton &AItem, QWidget *AParent) : QLabel(AText, AParent), FItem(AItem)
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *AEvent) override
    {
        // The button group is exclusive, so checking this item clears the others.
        if (AEvent->button() == Qt::LeftButton)
            FItem.setChecked(true);
        QLabel::mouseReleaseEvent(AEvent);
    }

private:
    QRadioButton &FItem;
};

} // namespace

TSECAOptionsForm::TSECAOptionsForm(QWidget *AOwner) : QDialog(AOwner, Qt::Tool), rdSECAOptions(new QButtonGroup(this))
{
    // At least the designed size; wider where the font needs it, so no item is cut.
    setMinimumSize(324, 104);
    auto *layout = new QGridLayout(this);
    for (int i = 0; i < 3; ++i) {
        auto *item = new QRadioButton(this);
        auto *label = new TItemLabel(QString::fromLatin1(kItems[i].Label), *item, this);
        label->setObjectName(QStringLiteral("lbItem%1").arg(i));
        for (QWidget *widget : {static_cast<QWidget *>(item), static_cast<QWidget *>(label)}) {
            widget->setToolTip(QString::fromLatin1(kItems[i].Hint));
            widget->setToolTipDuration(kHintMs);
        }
        rdSECAOptions->addButton(item, i);
        layout->addWidget(item, i, 0);
        layout->addWidget(label, i, 1);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    // Row 3 lies below the three items and spans both the radio and the text column.
    layout->addLayout(buttons, 3, 0, 1, 2);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TmteSECAOption TSECAOptionsForm::SelectedOption() const
{
    const int id = rdSECAOptions->checkedId();
    // checkedId is -1 while nothing is selected, which counts as the regulated default.
    return id < 0 ? mtesoSECARagulation : TmteSECAOption(id);
}

void TSECAOptionsForm::SelectOption(TmteSECAOption AValue)
{
    Item(AValue).setChecked(true);
}

// The group returns null for an unknown id, so AValue must be one of the three rows. The cast
// holds because the constructor adds only radio buttons.
QRadioButton &TSECAOptionsForm::Item(TmteSECAOption AValue) const
{
    return *static_cast<QRadioButton *>(rdSECAOptions->button(int(AValue)));
}

QWidget &TSECAOptionsForm::ItemLabel(TmteSECAOption AValue) const
{
    // Found by the object name given in the constructor; the two patterns must stay alike.
    return *findChild<QWidget *>(QStringLiteral("lbItem%1").arg(int(AValue)));
}

QPoint TmtSECAOptions::KeepAboveTaskbar(const QRect &ADialog, const QRect &AMonitor, const QRect &AAvailable)
{
    // Top plus height gives the edge just past the last row, whereas QRect::bottom() is one less.
    const int monitorBottom = AMonitor.top() + AMonitor.height();
    const int availableBottom = AAvailable.top() + AAvailable.height();
    // A taskbar along the bottom: it starts below half the monitor and spans to its right edge.
    const bool bottomTaskbar = availableBottom < monitorBottom
                               && availableBottom > AMonitor.top() + AMonitor.height() / 2
                               && AAvailable.right() == AMonitor.right();
    // On a 1920 x 1080 monitor with 1040 rows available the limit is 1040. A dialog 104 high at y
    // 980 would end at 1084, so it moves up to 936. The x position is never changed.
    const int limit = monitorBottom - (bottomTaskbar ? monitorBottom - availableBottom : 0);
    QPoint place = ADialog.topLeft();
    if (ADialog.top() + ADialog.height() > limit)
        place.setY(limit - ADialog.height());
    return place;
}

int TmtSECAOptions::ShowModal()
{
    TSECAOptionsForm form(ApplicationMainForm());
    // exec runs its own event loop, during which Form() gives other code access to the dialog.
    FSECAOptionsForm = &form;
    form.setWindowTitle(QStringLiteral("ECA Options - ") + PortName);
    form.SelectOption(SECAOption);
    QWidget *mainForm = ApplicationMainForm();
    const QScreen *screen = mainForm != nullptr ? mainForm->screen() : QGuiApplication::primaryScreen();
    const QRect dialog(QPoint(Left, Top), form.frameGeometry().size());
    form.move(screen != nullptr ? KeepAboveTaskbar(dialog, screen->geometry(), screen->availableGeometry())
                                : dialog.topLeft());
    const int result = form.exec();
    // Cancel leaves SECAOption as it was.
    if (result == QDialog::Accepted)
        SECAOption = form.SelectedOption();
    FSECAOptionsForm = nullptr;
    return result;
}

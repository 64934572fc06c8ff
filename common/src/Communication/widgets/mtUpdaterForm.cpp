/*
 * Builds the updater's dialog as a stack of pages and passes clicks on its buttons and link to the
 * updater, which does the work. The constructor creates the pages through AddPage and leaves the
 * labels that name the product or release empty. Prepare fills them from the updater and returns
 * to the first page, so it has to run before the texts are seen. SetPage and ShowPage then only
 * switch pages.
 */
#include "mtUpdaterForm.h"

#include "mtUpdater.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

// The order of the AddPage calls must match TPage, because SetPage and Page use its enumerators as
// indexes into the stack.
TUpdaterForm::TUpdaterForm(TmtUpdater &AUpdater)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), FUpdater(AUpdater)
{
    setWindowTitle(QStringLiteral("Software Update"));
    setFixedSize(379, 285);
    FPages = new QStackedWidget(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FPages);

    // findChild returns the first QHBoxLayout it meets. The button row from AddPage is added
    // before the date row of the release page, so the buttons land in the former.
    const auto button = [](QWidget *APage, const QString &AText, bool AEnabled) {
        auto *pushButton = new QPushButton(AText, APage);
        pushButton->setEnabled(AEnabled);
        APage->findChild<QHBoxLayout *>()->addWidget(pushButton);
        return pushButton;
    };
    QWidget *page = AddPage(QStringLiteral("Checking for Updates"), QString(), &FCheckingText);
    auto *marquee = new QProgressBar(page);
    // An empty range turns the bar into a busy indicator without a percentage.
    marquee->setRange(0, 0);
    // Position 2 comes after the heading (0) and the text label (1), ahead of the stretch.
    static_cast<QVBoxLayout *>(page->layout())->insertWidget(2, marquee);
    button(page, QStringLiteral("< &Back"), false);
    button(page, QStringLiteral("&Next >"), false);
    connect(button(page, QStringLiteral("&Cancel"), true), &QPushButton::clicked, this,
            [this] { FUpdater.UpdaterFormClose(false); });

    page = AddPage(QStringLiteral("No Updates Found"), QString(), &FNoUpdatesText);
    button(page, QStringLiteral("< &Back"), false);
    connect(button(page, QStringLiteral("&Finish"), true), &QPushButton::clicked, this,
            [this] { FUpdater.UpdaterFormClose(true); });

    page = AddPage(
        QStringLiteral("Update Available"),
        QStringLiteral("Update and enjoy better service.          If you fail updating, select \"Full Version\"."),
        &FAvailableTitle);
    // AddPage turns wrapping on. Here the name stays on one line, and SetTitle reduces the font
    // when it is too wide.
    FAvailableTitle->setWordWrap(false);
    FAvailableDate = new QLabel(page);
    auto *dateRow = new QHBoxLayout;
    dateRow->setContentsMargins(0, 0, 0, 0);
    dateRow->setSpacing(0);
    dateRow->addStretch();
    dateRow->addWidget(FAvailableDate);
    dateRow->addSpacing(kDateGap);
    static_cast<QVBoxLayout *>(page->layout())->insertLayout(2, dateRow);
    connect(button(page, QStringLiteral("Later"), true), &QPushButton::clicked, this, [this] { FUpdater.Later(); });
    connect(button(page, QStringLiteral("&Update"), true), &QPushButton::clicked, this, [this] { FUpdater.Update(); });
    connect(button(page, QStringLiteral("&Full Version"), true), &QPushButton::clicked, this,
            [this] { FUpdater.OpenFullVersionPage(); });

    AddPage(QStringLiteral("Downloading Update"), QString(), &FDownloadingText);

    page = AddPage(
        QStringLiteral("Update Download Finished"),
        QStringLiteral("The update was successfully downloaded and verified. Install will take about 10 seconds."),
        &FFinishedTitle);
    connect(button(page, QStringLiteral("L&ater"), true), &QPushButton::clicked, this, [this] { FUpdater.Later(); });
    FInstallNow = button(page, QStringLiteral(" Install Now"), true);
    connect(FInstallNow, &QPushButton::clicked, this, [this] {
        // The disabled button cannot start a second install while InstallNow runs. Cursor and
        // button are restored afterwards, so another try is possible if the dialog remains.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        FInstallNow->setEnabled(false);
        FUpdater.InstallNow();
        FInstallNow->setEnabled(true);
        QApplication::restoreOverrideCursor();
    });

    page = AddPage(QStringLiteral("Update Available"),
                   QStringLiteral("A new version is available.\r\nPlease download and install it at the link below."));
    auto *link = new QLabel(QStringLiteral("<a href=\"full\">Download Full Version</a>"), page);
    connect(link, &QLabel::linkActivated, this, [this] { FUpdater.OpenFullVersionPage(); });
    static_cast<QVBoxLayout *>(page->layout())->insertWidget(2, link);
    static_cast<QVBoxLayout *>(page->layout())
        ->insertWidget(3, new QLabel(QStringLiteral("Please close current software during installing."), page));
    connect(button(page, QStringLiteral("&Close"), true), &QPushButton::clicked, this,
            [this] { FUpdater.UpdaterFormClose(true); });
}

// Stacks heading, optional label (handed back through ATextLabel), optional fixed text, stretch
// and button row. The insert positions in the constructor depend on this order.
QWidget *TUpdaterForm::AddPage(const QString &AHeading, const QString &AText, QLabel **ATextLabel)
{
    auto *page = new QWidget(FPages);
    auto *layout = new QVBoxLayout(page);
    auto *heading = new QLabel(AHeading, page);
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
    layout->addWidget(heading);
    if (ATextLabel != nullptr) {
        *ATextLabel = new QLabel(page);
        (*ATextLabel)->setWordWrap(true);
        layout->addWidget(*ATextLabel);
    }
    if (!AText.isEmpty()) {
        auto *text = new QLabel(AText, page);
        text->setWordWrap(true);
        layout->addWidget(text);
    }
    layout->addStretch();
    layout->addLayout(new QHBoxLayout);
    FPages->addWidget(page);
    return page;
}

void TUpdaterForm::Prepare()
{
    const QString name = FUpdater.ProductName();
    FCheckingText->setText(
        QStringLiteral("$PRODUCT_NAME is now checking for updates...").replace(QLatin1String("$PRODUCT_NAME"), name));
    FNoUpdatesText->setText(
        QStringLiteral("There are no new updates avaliable. $PRODUCT_NAME may check periodically for new updates.")
            .replace(QLatin1String("$PRODUCT_NAME"), name));
    SetTitle(FUpdater.UpdateTitle());
    FPages->setCurrentIndex(tsCheckingForUpdates);
}

// Splits at the first separator: "Viewer 3 - May" has it at 8, so the name is "Viewer 3 " and the
// date, from 11 on, "May". Without a separator the whole title is the name and the date label is
// cleared.
void TUpdaterForm::SetTitle(const QString &ATitle)
{
    static const QString separator = QStringLiteral(" - ");
    const qsizetype split = ATitle.indexOf(separator);
    // The blank before the dash stays with the name, as the list writes it.
    const QString name = split < 0 ? ATitle : ATitle.left(split + 1);
    FAvailableTitle->setText(name);
    FAvailableDate->setText(split < 0 ? QString() : ATitle.mid(split + separator.size()));
    QFont font = FAvailableTitle->font();
    font.setBold(true);
    // Starting from the large size lets a short name grow back after a long one. Names wider than
    // 379 - 26 = 353 pixels get the smaller font.
    font.setPointSize(kTitlePointSize);
    if (QFontMetrics(font).horizontalAdvance(name) > width() - kTitleMargin)
        font.setPointSize(kNarrowTitlePointSize);
    FAvailableTitle->setFont(font);
    FFinishedTitle->setText(name);
    FDownloadingText->setText(QStringLiteral("Downloading ") + ATitle + QStringLiteral("..."));
}

void TUpdaterForm::SetPage(TPage APage)
{
    FPages->setCurrentIndex(APage);
}

void TUpdaterForm::ShowPage(TPage APage, bool AModeless)
{
    SetPage(APage);
    if (isVisible())
        return;
    // Changing window flags hides a visible widget in Qt, and new modality needs a fresh show, so
    // both are set only while hidden. A dialog already showing keeps its mode, whatever AModeless
    // says.
    setWindowFlag(Qt::WindowStaysOnTopHint, AModeless);
    setModal(!AModeless);
    show();
}

TUpdaterForm::TPage TUpdaterForm::Page() const
{
    return static_cast<TPage>(FPages->currentIndex());
}

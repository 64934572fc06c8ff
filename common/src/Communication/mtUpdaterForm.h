#pragma once

// The "Software Update" dialog of the updater: one page per step of an
// update, tabs hidden. Closing it only hides it; the updater owns it.

#include <QDialog>

class QLabel;
class QPushButton;
class QStackedWidget;
class TmtUpdater;

class TUpdaterForm : public QDialog
{
public:
    enum TPage { tsCheckingForUpdates, tsNoUpdatesFound, tsUpdateAvailable, tsDownloadingUpdate, tsUpdateDownloadFinished, tsUpdateFailed };

    explicit TUpdaterForm(TmtUpdater &AUpdater);

    // Replaces "$PRODUCT_NAME" and sets the title texts from the updater.
    void Prepare();
    // Shows the page; modeless and stay-on-top, or modal with normal style.
    void ShowPage(TPage APage, bool AModeless);
    TPage Page() const;
    QPushButton *InstallNowButton() const { return FInstallNow; }

protected:
    void reject() override { hide(); }

private:
    QWidget *AddPage(const QString &AHeading, const QString &AText, QLabel **ATextLabel = nullptr);

    TmtUpdater &FUpdater;
    QStackedWidget *FPages;
    QLabel *FCheckingText = nullptr;
    QLabel *FNoUpdatesText = nullptr;
    QLabel *FAvailableTitle = nullptr;
    QLabel *FDownloadingText = nullptr;
    QLabel *FFinishedTitle = nullptr;
    QPushButton *FInstallNow = nullptr;
};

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
    enum TPage {
        tsCheckingForUpdates,
        tsNoUpdatesFound,
        tsUpdateAvailable,
        tsDownloadingUpdate,
        tsUpdateDownloadFinished,
        tsUpdateFailed
    };

    explicit TUpdaterForm(TmtUpdater &AUpdater);

    // The margin that a title may leave to the dialog's edges before its
    // font is made smaller, and the gap of the date to the title's right edge.
    static constexpr int kTitleMargin = 26;
    static constexpr int kDateGap = 15;
    static constexpr int kTitlePointSize = 12;
    static constexpr int kNarrowTitlePointSize = 10;

    // Replaces "$PRODUCT_NAME" and sets the title texts from the updater.
    void Prepare();
    // A release title "<name> - <date>" goes to the title and the date label.
    void SetTitle(const QString &ATitle);
    void SetPage(TPage APage);
    // Sets the page and, unless the dialog is showing, shows it: modeless and
    // stay-on-top, or modal with normal style.
    void ShowPage(TPage APage, bool AModeless);
    TPage Page() const;
    QPushButton *InstallNowButton() const { return FInstallNow; }
    QLabel *TitleLabel() const { return FAvailableTitle; }
    QLabel *DateLabel() const { return FAvailableDate; }

protected:
    void reject() override { hide(); }

private:
    QWidget *AddPage(const QString &AHeading, const QString &AText, QLabel **ATextLabel = nullptr);

    TmtUpdater &FUpdater;
    QStackedWidget *FPages;
    QLabel *FCheckingText = nullptr;
    QLabel *FNoUpdatesText = nullptr;
    QLabel *FAvailableTitle = nullptr;
    QLabel *FAvailableDate = nullptr;
    QLabel *FDownloadingText = nullptr;
    QLabel *FFinishedTitle = nullptr;
    QPushButton *FInstallNow = nullptr;
};

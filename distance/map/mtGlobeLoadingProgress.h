#pragma once

// The overlay that hides the map while its data load: a title picture over
// a thin progress bar, both centred in a frame open at the bottom. The view
// lays it over its whole map and brings it to the front for a long load.

#include <QWidget>

#include <cstdint>

class QFrame;
class QLabel;
class QProgressBar;
class TmtGlobeLoadingProgress;

class TAtlasLoadingProgressFrame : public QWidget
{
public:
    explicit TAtlasLoadingProgressFrame(TmtGlobeLoadingProgress &AOwner);

    TmtGlobeLoadingProgress &mtGlobeLoadingProgress() const { return FmtGlobeLoadingProgress; }
    QFrame &panBody() const { return *FpanBody; }
    QLabel &imgLoadingTitle() const { return *FimgLoadingTitle; }
    QProgressBar &MapLoadGauge() const { return *FMapLoadGauge; }

protected:
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    void LayOut();
    // Centres the title and the bar and starts the bar again from 0.
    void panBodyResize();

    TmtGlobeLoadingProgress &FmtGlobeLoadingProgress;
    QFrame *FpanBody;
    QFrame *FpnlGlobeEmptyLeft;
    QFrame *FpnlGlobeEmptyRight;
    QFrame *FpnlGlobeEmptyTop;
    QLabel *FimgLoadingTitle;
    QProgressBar *FMapLoadGauge;
};

class TmtGlobeLoadingProgress : public QWidget
{
public:
    explicit TmtGlobeLoadingProgress(QWidget *AOwner = nullptr);

    std::int32_t Position() const { return FPosition; }
    // Shows the new position at once, without waiting for the event loop
    // that a long load keeps busy.
    void SetPosition(std::int32_t AValue);
    std::int32_t Min() const { return FMin; }
    void SetMin(std::int32_t AValue);
    std::int32_t Max() const { return FMax; }
    void SetMax(std::int32_t AValue);

    TAtlasLoadingProgressFrame &GlobeLoadingProgressFrame() const { return *FGlobeLoadingProgressFrame; }

protected:
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    TAtlasLoadingProgressFrame *FGlobeLoadingProgressFrame;
    std::int32_t FPosition = 0;
    std::int32_t FMax = 0;
    std::int32_t FMin = 0;
};

#pragma once

// A still picture over a control: a snapshot of the control, taken when the
// overlay is shown and laid exactly over it in the same parent, optionally
// dimmed by a grey picture. The map shows one over itself while it jumps to
// fit a route, so that the user does not see the intermediate redraws. The
// overlay is made on first show and hidden, not freed, by HideFakeLayer.

#include <QImage>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

enum class TmtFakeType : std::uint8_t { ftBackground, ftGrayAndBackground };

class TmtFakeLayerForm;

class TmtFakeLayer : public QObject
{
public:
    explicit TmtFakeLayer(QObject *AOwner = nullptr);
    ~TmtFakeLayer() override;
    TmtFakeLayer(const TmtFakeLayer &) = delete;
    TmtFakeLayer &operator=(const TmtFakeLayer &) = delete;

    QWidget *FakeLayerWinControl() const { return FFakeLayerWinControl; }
    void SetFakeLayerWinControl(QWidget *AValue) { FFakeLayerWinControl = AValue; }
    TmtFakeType EfectType() const { return FEfectType; }
    void SetEfectType(TmtFakeType AValue) { FEfectType = AValue; }

    // Nothing for no control, for one that is not visible up its parent
    // chain, or while the overlay is shown (the first snapshot stays).
    void ShowFakeLayer(QWidget *AFakeLayerWinControl);
    // Hides the overlay and drops its snapshot; nothing when it is not shown.
    void HideFakeLayer();
    void CloseFakeLayer();

    bool Shown() const;
    // Empty while hidden.
    QImage Snapshot() const;
    bool GrayEffectShown() const;

    // The pointer over the snapshot, relayed with this object as sender.
    std::function<void(QObject *ASender, Qt::KeyboardModifiers AShift, int AX, int AY)> OnMouseMove;
    std::function<void(QObject *ASender)> OnMouseLeave;

private:
    QPointer<TmtFakeLayerForm> FFakeLayerForm;
    QPointer<QWidget> FFakeLayerWinControl;
    TmtFakeType FEfectType = TmtFakeType::ftBackground;
};

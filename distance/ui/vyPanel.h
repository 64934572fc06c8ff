#pragma once

// A plain panel whose window is drawn composited (double-buffered as a
// whole), so that overlays on it do not flicker. Qt composes every widget
// into one back buffer; the extended style is kept so that callers that set
// or read it see the value they set.

#include <QFrame>

#include <cstdint>

class TvyPanel : public QFrame
{
    Q_OBJECT
public:
    // The composited bit of the extended window style.
    static constexpr std::uint32_t kCompositedStyle = 0x02000000;

    explicit TvyPanel(QWidget *AParent = nullptr);

    std::uint32_t ExStyle() const { return FExStyle; }
    void SetExStyle(std::uint32_t AValue);

private:
    std::uint32_t FExStyle = kCompositedStyle;
};

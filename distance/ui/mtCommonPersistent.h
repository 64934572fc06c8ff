#pragma once

// The "Do not show again." choice that the message box and the browser
// window offer, with the caption the box shows next to it.

#include <QString>

class TDoNotShowAgainOption
{
public:
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool AValue) { FEnabled = AValue; }
    // A blank caption stands for the default one.
    const QString &Caption() const { return FCaption; }
    void SetCaption(const QString &AValue) { FCaption = AValue.trimmed().isEmpty() ? DefaultCaption() : AValue; }
    bool Checked() const { return FChecked; }
    void SetChecked(bool AValue) { FChecked = AValue; }

    static QString DefaultCaption() { return QStringLiteral("Do not show again."); }

private:
    bool FEnabled = false;
    QString FCaption = DefaultCaption();
    bool FChecked = false;
};

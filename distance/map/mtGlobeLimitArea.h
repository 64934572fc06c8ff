#pragma once

// A navigating or warranty limit overlay: the limits of one file drawn by
// class as a faint wash, short code labels when the file ends with a limit
// of that class, and the full text of a limit on click. The worldwide
// overlay of a family also switches the family's overlay of US waters, so
// that the views show one family (INL or IWL) at a time.

#include "mtGlobeStyledArea.h"

class TmtGlobeLimitArea : public TmtGlobeStyledArea
{
public:
    // AName is the area layer ("INLArea"); its text layer and presenter
    // follow from it.
    TmtGlobeLimitArea(TmtGlobe &AGlobeModel, const QString &AName, qint32 AClassNo, std::vector<TmtAreaLabel> ALabels);

protected:
    // The text listed for the number; empty for any other.
    virtual QString ListedDescription(int ADesNo) const = 0;
    // The listed text with, in admin mode, its number on a line of its own.
    QString Description(int ADesNo) const;
    void ShowLimit(TAtlasObject *AGlobeObject) const;
    // The text layer just above the lakes, then these layers and those of
    // the family's overlay of US waters as the flag.
    void SetFamilyVisible(bool AValue, const QString &AUSAAreaLayer);
};

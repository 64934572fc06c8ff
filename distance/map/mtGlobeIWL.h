#pragma once

// The warranty limits (IWL) worldwide and in the St. Lawrence and Great Lakes
// waters.

#include "mtGlobeLimitArea.h"

class TmtGlobeIWL : public TmtGlobeLimitArea
{
public:
    explicit TmtGlobeIWL(TmtGlobe &AGlobeModel);

    // Also switches the overlay of US waters.
    void SetVisible(bool AValue) override;
    QString GetIWLDescription(int ADesNo) const { return Description(ADesNo); }
    void ObjectClickForIWLArea(TAtlasObject *AGlobeObject) const { ShowLimit(AGlobeObject); }

protected:
    QString ListedDescription(int ADesNo) const override;
};

class TmtGlobeIWLInUSA : public TmtGlobeLimitArea
{
public:
    explicit TmtGlobeIWLInUSA(TmtGlobe &AGlobeModel);

    void SetVisible(bool AValue) override;
    QString GetIWLInUSADescription(int ADesNo) const { return Description(ADesNo); }
    void ObjectClickForIWLInUSAArea(TAtlasObject *AGlobeObject) const { ShowLimit(AGlobeObject); }

protected:
    QString ListedDescription(int ADesNo) const override;
};

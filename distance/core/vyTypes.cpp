#include "vyTypes.h"

#include "mtError.h"

TvyrTyphoonPoint TvyrTyphoon::LastPoint() const
{
    if (Points.empty())
        throw EmtError(QStringLiteral("Typhoon has not any Point"));
    return Points.back();
}

double TvyrSecaNonSecaSet::Total() const
{
    return NonSeca + Seca;
}

double TvyrBunkerSet::Total() const
{
    return ((NormalMain + NormalSub) + ECAMain) + ECASub;
}

bool TvyrBunkerSet::IsEqual(const TvyrBunkerSet &AValue) const
{
    return NormalMain == AValue.NormalMain && NormalSub == AValue.NormalSub && ECAMain == AValue.ECAMain
        && ECASub == AValue.ECASub;
}

bool TvyrRPHistory::IsSame(const TvyrRPHistory &ARPHistory) const
{
    return SourceWPID == ARPHistory.SourceWPID && DestWPID == ARPHistory.DestWPID;
}

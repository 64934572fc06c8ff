/*
 * Translates the ECA option between table and dialog; the mappings are not exact inverses, since
 * vyesoSeca goes out as mtesoSECARagulation and comes back as vyesoNone.
 */
#include "vyPortTableEntry.h"

TmteSECAOption ToSECAOptionsChoice(TvyeSECAOption AOption)
{
    switch (AOption) {
    case vyesoNone:
    case vyesoSeca:
        return mtesoSECARagulation;
    case vyesoSecaInPort:
        return mtesoInSECA;
    case vyesoSecaInComingRoute:
        break;
    }
    return mtesoInSECAonComingRoute;
}

TvyeSECAOption FromSECAOptionsChoice(TmteSECAOption AChoice)
{
    switch (AChoice) {
    case mtesoSECARagulation:
        return vyesoNone;
    case mtesoInSECA:
        return vyesoSecaInPort;
    case mtesoInSECAonComingRoute:
        break;
    }
    return vyesoSecaInComingRoute;
}

#pragma once

// The installation's area files given to a map's area overlays in the order
// the distance map view gives them, which is the order they stack in:
// "llz.dat", "piracy.pgn", the lent polygon file object, "seca2.pgn",
// "localeca.pgn", "localeca2.pgn", "jwc.pgn", "erz.pgn", "hra.pgn",
// "woa.pgn", "iwl.pgn", "inl.pgn", "jwcsafe.pgn", "inlinusa.pgn",
// "iwlinusa.pgn", "polar.pgn". The base-map shapefiles that the view sets
// between them are not set here.

#include <QString>

class TmtGlobeProperties;
class TmtPGNFile;

void SetAreaFilePaths(TmtGlobeProperties &AProperties, const QString &AFolder, TmtPGNFile *APGNFile);

// For pictures of the overlays: every overlay shown, both limit families and
// China's waters included, which the views never show together.
void ShowEveryAreaLayer(TmtGlobeProperties &AProperties);

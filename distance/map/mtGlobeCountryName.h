#pragma once

// The names of continents, countries and territories on the map, in ten
// levels on the layers "CountryNameText1" to "CountryNameText10". The table
// is installation data: the build places each name well inside its
// country's largest part and writes "layers/CountryNames.txt" beside the
// program, one line "level<TAB>name<TAB>latitude<TAB>longitude" per label.

#include "mtGlobeNameLabels.h"

#include <QString>

#include <vector>

class TmtGlobe;

class TmtGlobeCountryName
{
public:
    explicit TmtGlobeCountryName(TmtGlobe &AOwner);

    bool Visible() const { return FVisible; }
    // On: the ten layers with their labels; off: the layers emptied. The
    // altitude rules are left to the sea labels, which the views set next.
    // Raises EAtlasException naming the table file when it cannot be read.
    void SetVisible(bool AValue);

    QString TableFile() const { return FTableFile; }
    void SetTableFile(const QString &AFileName) { FTableFile = AFileName; }

    // The rows of a table file in their order; raises EAtlasException with
    // the file and line of the first fault.
    static std::vector<TmtNameLabel> ReadTable(const QString &AFileName);

private:
    TmtGlobe &FGlobeModel;
    bool FVisible = false;
    QString FTableFile;
};

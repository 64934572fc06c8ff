#pragma once

// The lakes of the base map, layer "Lakes", titled from the table.

#include <QString>

class TmtGlobe;

class TmtGlobeLake
{
public:
    explicit TmtGlobeLake(TmtGlobe &AOwner) : FGlobeModel(AOwner) {}

    QString FilePath() const { return FFilePath; }
    // Builds "Lakes" with its presenter and loads the file; a blank path
    // or a missing file does nothing.
    void SetFilePath(const QString &AValue);
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue);

private:
    TmtGlobe &FGlobeModel;
    QString FFilePath;
    bool FVisible = true;
};

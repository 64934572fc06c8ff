#pragma once

// The rivers of the base map, layer "Rivers", titled from the table.

#include <QString>

class TmtGlobe;

class TmtGlobeRiver
{
public:
    explicit TmtGlobeRiver(TmtGlobe &AOwner) : FGlobeModel(AOwner) {}

    QString FilePath() const { return FFilePath; }
    // Builds "Rivers" with its presenter and loads the file; a blank path
    // or a missing file does nothing.
    void SetFilePath(const QString &AValue);
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue);

private:
    TmtGlobe &FGlobeModel;
    QString FFilePath;
    bool FVisible = true;
};

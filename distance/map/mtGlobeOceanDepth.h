#pragma once

// The ocean depth areas of the base map, layer "OceanDepth". The file's
// coordinates are stored ten thousand times too large and are divided on
// reading; the layer never shows titles.

#include <QString>

class TmtGlobe;

class TmtGlobeOceanDepth
{
public:
    explicit TmtGlobeOceanDepth(TmtGlobe &AOwner) : FGlobeModel(AOwner) {}

    QString FilePath() const { return FFilePath; }
    // Builds "OceanDepth" with its presenter and loads the file; a blank
    // path or a missing file does nothing.
    void SetFilePath(const QString &AValue);
    bool Visible() const { return FVisible; }
    // Also keeps the area texts of the exclusion and inland-limit layers
    // just above the depth areas, "ERZAreaText" first.
    void SetVisible(bool AValue);

private:
    TmtGlobe &FGlobeModel;
    QString FFilePath;
    bool FVisible = true;
};

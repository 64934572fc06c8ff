#pragma once

// The emission control areas on the map: the IMO areas, the local ECAs and
// China's territorial-water ECA from three polygon files, and the area of US
// waters from a shapefile, each as a faint green wash with maroon labels.
// Loaded into the polygon file object that the view lends (PGNFile), the
// three files are what fill that object's IMO, local and China local ECA
// lists, which the ECA distances and the SECA port index read afterwards.

#include "mtGlobeAreaLayer.h"

class TmtGlobeSECA : public TmtGlobeAreaLayer
{
public:
    explicit TmtGlobeSECA(TmtGlobe &AGlobeModel);
    ~TmtGlobeSECA() override;

    // The IMO areas; set it before FilePathForSECAInUAS, whose shapefile
    // lies in the "layers" folder beside this file.
    void SetFilePath(const QString &AValue) override;
    void SetVisible(bool AValue) override;

    QString FilePathForSECAInUAS() const { return FFilePathForSECAInUAS; }
    // Lent by the view before the paths are set; not owned. Without it the
    // object's own polygon file object is loaded.
    TmtPGNFile *PGNFile() const { return FPGNFile; }
    void SetPGNFile(TmtPGNFile *AValue) { FPGNFile = AValue; }

    bool VisibleTitle() const { return FVisibleTitle; }
    void SetVisibleTitle(bool AValue);
    bool LocalECAVisible() const { return FLocalECAVisible; }
    void SetLocalECAVisible(bool AValue);
    bool LocalECAVisibleTitle() const { return FLocalECAVisibleTitle; }
    void SetLocalECAVisibleTitle(bool AValue);
    QString LocalECAFilePath() const { return FLocalECAFilePath; }
    void SetLocalECAFilePath(const QString &AValue);
    bool ChinaLocalECAVisible() const { return FChinaLocalECAVisible; }
    void SetChinaLocalECAVisible(bool AValue);
    bool ChinaLocalECAVisibleTitle() const { return FChinaLocalECAVisibleTitle; }
    void SetChinaLocalECAVisibleTitle(bool AValue);
    QString ChinaLocalECAFilePath() const { return FChinaLocalECAFilePath; }
    void SetChinaLocalECAFilePath(const QString &AValue);

    struct TECAKind;

protected:
    // The steps of the IMO file.
    void AddLayers() override;
    void AddPresenters() override;
    void LoadAreas() override;

private:
    void LoadECAFile(const TECAKind &AKind, const QString &APath);
    void AddECALayers(const TECAKind &AKind);
    void AddECAPresenters(const TECAKind &AKind);
    void LoadECAAreas(const TECAKind &AKind, const QString &APath);
    void AddECALabel(const TECAKind &AKind, const TmtAreaLabel &ALabel) const;
    bool ECAVisible(const TECAKind &AKind) const;
    bool ECATitleVisible(const TECAKind &AKind) const;

    QString FFilePathForSECAInUAS;
    TmtPGNFile *FPGNFile = nullptr;
    bool FVisibleTitle = true;
    bool FLocalECAVisible = true;
    bool FLocalECAVisibleTitle = true;
    QString FLocalECAFilePath;
    bool FChinaLocalECAVisible = false;
    bool FChinaLocalECAVisibleTitle = true;
    QString FChinaLocalECAFilePath;
};

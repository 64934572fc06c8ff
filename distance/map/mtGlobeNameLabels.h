#pragma once

// Name labels on numbered label layers ("TheSeasText1", "CountryNameText3"):
// each label is a map object with only a title, drawn by its layer's first
// presenter, which draws no symbol and centres the title on the position.

#include "AtlasColors.h"
#include "FontStyles.h"

#include <QString>

#include <cstdint>
#include <vector>

class TmtGlobe;

struct TmtNameLabel
{
    QString Name;
    std::int32_t Level = 1;
    double Latitude = 0.0;
    double Longitude = 0.0;
};

struct TmtNameLabelLayers
{
    QString Prefix;
    std::int32_t Levels = 1;
    std::int32_t FontSize = 9;
    TFontStyles FontStyle;
    TColor FontColor = 0;
};

// Adds the layers (visible, titles shown) that are missing and gives each
// layer without a presenter its label presenter; then adds the labels to the
// layers that had none, in table order, so that showing labels that are
// already shown changes nothing.
void ShowNameLabels(TmtGlobe &AGlobe, const TmtNameLabelLayers &ALayers, const std::vector<TmtNameLabel> &ALabels);
// Frees the presenters and labels of the layers; the layers stay.
void ClearNameLabels(TmtGlobe &AGlobe, const TmtNameLabelLayers &ALayers);
QString NameLabelLayer(const TmtNameLabelLayers &ALayers, std::int32_t ALevel);

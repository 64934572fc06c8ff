#pragma once

// The pictures of typhoon track points. "Right" serves points north of the
// equator, "Left" those on it or south of it; each side has a plain, a
// passed and a remaining picture. Each map keeps its own copies: a setter
// copies the picture, and an empty picture empties the kept one.

#include <QImage>

class TmtGlobe;

class TmtGlobeTyphoonImages
{
public:
    explicit TmtGlobeTyphoonImages(TmtGlobe &AGlobeModel) : FGlobeModel(AGlobeModel) {}

    TmtGlobe &GlobeModel() const { return FGlobeModel; }
    const QImage &Left() const { return FLeft; }
    const QImage &LeftPass() const { return FLeftPass; }
    const QImage &LeftRemain() const { return FLeftRemain; }
    const QImage &Right() const { return FRight; }
    const QImage &RightPass() const { return FRightPass; }
    const QImage &RightRemain() const { return FRightRemain; }
    void SetLeft(const QImage &AValue) { FLeft = AValue; }
    void SetLeftPass(const QImage &AValue) { FLeftPass = AValue; }
    void SetLeftRemain(const QImage &AValue) { FLeftRemain = AValue; }
    void SetRight(const QImage &AValue) { FRight = AValue; }
    void SetRightPass(const QImage &AValue) { FRightPass = AValue; }
    void SetRightRemain(const QImage &AValue) { FRightRemain = AValue; }

private:
    TmtGlobe &FGlobeModel;
    QImage FRight, FLeftPass, FLeftRemain, FRightPass, FLeft, FRightRemain;
};

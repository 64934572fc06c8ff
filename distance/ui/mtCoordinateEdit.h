#pragma once

// A position entered as latitude and longitude in one of three notations
// on tab pages: degrees, minutes and seconds; degrees and decimal minutes;
// decimal degrees. The pages are kept in step, each field is limited, the
// focus moves on by itself once a field is full, the chosen page is
// remembered per user and every change is reported. Signs are never typed:
// the hemisphere boxes give them (N and E positive).

#include "mtcxComboBox.h"
#include "mtcxPersistentType.h"

#include <QHash>
#include <QWidget>

#include <array>
#include <functional>

class QKeyEvent;
class QLineEdit;
class QTabWidget;

enum TmtCoordinateEditorType {
    etDMS,
    etDM,
    etDecimal,
};

// The three pages with their fields.
class TCoordinateEditFrame : public QWidget
{
    Q_OBJECT
public:
    // Index 0 the latitude, 1 the longitude.
    struct TDMSFields
    {
        QLineEdit *Deg, *Min, *Sec, *SecDec;
        TmtcxComboBox *Dir;
    };
    struct TDMFields
    {
        QLineEdit *Deg, *Min, *MinDec, *MinDec1;
        TmtcxComboBox *Dir;
    };
    struct TDecimalFields
    {
        QLineEdit *Value;
        TmtcxComboBox *Dir;
    };

    explicit TCoordinateEditFrame(QWidget *AParent);

    QTabWidget *pcCoordinate;
    std::array<TDMSFields, 2> DMS{};
    std::array<TDMFields, 2> DM{};
    std::array<TDecimalFields, 2> Decimal{};
};

class TmtCoordinateEdit : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto kInputTypeValue = "Coordinate Input Type";

    // ASaveEditorType: the page choice is stored and restored.
    explicit TmtCoordinateEdit(QWidget *AParent = nullptr, bool ASaveEditorType = true);
    ~TmtCoordinateEdit() override;

    TmtCoordinateEditorType EditorType() const { return FEditorType; }
    void SetEditorType(TmtCoordinateEditorType AValue);

    // Read from the page shown, then written back to all three pages.
    double Latitude();
    double Longitude();
    void SetLatitude(double AValue);
    void SetLongitude(double AValue);
    bool Valid() const;
    // A first typed digit for the first field of the page shown.
    void SetChar(QChar AChar);
    void SetFocus();

    TCoordinateEditFrame &Frame() { return *FFrame; }
    // The first field of the page shown: latitude degrees or the decimal latitude.
    QLineEdit *FirstField() const;

    std::function<void(QObject *ASender, QKeyEvent &AKey)> OnKeyDown;
    std::function<void(QObject *ASender, QKeyEvent &AKey)> OnLonDirKeyDown;
    std::function<void(QObject *ASender, double ALatitude)> OnChangeLatitude;
    std::function<void(QObject *ASender, double ALongitude)> OnChangeLongitude;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;

private:
    enum TFieldKind {
        fkLatDegrees,
        fkLonDegrees,
        fkMinutes,
        fkHundredths,
        fkFreeDigits,
        fkDecimal,
        fkDirection,
    };

    double ReadCoordinate(int AAxis, int APage) const;
    void WriteCoordinate(int AAxis, double AValue);
    void WireField(QWidget *AField, TFieldKind AKind, int AAxis);
    bool FieldKeyPress(QLineEdit &AField, TFieldKind AKind, QKeyEvent &AKey);
    void FieldKeyReleased(QLineEdit &AField, TFieldKind AKind);
    void FieldPosted(QLineEdit *AField, TFieldKind AKind, int AAxis);
    void DirectionChosen(int AAxis, int AIndex);
    void PageChanging(int ANewPage);
    // The arrow keys' neighbours on each page: along a row, from the end of
    // the latitude row on to the longitude row, and up and down a column.
    void SetNeighbours(const QList<QList<QWidget *>> &ARows);
    static void MoveOn(QWidget &AField);

    TCoordinateEditFrame *FFrame;
    // The neighbours of the number fields (the hemisphere boxes keep their own).
    QHash<const QObject *, TFocusControl> FNeighbours;
    TmtCoordinateEditorType FEditorType = etDMS;
    bool FSaveEditorType;
    bool FSetChar = false;
    bool FSetActivePage = false;
    int FShownPage = 0;
};

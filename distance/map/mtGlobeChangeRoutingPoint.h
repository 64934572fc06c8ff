#pragma once

// The small window in which the user exchanges a routing point of a route
// for one of the routing points that the port data file pairs with it. The
// list holds "General" (no routing point) first, then the route's point and
// its alternatives in alphabetical order. Moving through the list previews
// the point under the cursor on the map through OnChange; reaching "General"
// with the keyboard asks the map to drop its preview.

#include "mtCustomPTDFile.h"
#include "mtGlobeEvents.h"

#include <QDialog>

#include <cstdint>
#include <functional>

class QGroupBox;
class QPushButton;
class QTreeWidget;

// Sender, the chosen point's way point and position (decimal degrees), and
// whether the form should follow the preview on the map.
using TRPChangeEvent =
    std::function<void(QObject *ASender, std::int32_t AWPID, long double ALon, long double ALat, bool AViewRPForm)>;

class TAtlasChangeRoutingPointForm : public QDialog
{
public:
    // A way point that the map never previews: choosing it raises no OnChange.
    static constexpr std::int32_t kUnpreviewedWPID = 53641;

    explicit TAtlasChangeRoutingPointForm(QWidget *AOwner);

    PPTD_PORT CurrentRP() const { return FCurrentRoutingPoint; }
    // Refills the list for the point: "General", then the point and its
    // alternatives sorted by caption, the point selected. Nil empties it.
    void SetCurrentRP(PPTD_PORT AValue);
    // Nil when nothing or "General" is selected.
    PPTD_PORT SelectedRP() const;
    TmtCustomPTDFile *PTDFile() const { return FPTDFile; }
    void SetPTDFile(TmtCustomPTDFile *AValue) { FPTDFile = AValue; }
    // The last item the user left selected; the list falls back to it when a
    // click lands on no item.
    std::int32_t LastIndex() const { return FLastIndex; }

    // A list caption: the record's name without its " (RP)" tail.
    static QString Caption(const _PTD_PORT &APort);

    TRPChangeEvent OnChange;
    TNotifyEvent OnClearSelectRoutingPoints;

    QGroupBox &ChangeRoutingPointFormBody() const { return *FChangeRoutingPointFormBody; }
    QTreeWidget &ListView1() const { return *FListView1; }
    QPushButton &btnOK() const { return *FbtnOK; }
    QPushButton &btnCancel() const { return *FbtnCancel; }

private:
    void FormCreate();
    void ListView1Click();
    void ListView1DblClick();
    // True when the key was the form's to handle.
    bool ListView1KeyDown(int AKey);
    void ListView1KeyUp(int AKey);

    std::int32_t SelectedIndex() const;
    void SelectIndex(std::int32_t AIndex);
    PPTD_PORT ItemData(std::int32_t AIndex) const;
    void RaiseChangeForSelection();

    QGroupBox *FChangeRoutingPointFormBody;
    QTreeWidget *FListView1 = nullptr;
    QPushButton *FbtnOK;
    QPushButton *FbtnCancel;
    PPTD_PORT FCurrentRoutingPoint = nullptr;
    std::int32_t FLastIndex = -1;
    TmtCustomPTDFile *FPTDFile = nullptr;
};

/*
 * Lays out the port table as a top strip, a grid with a footer and a bottom strip, and reports
 * what the user does through callbacks instead of changing the rows itself. Data comes in through
 * Refresh, which takes over the options, fills the model, then the totals, and finally the time
 * controls. FIsUpdating is raised meanwhile, so that signals caused by filling the controls are
 * not taken for user input. The port-name entry and the dialogs are plugged in after construction,
 * so the code here checks them for null before use.
 */
#include "vyPortTableFrame.h"

#include "HandlerGuard.h"
#include "mtCustomUtils.h"
#include "mtcxComboBox.h"
#include "mtcxCurrencyEdit.h"
#include "mtcxLabel.h"
#include "mtcxSpinEdit.h"
#include "mtUtilsForUI.h"
#include "vyPortTableEntry.h"
#include "vyPortTableGrid.h"
#include "vyViewUtils.h"

#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace {

// The data rows start at this offset inside the grid box, so the left line, the footer and the
// calendar's position are all worked out from it.
constexpr int kHeaderHeight = 20;

QFont BoldFont(const QWidget &AWidget)
{
    QFont font = AWidget.font();
    font.setBold(true);
    return font;
}

// Which column each footer total sits under, and how it aligns there.
struct FooterPlace
{
    const char *Name;
    int Column;
    Qt::Alignment Alignment;
};

// The order must match designTexts in BuildGridBox, which is read by the same running index. The
// names become the labels' object names, by which Label finds them again.
constexpr FooterPlace kFooterPlaces[] = {
    {"lbTotal", cxgcPortName, Qt::AlignLeft},
    {"lbTotalDistanceBottom", cxgcDistance, Qt::AlignRight},
    {"lbTotalSECADistanceBottom", cxgcSecaDistance, Qt::AlignRight},
    {"lbDistanceUnitBottom", cxgcWeather, Qt::AlignLeft},
    {"lbTotalSeaDuration", cxgcSeaDuration, Qt::AlignRight},
    {"lbTotalPortDuration", cxgcPortDuration, Qt::AlignRight},
    {"lbTotalPortCharge", cxgcPortCharge, Qt::AlignRight},
    {"lbTotalArrival", cxgcArrival, Qt::AlignLeft},
    {"lbTotalDeparture", cxgcDeparture, Qt::AlignLeft},
};

// Makes a separate item for each row, so that no two blank rows share one object.
TvyPortItemArray EmptyRows(int ACount)
{
    TvyPortItemArray rows;
    for (int i = 0; i < ACount; ++i)
        rows.push_back(std::make_shared<TvyPortTableItem>());
    return rows;
}

} // namespace

// The order of the build steps matters: WireEvents connects widgets that the three Build methods
// create, CurrentDisplayState reads the speed and time-zone boxes, and RecomputeHeights looks up
// the footer labels by name.
TvyPortTableFrame::TvyPortTableFrame(QWidget *AOwner) : QWidget(AOwner), FModel(new TvyPortTableModel(this))
{
    // The fixed column widths hold their texts at 8 points.
    QFont font = this->font();
    font.setPointSize(8);
    setFont(font);
    BuildTopStrip();
    BuildGridBox();
    BuildBottomStrip();
    WireEvents();
    // Placing the blank rows and the first focus is not a user action, so the flag keeps it from
    // reaching the callbacks.
    FIsUpdating = true;
    FModel->SetRows(EmptyRows(6), CurrentDisplayState());
    FGrid->FocusCell(0, cxgcPortName);
    FIsUpdating = false;
    RecomputeHeights();
}

TvyPortTableFrame::~TvyPortTableFrame() = default;

// The name is stored as the object name, which is the key that Label searches for; a label renamed
// here must be renamed at its lookups too.
TmtcxLabel *TvyPortTableFrame::AddLabel(const QString &AName, const QString &AText, QWidget *AParent)
{
    auto *label = new TmtcxLabel(AText, AParent);
    label->setObjectName(AName);
    return label;
}

// Searches the frame's children at every depth, so the caller need not know which strip holds the
// label. An unknown name throws instead of returning null, which lets callers use the reference
// without a check.
TmtcxLabel &TvyPortTableFrame::Label(const QString &AName) const
{
    auto *label = findChild<TmtcxLabel *>(AName);
    if (label == nullptr)
        throw std::logic_error("the port table has no label " + AName.toStdString());
    return *label;
}

void TvyPortTableFrame::BuildTopStrip()
{
    pnTop = new QWidget(this);
    pnTop->setObjectName(QStringLiteral("pnTop"));
    auto *layout = new QHBoxLayout(pnTop);
    layout->setContentsMargins(0, 0, 6, 0);
    layout->setSpacing(0);
    // The stretch comes first and takes all spare width, which pushes the chain of labels and
    // inputs to the right edge.
    layout->addStretch(1);
    AddLabel(QStringLiteral("lbTotalDistanceModified"), QString(), pnTop)
        ->setToolTip(QStringLiteral("Current Distance"));
    AddLabel(QStringLiteral("lbTotalDistanceTop"), QStringLiteral("0"), pnTop);
    AddLabel(QStringLiteral("lbTotalSECADistanceTop"), QStringLiteral("   (0)"), pnTop)
        ->setToolTip(QStringLiteral("ECA distance"));
    AddLabel(QStringLiteral("lblDistanceUnit"), QStringLiteral("NM"), pnTop);
    AddLabel(QStringLiteral("lbTotalDuration"), QStringLiteral("0"), pnTop);
    mtcxcDurationUnit = new TmtcxComboBox(pnTop);
    mtcxcDurationUnit->addItems({QStringLiteral("Days"), QStringLiteral("Hours")});
    AddLabel(QStringLiteral("lbSpeed"), QStringLiteral("Speed :"), pnTop);
    edDefaultSpeed = new TmtcxSpinEdit(pnTop);
    edDefaultSpeed->SetDecimalPlace(1);
    edDefaultSpeed->setRange(0.1, 99.0);
    edDefaultSpeed->setSingleStep(0.1);
    // This first value raises no callback, because WireEvents connects the box later.
    edDefaultSpeed->setValue(0.5);
    edDefaultSpeed->PlusOnly = true;
    edDefaultSpeed->setAlignment(Qt::AlignCenter);
    // Without keyboard tracking the box reports a typed speed once it is complete, on Enter or
    // loss of focus, and not after each digit: typing 14.5 does not first post 1 and 14.
    edDefaultSpeed->setKeyboardTracking(false);
    edDefaultSpeed->setFixedWidth(56);
    AddLabel(QStringLiteral("lbKnots"), QStringLiteral("kt's"), pnTop);
    AddLabel(QStringLiteral("lbWeatherFactor"), QStringLiteral("W.F :"), pnTop)
        ->setToolTip(QStringLiteral("Weather Factor"));
    edtDefaultWeatherFactor = new TmtcxCurrencyEdit(pnTop);
    edtDefaultWeatherFactor->SetDisplayFormat(0, QStringLiteral(" %"));
    // Three characters still admit 100 and more; DefaultWeatherFactorPosted brings such a value
    // down to 99.
    edtDefaultWeatherFactor->setMaxLength(3);
    edtDefaultWeatherFactor->PlusOnly = true;
    edtDefaultWeatherFactor->setFixedWidth(44);
    edtDefaultWeatherFactor->setAlignment(Qt::AlignCenter);
    // Click focus takes both inputs out of the Tab order, while a mouse click still reaches them.
    for (QWidget *notInTabOrder :
         {static_cast<QWidget *>(edDefaultSpeed), static_cast<QWidget *>(edtDefaultWeatherFactor)})
        notInTabOrder->setFocusPolicy(Qt::ClickFocus);
    // Left to right, with the gaps that keep the chain right-aligned.
    const std::initializer_list<std::pair<const char *, int>> chain = {{"lbTotalDistanceModified", 0},
                                                                       {"lbTotalDistanceTop", 0},
                                                                       {"lbTotalSECADistanceTop", 7},
                                                                       {"lblDistanceUnit", 24},
                                                                       {"lbTotalDuration", 5},
                                                                       {nullptr, 24},
                                                                       {"lbSpeed", 4},
                                                                       {nullptr, 4},
                                                                       {"lbKnots", 20},
                                                                       {"lbWeatherFactor", 4},
                                                                       {nullptr, 0}};
    // Each null name in the chain takes the next of these inputs, so their order and number must
    // agree with the nulls: the first null is the duration unit, the second the speed, the third
    // the weather factor.
    QWidget *const inputs[] = {mtcxcDurationUnit, edDefaultSpeed, edtDefaultWeatherFactor};
    int input = 0;
    for (const auto &[name, gap] : chain) {
        layout->addWidget(name != nullptr ? static_cast<QWidget *>(&Label(QString::fromLatin1(name)))
                                          : inputs[input++]);
        layout->addSpacing(gap);
    }
}

void TvyPortTableFrame::BuildGridBox()
{
    FGridBox = new QWidget(this);
    FGridBox->setObjectName(QStringLiteral("gbGrid"));
    FGrid = new TvyPortTableGrid(*FModel, FGridBox);
    FGrid->setFrameShape(QFrame::NoFrame);
    FGrid->horizontalHeader()->setFixedHeight(kHeaderHeight);
    // The line is a sibling of the grid and not a part of it; RecomputeHeights sets its size and
    // raises it above the grid.
    pnGridLeftLine = new QWidget(FGridBox);
    pnGridLeftLine->setAutoFillBackground(true);
    QPalette line = pnGridLeftLine->palette();
    line.setColor(QPalette::Window, vycolor::GridLeftLine);
    pnGridLeftLine->setPalette(line);
    FFooter = new QWidget(FGridBox);
    FFooter->setObjectName(QStringLiteral("GridFooter"));
    // A plain child widget does not paint its palette's Window colour unless it fills its own
    // background.
    FFooter->setAutoFillBackground(true);
    QPalette footer = FFooter->palette();
    footer.setColor(QPalette::Window, QColor(0xF4, 0xF4, 0xF4));
    FFooter->setPalette(footer);
    const QFont bold = BoldFont(*this);
    // Placeholder texts until the first FillTotals, one for each entry of kFooterPlaces and in the
    // same order.
    const QString designTexts[] = {QStringLiteral("Total"),
                                   QStringLiteral("0"),
                                   QStringLiteral("0"),
                                   QStringLiteral("NM"),
                                   QStringLiteral("0.00"),
                                   QStringLiteral("0.00"),
                                   QStringLiteral("0.00"),
                                   QStringLiteral("0000-00-00 00:00"),
                                   QStringLiteral("0000-00-00 00:00")};
    int i = 0;
    for (const FooterPlace &place : kFooterPlaces) {
        TmtcxLabel *label = AddLabel(QString::fromLatin1(place.Name), designTexts[i++], FFooter);
        label->setAlignment(place.Alignment | Qt::AlignVCenter);
        // Bold goes to the caption, the distance, both durations and the port charge; the ECA
        // distance, the unit and the two times keep the normal weight.
        if (place.Column == cxgcPortName || place.Column == cxgcDistance || place.Column == cxgcSeaDuration
            || place.Column == cxgcPortDuration || place.Column == cxgcPortCharge)
            label->setFont(bold);
    }
    Label(QStringLiteral("lbTotalSECADistanceBottom")).SetTextColor(vycolor::GreenText);
}

void TvyPortTableFrame::BuildBottomStrip()
{
    pnBottom = new QWidget(this);
    pnBottom->setObjectName(QStringLiteral("pnBottom"));
    auto *layout = new QHBoxLayout(pnBottom);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->setSpacing(10);
    // These names are repeated in WireEvents, which attaches the click handlers by them; a command
    // added here needs an entry there as well.
    const std::pair<const char *, const char *> commands[] = {{"lbClear", "Clear (F10)"},
                                                              {"lbMoveUp", "Move Up"},
                                                              {"lbMoveDown", "Move Down"},
                                                              {"lbInsertRow", "Insert Row"},
                                                              {"lbRemoveRow", "Remove Row"}};
    for (const auto &[name, caption] : commands) {
        TmtcxLabel *label = AddLabel(QString::fromLatin1(name), QString::fromLatin1(caption), pnBottom);
        label->setCursor(Qt::PointingHandCursor);
        label->PropertiesForMT().ForFlicker.SetDefaultTextColor(vycolor::LinkText);
        QFont underlined = label->font();
        underlined.setUnderline(true);
        label->setFont(underlined);
        layout->addWidget(label);
    }
    layout->addStretch(1);
    FPortLocalButton = new QToolButton(pnBottom);
    FPortLocalButton->setText(QStringLiteral("Port Local"));
    FPortLocalButton->setToolTip(QStringLiteral("Port local time"));
    FPCTimeButton = new QToolButton(pnBottom);
    FPCTimeButton->setText(QStringLiteral("PC Time"));
    FPCTimeButton->setToolTip(QStringLiteral("PC Time a Your PC time and your local time."));
    for (QToolButton *toggle : {FPortLocalButton, FPCTimeButton}) {
        toggle->setCheckable(true);
        toggle->setAutoRaise(false);
        layout->addWidget(toggle);
    }
    FTimeZoneBox = new QComboBox(pnBottom);
    FTimeZoneBox->setObjectName(QStringLiteral("vyTimeZoneComboBox"));
    FTimeZoneBox->setMinimumWidth(150);
    // The item data holds the zone's gap. kPortLocalGap is a marker for "each port's own time",
    // which TimeZoneChosen and ShowTimeDisplayState look for.
    FTimeZoneBox->addItem(QStringLiteral(" Port Local Time"), kPortLocalGap);
    layout->addWidget(FTimeZoneBox);

    // The actions look up the entry, the callback and the focused row when they are triggered,
    // since the entry and the callbacks can be set after the menu is built.
    PopupPort = new QMenu(this);
    PopupPort->addAction(QStringLiteral("&Find Port"), this, [this] {
        if (FEntry != nullptr)
            RunGuarded(this, [this] { FEntry->FindPort(FocusedRecordIndex()); });
    });
    PopupPort->addAction(QStringLiteral("&Coordinates"), this, [this] {
        if (FEntry != nullptr)
            RunGuarded(this, [this] { FEntry->EditCoordinates(FocusedRecordIndex(), TvyrCoordinates{}); });
    });
    PopupPort->addAction(QStringLiteral("C&ustom Port"), this, [this] {
        if (FOnCustomPortClick)
            RunGuarded(this, [this] { FOnCustomPortClick(this); });
    });
}

void TvyPortTableFrame::WireEvents()
{
    // The grid asks through a function and so sees the flag as it is at that moment, not a copy
    // from the time of wiring.
    FGrid->IsUpdating = [this] { return FIsUpdating; };
    FGrid->OnFocusedRowChanged = [this](int ARow) { RunGuarded(this, [this, ARow] { GridFocusedRowChanged(ARow); }); };
    FGrid->OnCalendarRequest = [this] { OpenCalendar(); };
    FGrid->OnSecaCellClick = [this](int ARow) { OpenSecaOptions(ARow); };
    FGrid->OnPassingPointClick = [this](int ARow) { OpenPassingPoints(ARow); };
    FGrid->OnPortButtonClick = [this](int ARow, int AButton) { PortButtonClicked(ARow, AButton); };
    FGrid->OnRowDropped = [this](int AFrom, int ATo) {
        if (FOnMoveRow)
            FOnMoveRow(this, AFrom, ATo);
    };
    FModel->OnValuePosted = [this](int ARow, int AColumn, double AValue) {
        RunGuarded(this, [this, ARow, AColumn, AValue] { GridValuePosted(ARow, AColumn, AValue); });
    };
    // Names posted while the rows are being filled are dropped here; for numbers GridValuePosted
    // makes the same check itself.
    FModel->OnPortNamePosted = [this](int ARow, const QString &AText) {
        if (FEntry != nullptr && !FIsUpdating)
            RunGuarded(this, [this, ARow, AText] { FEntry->PortNamePosted(ARow, AText); });
    };
    const std::pair<const char *, void (TvyPortTableFrame::*)()> commands[] = {
        {"lbClear", &TvyPortTableFrame::ClearClick},
        {"lbMoveUp", &TvyPortTableFrame::MoveUpClick},
        {"lbMoveDown", &TvyPortTableFrame::MoveDownClick},
        {"lbInsertRow", &TvyPortTableFrame::InsertRowClick},
        {"lbRemoveRow", &TvyPortTableFrame::RemoveRowClick}};
    // The init capture is needed because a lambda could not capture a structured binding by name
    // before C++20.
    for (const auto &[name, command] : commands)
        Label(QString::fromLatin1(name)).OnClick = [this, command = command](QObject *) { (this->*command)(); };
    // Wraps a handler without parameters, so that signals carrying an index or a value can be
    // connected to it; Qt lets a slot ignore trailing arguments.
    const auto guarded = [this](void (TvyPortTableFrame::*AHandler)()) {
        return [this, AHandler] { RunGuarded(this, [this, AHandler] { (this->*AHandler)(); }); };
    };
    // clicked comes from a click and not from setChecked, so ShowTimeDisplayState can set both
    // buttons without ending up here again.
    connect(FPortLocalButton, &QToolButton::clicked, this,
            [this] { RunGuarded(this, [this] { TimeDisplayChosen(vyedttPortLocal); }); });
    connect(FPCTimeButton, &QToolButton::clicked, this,
            [this] { RunGuarded(this, [this] { TimeDisplayChosen(vyedttPCTime); }); });
    // activated is emitted for a choice by the user and not for setCurrentIndex, so
    // SelectTimeZoneGap can move the selection silently.
    connect(FTimeZoneBox, &QComboBox::activated, this, guarded(&TvyPortTableFrame::TimeZoneChosen));
    // Unlike activated, this signal also follows setCurrentIndex, which FillTotals calls;
    // DurationUnitChosen therefore relies on FIsUpdating to tell the two apart.
    connect(mtcxcDurationUnit, &QComboBox::currentIndexChanged, this, guarded(&TvyPortTableFrame::DurationUnitChosen));
    connect(edDefaultSpeed, &QDoubleSpinBox::valueChanged, this, guarded(&TvyPortTableFrame::DefaultSpeedPosted));
    edtDefaultWeatherFactor->OnValuePosted = [this](QObject *) { DefaultWeatherFactorPosted(); };
    edtDefaultWeatherFactor->installEventFilter(this);
}

// Hands the new entry the port file, list parent and recent ports that were set while there was
// none, so the caller may set these before or after plugging it in. Null unplugs the entry from
// the frame and the grid.
void TvyPortTableFrame::SetPortFieldEntry(IvyPortFieldEntry *AEntry)
{
    FEntry = AEntry;
    FGrid->Entry = AEntry;
    if (FEntry == nullptr)
        return;
    FEntry->SetPTD(FPTD);
    FEntry->SetParentForListBox(FParentForListBox);
    FEntry->SetRecentlySelectedPortIDList(FRecentlySelectedPortIDList);
}

void TvyPortTableFrame::SetDialogs(IvyPortTableDialogs *ADialogs)
{
    FDialogs = ADialogs;
}

// The chosen gap has to be read before clear() discards the items. If the new list has no zone
// with that gap, the box stays on its first item, port local time, which Qt selects when an empty
// box gets its first entry.
void TvyPortTableFrame::SetTimeZoneEntries(const QList<QPair<QString, double>> &AZones)
{
    const QSignalBlocker blocker(FTimeZoneBox);
    const double chosen = GetTimeZoneGap();
    FTimeZoneBox->clear();
    FTimeZoneBox->addItem(QStringLiteral(" Port Local Time"), kPortLocalGap);
    for (const auto &[name, gap] : AZones)
        FTimeZoneBox->addItem(name, gap);
    SelectTimeZoneGap(chosen);
}

void TvyPortTableFrame::SetParentForListBox(QWidget *AValue)
{
    FParentForListBox = AValue;
    if (FEntry != nullptr)
        FEntry->SetParentForListBox(AValue);
}

int TvyPortTableFrame::FocusedRecordIndex() const
{
    return FGrid->FocusedRow();
}

// Once plugged in, the entry holds the list that counts; the frame's own copy answers only until
// then.
QList<int> TvyPortTableFrame::RecentlySelectedPortIDList() const
{
    return FEntry != nullptr ? FEntry->RecentlySelectedPortIDList() : FRecentlySelectedPortIDList;
}

// The value is kept here even when the entry receives it, because SetPortFieldEntry passes this
// copy to an entry plugged in later.
void TvyPortTableFrame::SetRecentlySelectedPortIDList(const QList<int> &AValue)
{
    FRecentlySelectedPortIDList = AValue;
    if (FEntry != nullptr)
        FEntry->SetRecentlySelectedPortIDList(AValue);
}

void TvyPortTableFrame::RaiseChangedPort(int AIndex, const std::shared_ptr<IvyPortData> &APort)
{
    if (FOnChangedPort)
        FOnChangedPort(this, AIndex, APort);
}

void TvyPortTableFrame::RaiseClearPortItem(int AIndex)
{
    if (FOnClearPortItem)
        FOnClearPortItem(this, AIndex);
}

void TvyPortTableFrame::RaisePortListFocusChanged(const void *APortPointer, bool AIsCustomPort)
{
    if (FOnPortListFocusChanged)
        FOnPortListFocusChanged(this, APortPointer, AIsCustomPort);
}

void TvyPortTableFrame::SetPTD(TmtPTDFile *AValue)
{
    FPTD = AValue;
    if (FEntry != nullptr)
        FEntry->SetPTD(AValue);
}

// A box without a current item gives an invalid variant, which is read as gap 0.
double TvyPortTableFrame::GetTimeZoneGap() const
{
    const QVariant gap = FTimeZoneBox->currentData();
    return gap.isValid() ? gap.toDouble() : 0.0;
}

// Gathers the state from the controls and fields as they are now. The distance unit has no field
// in the frame, so the model's present one is carried over, and Refresh replaces it with the unit
// from the options.
TvyPortTableDisplayState TvyPortTableFrame::CurrentDisplayState() const
{
    TvyPortTableDisplayState state;
    state.DistanceUnit = FModel->DisplayState().DistanceUnit;
    state.TimeType = FTimeType;
    state.DisplayTimeType = FDisplayTimeType;
    state.ChosenZoneGap = GetTimeZoneGap();
    state.PCTimeGap = TmtCustomUtils::LocalTimeGap();
    state.ShowPortTimeGap = FShowPortTimeGap;
    state.ShowFullCountryName = FShowFullCountryName;
    state.DefaultSpeed = edDefaultSpeed->value();
    return state;
}

void TvyPortTableFrame::Refresh(const TvyPortItemArray &APortItemArray,
                                const std::shared_ptr<IvyPortTableTotal> &APortTotal,
                                const TvyPortTableOptions &APortTableOptions, bool AShowPortTimeGap,
                                bool AShowFullCountryName)
{
    FIsUpdating = true;
    // The guard also runs when a step below throws, so the table can't stay deaf to input. The
    // flag is cleared before the focus moves to the grid.
    const auto finish = qScopeGuard([this] {
        FIsUpdating = false;
        SetFocus();
    });
    FPortItemList = APortItemArray;
    FTimeType = APortTableOptions.TimeType();
    FShowPortTimeGap = AShowPortTimeGap;
    FShowFullCountryName = AShowFullCountryName;
    // Must come before CurrentDisplayState, which reads the default speed back from this box.
    edDefaultSpeed->setValue(static_cast<double>(APortTableOptions.DefaultSpeed()));
    // The fraction is cut off, not rounded: a factor of 5.9 shows as 5.
    edtDefaultWeatherFactor->SetValue(static_cast<double>(delphi::Trunc(APortTableOptions.WeatherFactor())));

    TvyPortTableDisplayState state = CurrentDisplayState();
    state.DistanceUnit = APortTableOptions.DistanceUnit();
    // The model needs the new state first, because FillRows and FillTotals both take it from
    // there.
    FModel->SetDisplayState(state);
    FillRows(APortItemArray);
    RecomputeHeights();
    // A missing total is shown as a default-constructed one. The cast gives both branches the
    // interface type, so the reference binds to the object itself without a copy.
    const TvyPortTableTotal noTotals;
    FillTotals(APortTotal ? static_cast<const IvyPortTableTotal &>(*APortTotal) : noTotals);
    ShowTimeDisplayState();
}

// Collects the time gaps and the first departure that the totals and the calendar use, then swaps
// the rows while keeping the focus.
void TvyPortTableFrame::FillRows(const TvyPortItemArray &ARows)
{
    FFirstPortTimeGap = 0.0;
    FLastPortTimeGap = 0.0;
    FFirstPortDeparture = delphi::kUnsetDateTime;
    // The first gap comes from row 0 alone, the last from the lowest later row that has a port.
    // With gaps 9 in row 0, no port in row 1 and 1 in row 2, first is 9 and last is 1; with no
    // port after row 0, last stays 0.
    for (std::size_t i = 0; i < ARows.size(); ++i) {
        const IvyPortTableItem &row = *ARows[i];
        if (!row.IsExistPort())
            continue;
        if (i == 0) {
            FFirstPortTimeGap = row.GetPortData()->GetTimeGap();
            FFirstPortDeparture = row.GetDeparture();
        } else {
            FLastPortTimeGap = row.GetPortData()->GetTimeGap();
        }
    }
    // Read before SetRows replaces the rows. Afterwards the row is clamped to the new count: focus
    // on row 7 moves to row 4 when five rows remain, and a focus of -1 becomes row 0.
    const int focusedRow = FGrid->FocusedRow();
    const int focusedColumn = FGrid->FocusedColumn();
    FModel->SetRows(ARows, FModel->DisplayState());
    const int rows = static_cast<int>(ARows.size());
    if (rows > 0)
        FGrid->FocusCell(std::clamp(focusedRow, 0, rows - 1), focusedColumn);
}

// Has to follow FillRows, which works out the two port gaps used for the total arrival and
// departure texts.
void TvyPortTableFrame::FillTotals(const IvyPortTableTotal &ATotal)
{
    const TvyPortTableTotalTexts texts =
        PortTableTotalTexts(ATotal, FModel->DisplayState(), FFirstPortTimeGap, FLastPortTimeGap);
    Label(QStringLiteral("lbTotalSECADistanceTop")).setText(texts.TotalSECADistanceTop);
    Label(QStringLiteral("lbTotalDistanceTop")).setText(texts.TotalDistanceTop);
    Label(QStringLiteral("lbTotalDistanceTop")).setToolTip(texts.TotalDistanceTopHint);
    Label(QStringLiteral("lbTotalDistanceModified")).setText(texts.TotalDistanceModified);
    TmtcxLabel &bottom = Label(QStringLiteral("lbTotalDistanceBottom"));
    bottom.setText(texts.TotalDistanceBottom);
    // The normal colour is set explicitly, otherwise the red of an earlier fill would remain.
    bottom.SetTextColor(texts.TotalDistanceBottomRed ? vycolor::RedText : palette().color(QPalette::WindowText));
    Label(QStringLiteral("lbTotalSECADistanceBottom")).setText(texts.TotalSECADistanceBottom);
    Label(QStringLiteral("lblDistanceUnit")).setText(texts.DistanceUnit);
    Label(QStringLiteral("lbDistanceUnitBottom")).setText(texts.DistanceUnit);
    Label(QStringLiteral("lbTotalSeaDuration")).setText(texts.TotalSeaDuration);
    Label(QStringLiteral("lbTotalPortDuration")).setText(texts.TotalPortDuration);
    Label(QStringLiteral("lbTotalDuration")).setText(texts.TotalDuration);
    // Index 0 is days and 1 is hours, the order in which BuildTopStrip adds them and
    // DurationUnitChosen reads them.
    mtcxcDurationUnit->setCurrentIndex(FTimeType == vyettHours ? 1 : 0);
    Label(QStringLiteral("lbTotalArrival")).setText(texts.TotalArrival);
    Label(QStringLiteral("lbTotalDeparture")).setText(texts.TotalDeparture);
    Label(QStringLiteral("lbTotalPortCharge")).setText(texts.TotalPortCharge);
    // The header chain stays right-aligned to its new texts at once.
    pnTop->layout()->activate();
}

// Gaps are doubles, so they are compared with a small tolerance. Of several zones with the same
// gap the first in the list is selected; without a match the selection stays as it is.
void TvyPortTableFrame::SelectTimeZoneGap(double AGap)
{
    for (int i = 0; i < FTimeZoneBox->count(); ++i) {
        if (std::abs(FTimeZoneBox->itemData(i).toDouble() - AGap) < 1e-9) {
            FTimeZoneBox->setCurrentIndex(i);
            return;
        }
    }
}

// For any type other than port local or PC time the box keeps the user's zone and both buttons are
// released. The buttons toggle themselves when clicked, so setting both here is what keeps them
// exclusive.
void TvyPortTableFrame::ShowTimeDisplayState()
{
    if (FDisplayTimeType == vyedttPortLocal)
        SelectTimeZoneGap(kPortLocalGap);
    else if (FDisplayTimeType == vyedttPCTime)
        SelectTimeZoneGap(TmtCustomUtils::LocalTimeGap());
    FPortLocalButton->setChecked(FDisplayTimeType == vyedttPortLocal);
    FPCTimeButton->setChecked(FDisplayTimeType == vyedttPCTime);
}

// Derives all heights from the row count and all widths from the frame, so it runs after a change
// of rows as well as after a resize. Fixing the height can itself cause a resize event that calls
// this again; that ends there, because the same row count gives the same height.
void TvyPortTableFrame::RecomputeHeights()
{
    const int rows = FModel->rowCount();
    const int dataHeight = rows * TvyPortTableGrid::kRowHeight;
    const int boxHeight = dataHeight + kHeaderHeight + kFooterHeight + 4;
    FGridBox->setFixedHeight(boxHeight);
    setFixedHeight(boxHeight + kTopHeight + kBottomHeight);
    const int width = this->width();
    pnTop->setGeometry(0, 0, width, kTopHeight);
    FGridBox->setGeometry(0, kTopHeight, width, boxHeight);
    FGrid->setGeometry(0, 0, width, kHeaderHeight + dataHeight);
    // A hidden grid hears of its new size only when it shows: the footer labels need the widths now.
    FGrid->FitColumns();
    pnGridLeftLine->setGeometry(0, kHeaderHeight, 1, dataHeight);
    // The line covers the grid's leftmost pixel column, so it must lie above the grid to be seen.
    pnGridLeftLine->raise();
    FFooter->setGeometry(0, kHeaderHeight + dataHeight, width, kFooterHeight);
    pnBottom->setGeometry(0, kTopHeight + boxHeight, width, kBottomHeight);
    // Comes last, since the labels follow the column widths that FitColumns has just set.
    PlaceFooterLabels();
}

// The grid is frameless and starts at the same x as the footer, so column positions serve as
// footer positions. A column at 200 that is 60 wide gives a label at 202 of width 56, or for the
// port name at 204 of width 52.
void TvyPortTableFrame::PlaceFooterLabels()
{
    for (const FooterPlace &place : kFooterPlaces) {
        TmtcxLabel &label = Label(QString::fromLatin1(place.Name));
        const int left = FGrid->columnViewportPosition(place.Column);
        const int width = FGrid->columnWidth(place.Column);
        if (place.Column == cxgcPortName)
            label.setGeometry(left + 4, 0, width - 8, kFooterHeight);
        else
            label.setGeometry(left + 2, 0, width - 4, kFooterHeight);
    }
}

void TvyPortTableFrame::resizeEvent(QResizeEvent *AEvent)
{
    QWidget::resizeEvent(AEvent);
    RecomputeHeights();
}

bool TvyPortTableFrame::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // Every left click into the default weather factor selects its whole text.
    if (AWatched == edtDefaultWeatherFactor && AEvent->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(AEvent)->button() == Qt::LeftButton)
        edtDefaultWeatherFactor->selectAll();
    // The base filter returns false, so the edit still receives the release itself.
    return QWidget::eventFilter(AWatched, AEvent);
}

// Does nothing while the frame or its parent is hidden. Otherwise the grid takes the focus and an
// open suggestion list is closed, which also happens at the end of each Refresh of a visible
// table.
void TvyPortTableFrame::SetFocus()
{
    if (parentWidget() == nullptr || !parentWidget()->isVisible() || !isVisible())
        return;
    FGrid->setFocus();
    if (FEntry != nullptr)
        FEntry->HideList();
}

// An index outside the rows falls back to the focused row: -1 with the focus in row 3 goes to the
// port name of row 3. If no row has the focus either, nothing moves.
void TvyPortTableFrame::ChangeFocusedRecordIndex(int ARecordIndex)
{
    const int row = ARecordIndex >= 0 && ARecordIndex < FModel->rowCount() ? ARecordIndex : FGrid->FocusedRow();
    if (row >= 0)
        FGrid->FocusCell(row, cxgcPortName);
}

void TvyPortTableFrame::ChangeCustomPortArray(const TvyCustomPortArray &ACustomPortArray)
{
    if (FEntry != nullptr)
        FEntry->SetCustomPorts(ACustomPortArray);
}

// Passes a typed number to the callback of its column, in the unit that callback expects; columns
// not listed are ignored.
void TvyPortTableFrame::GridValuePosted(int ARow, int AColumn, double AValue)
{
    if (FIsUpdating)
        return;
    switch (AColumn) {
    // Weather factors are whole percents, so 12.7 is reported as 12.
    case cxgcWeather:
        if (FOnChangedWeatherFactor)
            FOnChangedWeatherFactor(this, ARow, static_cast<std::int32_t>(delphi::Trunc(AValue)));
        break;
    case cxgcSpeed:
        if (FOnChangedSpeed)
            FOnChangedSpeed(this, ARow, AValue);
        break;
    // Port time is reported in days whatever the table shows: 36 typed in hours goes out as 1.5.
    case cxgcPortDuration:
        if (FOnChangedPortDays)
            FOnChangedPortDays(this, ARow, FTimeType == vyettHours ? AValue / 24.0 : AValue);
        break;
    case cxgcPortCharge:
        if (FOnChangedPortCharge)
            FOnChangedPortCharge(this, ARow, AValue);
        break;
    default:
        break;
    }
}

// Focus on a row without a port is not reported, so the handler can count on the row having one.
void TvyPortTableFrame::GridFocusedRowChanged(int ARow)
{
    if (FIsUpdating || !FOnFocusedPortItemChanged)
        return;
    const IvyPortTableItem *row = FModel->Row(ARow);
    if (row != nullptr && row->IsExistPort())
        FOnFocusedPortItemChanged(this, ARow);
}

// The info button is dealt with first and needs no port. For the other button a row with
// coordinates opens the coordinates dialog directly, and any other row, blank ones included, gets
// the popup menu.
void TvyPortTableFrame::PortButtonClicked(int ARow, int AButton)
{
    if (AButton == TvyPortTableModel::cbInfo) {
        if (FOnPortInfoClick)
            FOnPortInfoClick(this, ARow);
        return;
    }
    const IvyPortTableItem *row = FModel->Row(ARow);
    if (row != nullptr && row->IsExistPort() && row->GetPortData()->GetPortType() == vyeptCoordinates) {
        if (FEntry != nullptr)
            FEntry->EditCoordinates(ARow, row->GetPortData()->GetCoordinates());
        // Returns even when no entry is plugged in, so a coordinates row never falls through to
        // the menu.
        return;
    }
    // popup() returns at once; the chosen action runs later and works on the row focused by then.
    PopupPort->popup(QCursor::pos());
}

void TvyPortTableFrame::ClearClick()
{
    if (!FOnClear)
        return;
    FOnClear(this);
    // The focus goes to the first row's port name, where a new voyage is typed in.
    ChangeFocusedRecordIndex(0);
}

// The row is only reported, and inserting it is up to the handler; without a handler the click has
// no effect. Removing and moving rows work the same way.
void TvyPortTableFrame::InsertRowClick()
{
    if (FOnInsert)
        FOnInsert(this, FocusedRecordIndex());
}

void TvyPortTableFrame::RemoveRowClick()
{
    if (FOnRemove)
        FOnRemove(this, FocusedRecordIndex());
}

void TvyPortTableFrame::MoveUpClick()
{
    if (!FOnMoveRow)
        return;
    // Read before the callback, which may refill the table and move the focus. In row 0 the
    // handler receives -1 as the target and must be ready for it, while the focus stays put.
    const int row = FocusedRecordIndex();
    FOnMoveRow(this, row, row - 1);
    if (row > 0)
        FGrid->FocusCell(row - 1, FGrid->FocusedColumn());
}

void TvyPortTableFrame::MoveDownClick()
{
    if (!FOnMoveRow)
        return;
    const int row = FocusedRecordIndex();
    FOnMoveRow(this, row, row + 1);
    // The row count is taken after the callback, so the focus follows the moved row only if that
    // row exists in the table as it is now. From the last row the handler receives a target equal
    // to the row count.
    if (row + 1 < FModel->rowCount())
        FGrid->FocusCell(row + 1, FGrid->FocusedColumn());
}

// The calendar sets the departure from the first port, so row 0 must hold a port, whichever row
// has the focus.
void TvyPortTableFrame::OpenCalendar()
{
    const IvyPortTableItem *first = FModel->Row(0);
    if (first == nullptr || !first->IsExistPort()) {
        ShowInformationBox(QStringLiteral("Input port name or coordinates first."), window());
        return;
    }
    if (FDialogs == nullptr)
        return;
    const QSize size = FDialogs->CalendarDialogSize();
    const QRect cell = FGrid->visualRect(FModel->index(0, cxgcDeparture));
    const int dataHeight = FModel->rowCount() * TvyPortTableGrid::kRowHeight;
    const int footerTop = kHeaderHeight + dataHeight;
    // A dialog taller than the rows ends at the footer's top edge and rises above the grid: with
    // 120 pixels of rows and a 300 pixel dialog, the top is 140 - 300 = -160. A lower one starts
    // right below the header, at 20.
    const int top = dataHeight < size.height() ? footerTop - size.height() : kHeaderHeight;
    // Subtracting the dialog's width puts its right edge at the left edge of the departure cell,
    // which stays visible.
    const QPoint screen = FGridBox->mapToGlobal(QPoint(FGrid->x() + cell.left() - size.width(), top));
    // A departure that is not above zero counts as not set, and the dialog then opens at the
    // current UTC time.
    const delphi::TDateTime shown = FFirstPortDeparture > 0 ? FFirstPortDeparture : TvyViewUtils::UtcNow();
    // The gap only affects how the dialog shows the time; the time passed in and the one returned
    // are both UTC.
    const double gap = DisplayGap(FModel->DisplayState(), FFirstPortTimeGap);
    const std::optional<delphi::TDateTime> chosen =
        FDialogs->ExecuteCalendar(screen, QStringLiteral("Departure"), shown, gap);
    if (chosen && FOnChangedDeparture)
        FOnChangedDeparture(this, *chosen);
    // The grid gets the focus back after a cancelled dialog too.
    FGrid->setFocus();
}

void TvyPortTableFrame::OpenSecaOptions(int ARow)
{
    const IvyPortTableItem *row = FModel->Row(ARow);
    if (row == nullptr || !row->IsExistPort() || FDialogs == nullptr)
        return;
    const QRect cell = FGrid->visualRect(FModel->index(ARow, cxgcSecaOption));
    // The dialog's top-left corner meets the cell's bottom-right corner, so the cell isn't
    // covered.
    const QPoint screen = FGrid->viewport()->mapToGlobal(cell.bottomRight());
    // Taken from the model's display text, so the dialog names the port just as the table does.
    const QString name = FModel->index(ARow, cxgcPortName).data(Qt::DisplayRole).toString();
    const std::optional<TmteSECAOption> chosen =
        FDialogs->ExecuteSecaOptions(screen, name, ToSECAOptionsChoice(row->GetSECAOption()));
    // Accepting the dialog raises the change even if the choice is the same as before; only
    // cancelling suppresses it.
    if (chosen && FOnChangedSecaOption)
        FOnChangedSecaOption(this, ARow, FromSECAOptionsChoice(*chosen));
}

// Builds a title of two lines, the previous row's port above this row's, naming both ends of the
// leg. Ports, custom ports and coordinates each keep their name in a different place; an area or a
// row without a port gives an empty line.
QString TvyPortTableFrame::PassingPointTitle(int ARow) const
{
    const auto line = [this](int AIndex) -> QString {
        const IvyPortTableItem *row = FModel->Row(AIndex);
        if (row == nullptr || !row->IsExistPort())
            return {};
        const IvyPortData &port = *row->GetPortData();
        switch (port.GetPortType()) {
        case vyeptPort:
            return port.GetName();
        case vyeptCustomPort:
            return port.GetCustomPort().PortName;
        case vyeptCoordinates:
            return TvyViewUtils::GetDisplayCoordinatesName(port.GetCoordinates());
        case vyeptArea:
            break;
        }
        return {};
    };
    // The line break is added even when one name is empty, so this row's port is on the second
    // line in every case.
    return line(ARow - 1) + QStringLiteral("\r\n") + line(ARow);
}

// Shows the names without taking an answer, so no callback follows and the row is not changed.
void TvyPortTableFrame::OpenPassingPoints(int ARow)
{
    const IvyPortTableItem *row = FModel->Row(ARow);
    if (row == nullptr || FDialogs == nullptr)
        return;
    QStringList names;
    for (const QString &name : row->GetChangedRPNames())
        names << name;
    FDialogs->ShowPassingPoints(PassingPointTitle(ARow), names);
}

// Stores the type and reports it, but repaints nothing: the cells, buttons and zone box follow at
// the next Refresh, which builds the display state from this field.
void TvyPortTableFrame::TimeDisplayChosen(TvyeDisplayTimeType AType)
{
    if (FIsUpdating)
        return;
    FDisplayTimeType = AType;
    if (FOnChangedDisplayTimeType)
        FOnChangedDisplayTimeType(this, AType);
}

void TvyPortTableFrame::TimeZoneChosen()
{
    // Exact comparison is sound here, because the marker was stored as item data and comes back
    // unaltered. Any real zone counts as vyedttUTC with the box's gap, even one whose gap equals
    // the PC's.
    TimeDisplayChosen(GetTimeZoneGap() == kPortLocalGap ? vyedttPortLocal : vyedttUTC);
}

// FTimeType is left alone here; Refresh sets it from the options, so until then typed port
// durations are still read in the old unit.
void TvyPortTableFrame::DurationUnitChosen()
{
    if (FIsUpdating || !FOnChangedTimeType)
        return;
    FOnChangedTimeType(this, mtcxcDurationUnit->currentIndex() == 1 ? vyettHours : vyettDays);
}

// Refresh sets the same box, so without the flag each refresh with a different speed would be
// reported as an edit.
void TvyPortTableFrame::DefaultSpeedPosted()
{
    if (!FIsUpdating && FOnChangedDefaultSpeed)
        FOnChangedDefaultSpeed(this, edDefaultSpeed->value());
}

void TvyPortTableFrame::DefaultWeatherFactorPosted()
{
    if (FIsUpdating)
        return;
    // The factor must stay below 100 percent, so a typed 100 or 250 becomes 99. The box is
    // corrected before its value is read for the callback, so the handler gets the capped number.
    if (edtDefaultWeatherFactor->Value() >= 100.0)
        edtDefaultWeatherFactor->SetValue(99.0);
    if (FOnChangedDefaultWeatherFactor)
        FOnChangedDefaultWeatherFactor(this, edtDefaultWeatherFactor->Value());
}

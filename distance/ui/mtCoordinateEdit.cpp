/*
 * Shows one position on three tab pages, as degrees-minutes-seconds, degrees-minutes and decimal
 * degrees, and converts between them. The field texts are the store of the value: ReadCoordinate()
 * computes a signed number for one page and WriteCoordinate() spreads a number over all three,
 * with axis 0 for latitude and 1 for longitude. Typing changes the current page alone; the others
 * catch up when the page changes or a coordinate is asked for. Keys pass through eventFilter(),
 * which checks them and moves the focus, while finished fields and chosen directions report
 * through OnChangeLatitude and OnChangeLongitude.
 */
#include "mtCoordinateEdit.h"

#include "DetachChildren.h"

#include "DelphiNumerics.h"
#include "mtCustomUtils.h"
#include "mtUtils.h"
#include "vyRegUtils.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTabWidget>

#include <cmath>

namespace {

constexpr double kTiny = 1e-7;
constexpr auto kFieldKind = "coordinateFieldKind";
constexpr auto kFieldAxis = "coordinateFieldAxis";

QLineEdit *NumberField(QWidget *AParent, const char *AName, int AMaxLength = 3)
{
    auto *field = new QLineEdit(AParent);
    field->setObjectName(QString::fromLatin1(AName));
    field->setAlignment(Qt::AlignCenter);
    field->setMaxLength(AMaxLength);
    field->setFixedWidth(AMaxLength > 3 ? 110 : 32);
    return field;
}

// Index 0 is the positive side, N or E, and index 1 the negative one; reading and writing tie the
// sign to the index, so the order of the items must stay.
TmtcxComboBox *DirectionBox(QWidget *AParent, const char *AName, int AAxis)
{
    auto *box = new TmtcxComboBox(AParent);
    box->setObjectName(QString::fromLatin1(AName));
    box->addItems(AAxis == 0 ? QStringList{QStringLiteral("N"), QStringLiteral("S")}
                             : QStringList{QStringLiteral("E"), QStringLiteral("W")});
    return box;
}

QWidget *Page(QTabWidget *ATabs, const QString &ATitle)
{
    auto *page = new QWidget(ATabs);
    ATabs->addTab(page, ATitle);
    return page;
}

void AddRow(QGridLayout *ALayout, int ARow, const QString &ALabel, const QList<QWidget *> &AWidgets)
{
    ALayout->addWidget(new QLabel(ALabel), ARow, 0);
    int column = 1;
    for (QWidget *widget : AWidgets)
        ALayout->addWidget(widget, ARow, column++);
}

double NumberOf(const QLineEdit *AField)
{
    return delphi::StrToFloatDef(AField->text().trimmed(), 0.0);
}

// Two digits from the field's whole value; empty counts as 0.
QString TwoDigits(const QLineEdit *AField)
{
    return QStringLiteral("%1").arg(qint64(NumberOf(AField)), 2, 10, QLatin1Char('0'));
}

QString AtLeastTwoDigits(int AValue)
{
    return QStringLiteral("%1").arg(AValue, 2, 10, QLatin1Char('0'));
}

// Degrees, then pairs of digits, from a packed D.MMSSss value.
QString PackedDigits(long double AValue)
{
    // Ten characters with three places before the point, so fixed positions can be cut: 12.3457
    // gives 012.345700 and then 012345700, with degrees at 0, minutes at 3, seconds at 5 and
    // hundredths at 7.
    return QString::asprintf("%010.6Lf", std::fabs(AValue)).remove(QLatin1Char('.'));
}

// Trailing zeros go, then the point: 12.5000000000 becomes 12.5 and 100.0000000000 becomes 100.
// The loop ends once the point is gone, which keeps the zeros of a whole number.
QString DecimalText(double AValue)
{
    QString text = QString::number(AValue, 'f', 10);
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    return text;
}

} // namespace

// Pages are added in the order of the TmtCoordinateEditorType values, because the tab index is
// compared with them and cast to that type.
TCoordinateEditFrame::TCoordinateEditFrame(QWidget *AParent) : QWidget(AParent), pcCoordinate(new QTabWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pcCoordinate);
    const QStringList labels = {QStringLiteral("Latitude:"), QStringLiteral("Longitude:")};

    QWidget *dms = Page(pcCoordinate, QStringLiteral("  DMS  "));
    dms->setObjectName(QStringLiteral("cxTSDMS"));
    auto *dmsLayout = new QGridLayout(dms);
    static const char *const dmsNames[2][5] = {{"edt60Deg1", "edt60Min1", "edt60Sec1", "edt60SecDec1", "cbxLatDir1"},
                                               {"edt60Deg2", "edt60Min2", "edt60Sec2", "edt60SecDec2", "cbxLonDir1"}};
    for (int axis = 0; axis < 2; ++axis) {
        TDMSFields &f = DMS[std::size_t(axis)];
        f = {NumberField(dms, dmsNames[axis][0]), NumberField(dms, dmsNames[axis][1]),
             NumberField(dms, dmsNames[axis][2]), NumberField(dms, dmsNames[axis][3]),
             DirectionBox(dms, dmsNames[axis][4], axis)};
        // Hidden yet in use: WriteCoordinate() stores the hundredths here and ReadCoordinate()
        // reads them back, so 56.10 seconds don't shrink to the 56 on show.
        f.SecDec->hide();
        AddRow(dmsLayout, axis, labels[axis],
               {f.Deg, new QLabel(QStringLiteral("\u00b0")), f.Min, new QLabel(QStringLiteral("'")), f.Sec,
                new QLabel(QStringLiteral("\"")), f.SecDec, f.Dir});
    }

    QWidget *dm = Page(pcCoordinate, QStringLiteral("  DM  "));
    dm->setObjectName(QStringLiteral("cxTSDM"));
    auto *dmLayout = new QGridLayout(dm);
    static const char *const dmNames[2][5] = {
        {"edt60Deg3", "edt60Min3", "edt60MinDec3", "edt60MinDec3_1", "cbxLatDir2"},
        {"edt60Deg4", "edt60Min4", "edt60MinDec4", "edt60MinDec4_1", "cbxLonDir2"}};
    for (int axis = 0; axis < 2; ++axis) {
        TDMFields &f = DM[std::size_t(axis)];
        f = {NumberField(dm, dmNames[axis][0]), NumberField(dm, dmNames[axis][1]), NumberField(dm, dmNames[axis][2]),
             NumberField(dm, dmNames[axis][3]), DirectionBox(dm, dmNames[axis][4], axis)};
        f.MinDec1->hide();
        AddRow(dmLayout, axis, labels[axis],
               {f.Deg, new QLabel(QStringLiteral("\u00b0")), f.Min, new QLabel(QStringLiteral(".")), f.MinDec,
                f.MinDec1, new QLabel(QStringLiteral("'")), f.Dir});
    }

    QWidget *decimal = Page(pcCoordinate, QStringLiteral(" Decimal "));
    decimal->setObjectName(QStringLiteral("cxTSDecimal"));
    auto *decimalLayout = new QGridLayout(decimal);
    static const char *const decimalNames[2][2] = {{"edt100Lat", "cbxLatDir3"}, {"edt100Lon", "cbxLonDir3"}};
    for (int axis = 0; axis < 2; ++axis) {
        TDecimalFields &f = Decimal[std::size_t(axis)];
        // Room for ten characters; QLineEdit cuts longer text, so a value such as 123.4567890123
        // is kept as 123.456789.
        f = {NumberField(decimal, decimalNames[axis][0], 10), DirectionBox(decimal, decimalNames[axis][1], axis)};
        f.Value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        AddRow(decimalLayout, axis, labels[axis], {f.Value, f.Dir});
    }
}

TmtCoordinateEdit::TmtCoordinateEdit(QWidget *AParent, bool ASaveEditorType)
    : QWidget(AParent), FFrame(new TCoordinateEditFrame(this)), FSaveEditorType(ASaveEditorType)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(237, 98);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FFrame);
    for (int axis = 0; axis < 2; ++axis) {
        const auto &dms = FFrame->DMS[std::size_t(axis)];
        const auto &dm = FFrame->DM[std::size_t(axis)];
        const auto &decimal = FFrame->Decimal[std::size_t(axis)];
        const TFieldKind degrees = axis == 0 ? fkLatDegrees : fkLonDegrees;
        WireField(dms.Deg, degrees, axis);
        WireField(dms.Min, fkMinutes, axis);
        WireField(dms.Sec, fkMinutes, axis);
        WireField(dms.SecDec, fkHundredths, axis);
        WireField(dm.Deg, degrees, axis);
        WireField(dm.Min, fkMinutes, axis);
        WireField(dm.MinDec, fkFreeDigits, axis);
        WireField(dm.MinDec1, fkFreeDigits, axis);
        WireField(decimal.Value, fkDecimal, axis);
        // activated fires only on the user's choice, so boxes set from code don't come back
        // through DirectionChosen().
        for (QComboBox *box : {dms.Dir, dm.Dir, decimal.Dir}) {
            WireField(box, fkDirection, axis);
            connect(box, &QComboBox::activated, this, [this, axis](int AIndex) { DirectionChosen(axis, AIndex); });
        }
    }
    for (int page = etDMS; page <= etDecimal; ++page) {
        QList<QList<QWidget *>> rows;
        for (std::size_t axis = 0; axis < 2; ++axis) {
            const auto &dms = FFrame->DMS[axis];
            const auto &dm = FFrame->DM[axis];
            const auto &decimal = FFrame->Decimal[axis];
            // The hidden further digits take no part.
            if (page == etDMS)
                rows.append({dms.Deg, dms.Min, dms.Sec, dms.Dir});
            else if (page == etDM)
                rows.append({dm.Deg, dm.Min, dm.MinDec, dm.Dir});
            else
                rows.append({decimal.Value, decimal.Dir});
        }
        SetNeighbours(rows);
    }
    FFrame->pcCoordinate->installEventFilter(this);
    connect(FFrame->pcCoordinate, &QTabWidget::currentChanged, this, &TmtCoordinateEdit::PageChanging);
    // The signal is already connected, so restoring a stored page other than the current one runs
    // PageChanging() and keeps FShownPage and FEditorType in step. A number outside 0 to 2 is
    // ignored.
    const QString key = DistanceRegistryKey();
    const QString name = QString::fromLatin1(kInputTypeValue);
    if (FSaveEditorType && TvyRegUtils::ExistsValue(name, key)) {
        const int page = TvyRegUtils::GetInteger(name, 0, key);
        if (page >= 0 && page <= 2)
            FFrame->pcCoordinate->setCurrentIndex(page);
    }
    // Set last, as PageChanging() saves the page only with this flag on.
    FSetActivePage = true;
}

// Left and right run through the fields of all rows as one chain, so right of the latitude
// direction comes the longitude degrees; the chain's ends have no neighbour. Up and down keep the
// column in the adjacent row, with null where that row is missing or shorter. Direction boxes
// carry their own neighbours, while those of line edits are looked up in FNeighbours on a key
// press.
void TmtCoordinateEdit::SetNeighbours(const QList<QList<QWidget *>> &ARows)
{
    QList<QWidget *> chain;
    for (const QList<QWidget *> &row : ARows)
        chain += row;
    for (qsizetype row = 0; row < ARows.size(); ++row) {
        for (qsizetype column = 0; column < ARows[row].size(); ++column) {
            QWidget *field = ARows[row][column];
            const qsizetype place = chain.indexOf(field);
            TFocusControl neighbours;
            neighbours.FocusControlOnEnter.reset();
            neighbours.mtLeft = place > 0 ? chain[place - 1] : nullptr;
            neighbours.mtRight = place + 1 < chain.size() ? chain[place + 1] : nullptr;
            neighbours.mtUp = row > 0 ? ARows[row - 1].value(column) : nullptr;
            neighbours.mtDown = row + 1 < ARows.size() ? ARows[row + 1].value(column) : nullptr;
            if (auto *box = qobject_cast<TmtcxComboBox *>(field))
                box->FocusControl() = neighbours;
            else
                FNeighbours.insert(field, neighbours);
        }
    }
}

void TmtCoordinateEdit::SetEditorType(TmtCoordinateEditorType AValue)
{
    FFrame->pcCoordinate->setCurrentIndex(int(AValue));
}

void TmtCoordinateEdit::WireField(QWidget *AField, TFieldKind AKind, int AAxis)
{
    AField->setProperty(kFieldKind, int(AKind));
    AField->setProperty(kFieldAxis, AAxis);
    AField->installEventFilter(this);
    if (auto *edit = qobject_cast<QLineEdit *>(AField))
        connect(edit, &QLineEdit::editingFinished, this,
                [this, edit, AKind, AAxis] { FieldPosted(edit, AKind, AAxis); });
}

// Glues the fields of the page into a packed number, converts it and applies the sign. On the DMS
// page 12, 34, 57 with hidden 00 becomes 12.345700 and then 12.5825, negative for S or W. Blank
// degrees give 0 whatever the other fields hold, while blank minutes or seconds count as 0. APage
// may differ from the page on show, which PageChanging() needs.
double TmtCoordinateEdit::ReadCoordinate(int AAxis, int APage) const
{
    const auto &dms = FFrame->DMS[std::size_t(AAxis)];
    const auto &dm = FFrame->DM[std::size_t(AAxis)];
    const auto &decimal = FFrame->Decimal[std::size_t(AAxis)];
    const double d = decimal.Dir->currentIndex() == 1 ? -NumberOf(decimal.Value) : NumberOf(decimal.Value);
    if (APage == etDecimal)
        return d;
    if (APage == etDMS) {
        if (dms.Deg->text().trimmed().isEmpty())
            return 0.0;
        const QString packed = QString::number(qint64(NumberOf(dms.Deg))) + QLatin1Char('.') + TwoDigits(dms.Min)
                               + TwoDigits(dms.Sec) + TwoDigits(dms.SecDec);
        double value = double(TmtCustomUtils::DMS2Decimal(delphi::StrToFloatDef(packed, 0.0)));
        if (dms.Dir->currentIndex() == 1)
            value = -value;
        TmtrDMS fromValue, fromDecimal;
        mtUtils::DecimalToDMS(fromValue, value);
        mtUtils::DecimalToDMS(fromDecimal, d);
        // The decimal field can hold more digits than the DMS fields. When both mean the same DMS
        // value it wins, so switching pages back and forth doesn't round the position.
        return fromValue == fromDecimal ? d : value;
    }
    if (dm.Deg->text().trimmed().isEmpty())
        return 0.0;
    const QString packed = QString::number(qint64(NumberOf(dm.Deg))) + QLatin1Char('.') + TwoDigits(dm.Min)
                           + TwoDigits(dm.MinDec) + TwoDigits(dm.MinDec1);
    double value = double(TmtCustomUtils::DM2Decimal(delphi::StrToFloatDef(packed, 0.0)));
    if (dm.Dir->currentIndex() == 1)
        value = -value;
    TmtrDM fromValue, fromDecimal;
    mtUtils::DecimalToDM(fromValue, value);
    mtUtils::DecimalToDM(fromDecimal, d);
    return fromValue == fromDecimal ? d : value;
}

// Fills every page from one signed number. The sign goes into the direction boxes, with 0 counted
// as N or E, and the fields get the size without it. Texts set here emit no editingFinished, so no
// change callback runs.
void TmtCoordinateEdit::WriteCoordinate(int AAxis, double AValue)
{
    const double limit = AAxis == 0 ? 90.0 : 180.0;
    const auto &dms = FFrame->DMS[std::size_t(AAxis)];
    const auto &dm = FFrame->DM[std::size_t(AAxis)];
    const auto &decimal = FFrame->Decimal[std::size_t(AAxis)];
    for (QComboBox *box : {dms.Dir, dm.Dir, decimal.Dir})
        box->setCurrentIndex(AValue >= 0 ? 0 : 1);
    double v = std::min(std::abs(AValue), limit);
    if (v <= kTiny)
        v = 0.0;

    const QString dmsDigits = PackedDigits(TmtCustomUtils::Decimal2DMS(v));
    int minutes = dmsDigits.mid(3, 2).toInt();
    int seconds = dmsDigits.mid(5, 2).toInt();
    // Seconds digits of 60 carry over: 34 minutes 60 seconds is shown as 35 and 00.
    if (seconds >= 60) {
        seconds = 0;
        ++minutes;
    }
    dms.Deg->setText(AtLeastTwoDigits(dmsDigits.left(3).toInt()));
    dms.Min->setText(AtLeastTwoDigits(minutes));
    dms.Sec->setText(AtLeastTwoDigits(seconds));
    dms.SecDec->setText(dmsDigits.mid(7, 2));

    // DM digits are minutes with a four-place fraction: 12.575 degrees is 12 degrees 34.5 minutes,
    // packed 012345000, and gives 34, 50 and the hidden 00.
    const QString dmDigits = PackedDigits(TmtCustomUtils::Decimal2DM(AValue));
    dm.Deg->setText(AtLeastTwoDigits(dmDigits.left(3).toInt()));
    dm.Min->setText(dmDigits.mid(3, 2));
    dm.MinDec->setText(dmDigits.mid(5, 2));
    dm.MinDec1->setText(dmDigits.mid(7, 2));

    decimal.Value->setText(DecimalText(v));
}

// Reading also writes the value to all pages of this axis. Blank degrees thereby turn into 00 and
// Valid() finds them filled, so a caller that cares about blank input asks Valid() first.
double TmtCoordinateEdit::Latitude()
{
    const double value = ReadCoordinate(0, FFrame->pcCoordinate->currentIndex());
    WriteCoordinate(0, value);
    return value;
}

double TmtCoordinateEdit::Longitude()
{
    const double value = ReadCoordinate(1, FFrame->pcCoordinate->currentIndex());
    WriteCoordinate(1, value);
    return value;
}

void TmtCoordinateEdit::SetLatitude(double AValue)
{
    WriteCoordinate(0, AValue);
}

void TmtCoordinateEdit::SetLongitude(double AValue)
{
    WriteCoordinate(1, AValue);
}

// Looks at the degrees or the decimal value of the page on show only; blank minutes and seconds
// are allowed because they read as 0.
bool TmtCoordinateEdit::Valid() const
{
    const int page = FFrame->pcCoordinate->currentIndex();
    auto filled = [](const QLineEdit *AField) { return !AField->text().trimmed().isEmpty(); };
    if (page == etDMS)
        return filled(FFrame->DMS[0].Deg) && filled(FFrame->DMS[1].Deg);
    if (page == etDM)
        return filled(FFrame->DM[0].Deg) && filled(FFrame->DM[1].Deg);
    return filled(FFrame->Decimal[0].Value) && filled(FFrame->Decimal[1].Value);
}

QLineEdit *TmtCoordinateEdit::FirstField() const
{
    switch (FFrame->pcCoordinate->currentIndex()) {
    case etDMS:
        return FFrame->DMS[0].Deg;
    case etDM:
        return FFrame->DM[0].Deg;
    default:
        return FFrame->Decimal[0].Value;
    }
}

// Replaces the first field's text with one digit; other characters are ignored. FSetChar then
// makes showEvent() put the cursor behind it, so the next key continues the number: 4, then 5
// gives 45.
void TmtCoordinateEdit::SetChar(QChar AChar)
{
    if (AChar.isNull() || !AChar.isDigit())
        return;
    FSetChar = true;
    FirstField()->setText(QString::number(AChar.digitValue()));
}

void TmtCoordinateEdit::SetFocus()
{
    setFocus();
    QLineEdit *field = FirstField();
    if (field->isEnabled() && field->isVisibleTo(this))
        field->setFocus();
}

void TmtCoordinateEdit::showEvent(QShowEvent *AEvent)
{
    QWidget::showEvent(AEvent);
    if (!FSetChar)
        return;
    QLineEdit *field = FirstField();
    field->setFocus();
    field->deselect();
    field->end(false);
}

// currentChanged comes after the switch, so FShownPage still names the page left; it must be read
// before it is updated, as the new page's fields may be out of date.
void TmtCoordinateEdit::PageChanging(int ANewPage)
{
    // The position of the page left behind, shown on every page.
    for (int axis = 0; axis < 2; ++axis)
        WriteCoordinate(axis, ReadCoordinate(axis, FShownPage));
    FShownPage = ANewPage;
    FEditorType = TmtCoordinateEditorType(ANewPage);
    if (isVisible())
        FirstField()->setFocus();
    if (FSaveEditorType && FSetActivePage)
        TvyRegUtils::SetInteger(QString::fromLatin1(kInputTypeValue), ANewPage, DistanceRegistryKey());
}

// All three boxes move before the value is read, because ReadCoordinate() also takes the sign of
// the decimal field; with only the DMS box on S, the two would be compared with opposite signs.
void TmtCoordinateEdit::DirectionChosen(int AAxis, int AIndex)
{
    const auto &f = FFrame;
    for (QComboBox *box :
         {f->DMS[std::size_t(AAxis)].Dir, f->DM[std::size_t(AAxis)].Dir, f->Decimal[std::size_t(AAxis)].Dir})
        box->setCurrentIndex(AIndex);
    const double value = ReadCoordinate(AAxis, FFrame->pcCoordinate->currentIndex());
    if (AAxis == 0 && OnChangeLatitude)
        OnChangeLatitude(this, value);
    if (AAxis == 1 && OnChangeLongitude)
        OnChangeLongitude(this, value);
}

// Corrects a degrees or decimal field when it is finished: 95 in latitude degrees becomes 90, and
// zero, negative or unreadable text becomes 0. Blank stays blank so that Valid() can still tell
// it. The owner hears the value after the correction.
void TmtCoordinateEdit::FieldPosted(QLineEdit *AField, TFieldKind AKind, int AAxis)
{
    if (AKind == fkLatDegrees || AKind == fkLonDegrees || AKind == fkDecimal) {
        const double limit = AAxis == 0 ? 90.0 : 180.0;
        const double value = NumberOf(AField);
        if (value > limit)
            AField->setText(AKind == fkDecimal ? DecimalText(limit) : QString::number(limit));
        else if (!AField->text().trimmed().isEmpty() && value <= kTiny)
            AField->setText(QStringLiteral("0"));
    }
    const double value = ReadCoordinate(AAxis, FFrame->pcCoordinate->currentIndex());
    if (AAxis == 0 && OnChangeLatitude)
        OnChangeLatitude(this, value);
    if (AAxis == 1 && OnChangeLongitude)
        OnChangeLongitude(this, value);
}

// sendEvent() is synchronous, so the event may live on the stack. eventFilter() lets Tab through
// and Qt then moves the focus, past hidden fields.
void TmtCoordinateEdit::MoveOn(QWidget &AField)
{
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(&AField, &tab);
}

bool TmtCoordinateEdit::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    const QVariant kind = AWatched->property(kFieldKind);
    if (!kind.isValid())
        return QWidget::eventFilter(AWatched, AEvent);
    const auto fieldKind = TFieldKind(kind.toInt());
    auto *edit = qobject_cast<QLineEdit *>(AWatched);
    switch (AEvent->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(AEvent);
        // Tab is let through ahead of the callbacks, so the ones MoveOn() sends don't reach the
        // owner as key presses.
        if (key->key() == Qt::Key_Tab)
            return false;
        if (OnKeyDown)
            OnKeyDown(this, *key);
        if (fieldKind == fkDirection && AWatched->property(kFieldAxis).toInt() == 1 && OnLonDirKeyDown)
            OnLonDirKeyDown(this, *key);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Consumed here, so Enter moves to the next field and doesn't press the default button
            // of a dialog.
            MoveOn(*static_cast<QWidget *>(AWatched));
            return true;
        }
        if (edit == nullptr)
            return false;
        if (const auto neighbours = FNeighbours.constFind(edit);
            neighbours != FNeighbours.constEnd() && HandleEditorNavigationKey(*edit, *neighbours, key->key(), false))
            return true;
        return FieldKeyPress(*edit, fieldKind, *key);
    }
    // Checked on release, since at the press the filter runs before the digit is in the text.
    case QEvent::KeyRelease:
        if (edit != nullptr && fieldKind != fkDecimal && static_cast<QKeyEvent *>(AEvent)->text().size() == 1
            && static_cast<QKeyEvent *>(AEvent)->text().front().isDigit())
            FieldKeyReleased(*edit, fieldKind);
        return false;
    case QEvent::MouseButtonRelease:
        if (edit != nullptr && static_cast<QMouseEvent *>(AEvent)->button() == Qt::LeftButton)
            edit->selectAll();
        return false;
    default:
        return false;
    }
}

// True when the key is refused.
bool TmtCoordinateEdit::FieldKeyPress(QLineEdit &AField, TFieldKind AKind, QKeyEvent &AKey)
{
    const QString typed = AKey.text();
    if (typed.isEmpty() || AKey.key() == Qt::Key_Backspace || AKey.key() == Qt::Key_Escape)
        return false;
    const QChar c = typed.front();
    if (c.isDigit() && c.unicode() < 0x80)
        return false;
    if (AKind != fkDecimal)
        return true;
    if (AKey.matches(QKeySequence::Copy) || AKey.matches(QKeySequence::Paste)
        || (AKey.modifiers() & Qt::ControlModifier && AKey.key() == Qt::Key_V))
        return false;
    const QString separator = QLocale().decimalPoint();
    // The locale's decimal point is accepted once and not as the first character: after 12 it
    // passes, in a blank field or after 12.5 it is refused.
    return !(typed == separator && !AField.text().isEmpty() && !AField.text().contains(separator));
}

// Clears a field whose number is out of range, such as 75 minutes, and moves on when it is
// complete, so 123456 can be typed into the latitude DMS fields without Tab.
void TmtCoordinateEdit::FieldKeyReleased(QLineEdit &AField, TFieldKind AKind)
{
    const QString text = AField.text();
    const int value = text.toInt();
    // A fully selected text isn't a finished entry: when the release of a key lands in a field
    // just reached, with 00 selected, the focus stays.
    const bool full = text.size() >= 2 && AField.selectedText().size() < 2;
    switch (AKind) {
    case fkLatDegrees:
        if (value >= 90)
            AField.clear();
        else if (full)
            MoveOn(AField);
        break;
    case fkLonDegrees:
        // Longitude degrees can have three digits. 45 moves on at once as no third digit fits, 12
        // and 05 wait for one, and 123 moves on.
        if (value >= 180)
            AField.clear();
        else if ((text.size() == 2 && AField.selectedText().size() < 2 && text.front() > QLatin1Char('1'))
                 || (text.size() == 3 && AField.selectedText().size() < 3))
            MoveOn(AField);
        break;
    case fkMinutes:
        if (value >= 60)
            AField.clear();
        else if (full)
            MoveOn(AField);
        break;
    case fkHundredths:
        if (value >= 100)
            AField.clear();
        else if (full)
            MoveOn(AField);
        break;
    case fkFreeDigits:
        if (full)
            MoveOn(AField);
        break;
    default:
        break;
    }
}

TmtCoordinateEdit::~TmtCoordinateEdit()
{
    DetachChildren(*this);
}

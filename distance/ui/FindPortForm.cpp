/*
 * Lets the user find a port by country or by name, with one input in force at a time. The event
 * filter sees a key before its widget does: it empties the other input, stops a pending search and
 * disables OK. If the key then changes the text, the text handler starts the timer, and its tick
 * searches by the input that has the focus. Both searches fill the list through AddPortRow, and
 * the selection in the list decides whether OK is enabled. GetSelectedPort reads the port back
 * from the selected row.
 */
#include "FindPortForm.h"

#include "DetachChildren.h"

#include "mtPTDFile.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <map>

namespace {

constexpr int kMaxTextLength = 100;
constexpr int kPortRole = Qt::UserRole;

bool IsEnter(int AKey)
{
    return AKey == Qt::Key_Return || AKey == Qt::Key_Enter;
}

} // namespace

// The port data may be null: the country box then stays empty and neither search finds a port. The
// form keeps the pointer without deleting it, so the data must outlive the form.
TFindPortForm::TFindPortForm(QWidget *AOwner, TmtPTDFile *APTDFile)
    : QDialog(AOwner, Qt::Tool),
      FPTDFile(APTDFile),
      cbxCountry(new QComboBox(this)),
      edtPortName(new QLineEdit(this)),
      lvPorts(new QTreeWidget(this)),
      btnOK(new QPushButton(QStringLiteral("OK"), this)),
      btnCancel(new QPushButton(QStringLiteral("Cancel"), this)),
      FindTimer(new QTimer(this))
{
    setWindowTitle(QStringLiteral("Find Port"));
    resize(259, 335);
    cbxCountry->setEditable(true);
    // Without this, Enter in the box would add the typed text to the countries.
    cbxCountry->setInsertPolicy(QComboBox::NoInsert);
    cbxCountry->lineEdit()->setMaxLength(kMaxTextLength);
    edtPortName->setMaxLength(kMaxTextLength);
    lvPorts->setColumnCount(2);
    lvPorts->setHeaderLabels({QStringLiteral("Port name"), QStringLiteral("Country")});
    lvPorts->setRootIsDecorated(false);
    lvPorts->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvPorts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvPorts->header()->setStretchLastSection(false);
    lvPorts->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lvPorts->header()->resizeSection(1, 100);
    btnOK->setEnabled(false);
    FindTimer->setInterval(kFindDelayMs);
    // Starting a running timer begins its wait anew, so a search runs 200 ms after the last change
    // and not once per letter.
    FindTimer->setSingleShot(true);

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Country name:"), this), 0, 0);
    layout->addWidget(cbxCountry, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Port name:"), this), 1, 0);
    layout->addWidget(edtPortName, 1, 1);
    layout->addWidget(lvPorts, 2, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons, 3, 0, 1, 2);

    if (FPTDFile != nullptr) {
        for (int i = 0; i < FPTDFile->CountryCount(); ++i)
            cbxCountry->addItem(FPTDFile->GetCountryByIndex(i)->Name);
    }
    // The first item added to an empty box becomes its current one, so the choice is taken back.
    // The signals are connected further down, so this starts no search.
    cbxCountry->setCurrentIndex(-1);
    cbxCountry->clearEditText();

    // An editable box has an edit of its own inside, so the filter is set on both, and eventFilter
    // and FindTimerTick test for both.
    cbxCountry->installEventFilter(this);
    cbxCountry->lineEdit()->installEventFilter(this);
    edtPortName->installEventFilter(this);
    lvPorts->installEventFilter(this);
    connect(cbxCountry, &QComboBox::editTextChanged, this, &TFindPortForm::CountryTextChanged);
    // textEdited reports changes made by the user but not the clear() in CountryKeyPressed. With
    // textChanged, that clear would call PortNameTextChanged and empty the list.
    connect(edtPortName, &QLineEdit::textEdited, this, &TFindPortForm::PortNameTextChanged);
    connect(FindTimer, &QTimer::timeout, this, &TFindPortForm::FindTimerTick);
    connect(lvPorts, &QTreeWidget::itemSelectionChanged, this, &TFindPortForm::UpdateOk);
    // A click() on a disabled button does nothing, so a double click can accept only while OK is
    // enabled.
    connect(lvPorts, &QTreeWidget::itemDoubleClicked, this, [this] { btnOK->click(); });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

PPTD_PORT TFindPortForm::GetSelectedPort() const
{
    const QList<QTreeWidgetItem *> selected = lvPorts->selectedItems();
    if (selected.isEmpty())
        return nullptr;
    // The row holds the port's address, not a copy, so the result is valid only as long as the
    // port itself.
    return reinterpret_cast<PPTD_PORT>(selected.front()->data(0, kPortRole).value<quintptr>());
}

// Returning true keeps a key from the watched widget, while false lets the widget handle it as
// usual.
bool TFindPortForm::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // A list entered with no selection gets its first row selected, which also enables OK through
    // UpdateOk. The focus event itself still goes on to the list.
    if (AEvent->type() == QEvent::FocusIn && AWatched == lvPorts && lvPorts->topLevelItemCount() > 0
        && lvPorts->selectedItems().isEmpty()) {
        lvPorts->setCurrentItem(lvPorts->topLevelItem(0));
    }
    if (AEvent->type() != QEvent::KeyPress)
        return QDialog::eventFilter(AWatched, AEvent);
    auto *key = static_cast<QKeyEvent *>(AEvent);
    if (AWatched == cbxCountry || AWatched == cbxCountry->lineEdit())
        return CountryKeyPressed(key->key());
    if (AWatched == edtPortName)
        return PortNameKeyPressed(*key);
    if (AWatched == lvPorts)
        return PortListKeyPressed(key->key());
    return QDialog::eventFilter(AWatched, AEvent);
}

bool TFindPortForm::CountryKeyPressed(int AKey)
{
    edtPortName->clear();
    FindTimer->stop();
    btnOK->setEnabled(false);
    if (IsEnter(AKey)) {
        // Enter repeats the search even if the text has not changed. The key is consumed, so it
        // does not press a button of the dialog as well.
        FindTimer->start();
        return true;
    }
    return false;
}

bool TFindPortForm::PortNameKeyPressed(QKeyEvent &AKey)
{
    {
        // Emptying the box would otherwise call CountryTextChanged, which clears the list the user
        // is about to move through.
        const QSignalBlocker blocker(cbxCountry);
        cbxCountry->setCurrentIndex(-1);
        cbxCountry->clearEditText();
    }
    FindTimer->stop();
    btnOK->setEnabled(false);
    switch (AKey.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Calls accept() directly, because OK was disabled a few lines above and a click() on it
        // would do nothing.
        if (lvPorts->topLevelItemCount() > 0 && !lvPorts->selectedItems().isEmpty())
            accept();
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // The selection moves while the user types on.
        QKeyEvent copy(QEvent::KeyPress, AKey.key(), AKey.modifiers());
        // The copy passes through this form's filter again as a key of the list.
        // PortListKeyPressed returns false for these keys, so the list moves its current row
        // without having the focus.
        QCoreApplication::sendEvent(lvPorts, &copy);
        if (lvPorts->currentItem() != nullptr)
            lvPorts->currentItem()->setSelected(true);
        // OK was disabled at the start. When the selection does not change, as with Up on the
        // first row, no signal comes to enable it again.
        UpdateOk();
        return true;
    }
    default:
        return false;
    }
}

// Enter is consumed even while OK is disabled, so it cannot reach another button of the dialog.
bool TFindPortForm::PortListKeyPressed(int AKey)
{
    if (IsEnter(AKey)) {
        if (btnOK->isEnabled())
            btnOK->click();
        return true;
    }
    if (AKey == Qt::Key_Escape) {
        btnCancel->click();
        return true;
    }
    return false;
}

void TFindPortForm::CountryTextChanged(const QString &AText)
{
    if (AText.isEmpty()) {
        lvPorts->clear();
        return;
    }
    // The ports of a country stay in the order of the port data file.
    lvPorts->setSortingEnabled(false);
    FindTimer->start();
}

void TFindPortForm::PortNameTextChanged(const QString &AText)
{
    lvPorts->setSortingEnabled(false);
    // With a minimum of 3, "ro" empties the list and "rot" starts the search.
    if (AText.size() < kMinNameLength) {
        lvPorts->clear();
        return;
    }
    FindTimer->start();
}

// The focus is read at the tick, not at the key press. If it has moved on to the list by then, no
// search runs and the rows stay.
void TFindPortForm::FindTimerTick()
{
    FindTimer->stop();
    if (cbxCountry->hasFocus() || cbxCountry->lineEdit()->hasFocus())
        SearchByCountry();
    else if (edtPortName->hasFocus())
        SearchByName();
}

void TFindPortForm::SearchByCountry()
{
    const QString name = cbxCountry->currentText().trimmed();
    if (name.isEmpty()) {
        lvPorts->clear();
        return;
    }
    const PPTD_COUNTRY country = FPTDFile != nullptr ? FPTDFile->GetCountry(name) : nullptr;
    // An unknown name, such as one typed halfway, leaves the rows as they are, while an empty name
    // clears them.
    if (country == nullptr)
        return;
    lvPorts->clear();
    for (const PPTD_PORT port : country->Ports)
        AddPortRow(port, PTDText(port->Name));
}

// Fills the list in two passes, both ignoring case: first the ports whose own name starts with the
// text, then the matching entries of the partial-name list.
void TFindPortForm::SearchByName()
{
    lvPorts->clear();
    if (FPTDFile == nullptr)
        return;
    const QString text = edtPortName->text().toUpper();
    const auto &sorted = FPTDFile->SortedPortList();
    for (int i = 0; i < sorted.Count(); ++i) {
        const PPTD_PORT port = sorted.Objects(i);
        if (PTDText(port->Name).toUpper().startsWith(text))
            AddPortRow(port, PTDText(port->Name));
    }
    // The map puts these rows in order of name. When two entries share a name, emplace keeps the
    // first.
    std::map<QString, PPTD_PORT> partial;
    const auto &parts = FPTDFile->PartialNamePortList();
    for (int i = 0; i < parts.Count(); ++i) {
        // The text is compared with the entry's string, but the row shows the name stored with the
        // entry.
        if (parts.Strings(i).toUpper().startsWith(text))
            partial.emplace(parts.Objects(i).Name, parts.Objects(i).PTDPort);
    }
    for (const auto &[name, port] : partial)
        AddPortRow(port, name);
}

void TFindPortForm::AddPortRow(PPTD_PORT APort, const QString &AName)
{
    // The new row is appended to the list, which owns it, so lvPorts->clear() deletes it.
    auto *row = new QTreeWidgetItem(lvPorts, {AName, PTDText(APort->CountryName)});
    row->setData(0, kPortRole, QVariant::fromValue(reinterpret_cast<quintptr>(APort)));
}

void TFindPortForm::UpdateOk()
{
    btnOK->setEnabled(!lvPorts->selectedItems().isEmpty());
}

TFindPortForm::~TFindPortForm()
{
    // The children are deleted by a base destructor, when the members these handlers belong to are
    // already gone.
    DetachChildren(*this);
}

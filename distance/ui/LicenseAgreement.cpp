/*
 * Reads an agreement from a rich-text file, reduces it to plain text in one pass and shows it with
 * a choice to accept or not. SetLicenseFilePath loads and converts the file, so it is called
 * before the dialog is shown. The accept button alone switches OK on and off, and after the dialog
 * closes the caller can use its result or Agreed.
 */
#include "LicenseAgreement.h"

#include "mtError.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cctype>

#include <vector>

namespace {

// The Windows-1252 characters of 0x80..0x9F; the rest match Latin-1.
constexpr char16_t kCp1252High[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                      0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// A byte from 0x80 to 0x9F is looked up in the table, so 0x85 takes entry 5, which is 0x2026.
// Other values are already the character's code, as with 0xE9.
QChar Cp1252(int AByte)
{
    if (AByte >= 0x80 && AByte < 0xA0)
        return QChar(kCp1252High[AByte - 0x80]);
    return QChar(AByte);
}

bool IsSkippedDestination(const QByteArray &AWord)
{
    static const std::vector<QByteArray> skipped = {
        "fonttbl", "colortbl", "stylesheet", "info", "pict", "header", "footer", "listtable", "listoverridetable"};
    for (const QByteArray &name : skipped)
        if (AWord == name)
            return true;
    return false;
}

} // namespace

// Keeps a stack with one skip flag per open group. The bottom flag stands for the text outside any
// group and is never removed, so skip.back() is valid even with too many closing braces.
QString RtfToPlainText(const QByteArray &ARtf)
{
    QString text;
    // Per open group: whether its text is skipped.
    std::vector<bool> skip{false};
    // True only straight after an opening brace, since a destination word counts only as the first
    // thing in its group.
    bool groupStart = false;
    for (qsizetype i = 0; i < ARtf.size(); ++i) {
        const char c = ARtf[i];
        if (c == '{') {
            // A new group inherits the flag, so groups nested in a skipped one are skipped too.
            // The closing brace brings back the flag of the group around it.
            skip.push_back(skip.back());
            groupStart = true;
            continue;
        }
        if (c == '}') {
            if (skip.size() > 1)
                skip.pop_back();
            groupStart = false;
            continue;
        }
        const bool atGroupStart = groupStart;
        groupStart = false;
        // Line breaks in the file are not part of the text. Those of the text are written as \par
        // or \line.
        if (c == '\r' || c == '\n')
            continue;
        if (c != '\\') {
            if (!skip.back())
                text += Cp1252(static_cast<unsigned char>(c));
            continue;
        }
        if (i + 1 >= ARtf.size())
            break;
        const char next = ARtf[i + 1];
        if (next == '\\' || next == '{' || next == '}') {
            if (!skip.back())
                text += QLatin1Char(next);
            ++i;
            continue;
        }
        if (next == '*') {
            // Skips the rest of this group, whatever word follows the star.
            skip.back() = true;
            ++i;
            continue;
        }
        if (next == '\'') {
            // For \'85 the two digits give 0x85. Adding 3 puts i on the last digit, and the loop
            // then steps past it.
            const int value = ARtf.mid(i + 2, 2).toInt(nullptr, 16);
            if (!skip.back())
                text += Cp1252(value);
            i += 3;
            continue;
        }
        // A control word is made of letters, an optional number and one optional space that ends
        // it. In "\fs24 Text" the word is "fs", the number is dropped and the space is consumed,
        // so the text goes on at "T".
        qsizetype end = i + 1;
        while (end < ARtf.size() && std::isalpha(static_cast<unsigned char>(ARtf[end])))
            ++end;
        const QByteArray word = ARtf.mid(i + 1, end - i - 1);
        while (end < ARtf.size() && (std::isdigit(static_cast<unsigned char>(ARtf[end])) || ARtf[end] == '-'))
            ++end;
        if (end < ARtf.size() && ARtf[end] == ' ')
            ++end;
        i = end - 1;
        // A symbol such as \~ has no letters: i still points at the backslash and moves on to the
        // symbol, which adds no text.
        if (word.isEmpty()) {
            ++i;
            continue;
        }
        // Words not named here, such as those for fonts and sizes, add nothing to the text.
        if (atGroupStart && IsSkippedDestination(word))
            skip.back() = true;
        else if (!skip.back() && (word == "par" || word == "line"))
            text += QLatin1Char('\n');
        else if (!skip.back() && word == "tab")
            text += QLatin1Char('\t');
    }
    // Also removes the line breaks that a final \par leaves at the end.
    return text.trimmed();
}

// The class has no Q_OBJECT, so its connections use signals and slots that Qt's own classes
// declare.
TLicenseAgreementForm::TLicenseAgreementForm(QWidget *AOwner)
    : QDialog(AOwner),
      FLicense(new QTextEdit(this)),
      FAgree(new QRadioButton(QStringLiteral("I accept the agreement"), this)),
      FReject(new QRadioButton(QStringLiteral("I do not accept the agreement"), this)),
      FOK(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QStringLiteral("LicenseAgreementForm"));
    setWindowTitle(QStringLiteral("End User License Agreement"));
    setFixedSize(450, 487);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto *header = new QWidget(this);
    header->setAutoFillBackground(true);
    header->setStyleSheet(QStringLiteral("background: white"));
    auto *headerLayout = new QVBoxLayout(header);
    auto *title = new QLabel(QStringLiteral("End User License Agreement"), header);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    headerLayout->addWidget(title);
    headerLayout->addWidget(
        new QLabel(QStringLiteral("Please read the following important information before continuing."), header));

    FLicense->setObjectName(QStringLiteral("reLicense"));
    FLicense->setReadOnly(true);
    FLicense->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FAgree->setObjectName(QStringLiteral("lblAgree"));
    FReject->setObjectName(QStringLiteral("lblReject"));
    // Radio buttons with the same parent exclude each other, so choosing one clears the other, and
    // toggled on the accept button reports both directions. Checking this one does not fire that
    // signal, so OK is disabled by hand.
    FReject->setChecked(true);
    FOK->setEnabled(false);
    FOK->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(FAgree, &QRadioButton::toggled, FOK, &QPushButton::setEnabled);
    connect(FOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FOK);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(header);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 4, 12, 0);
    body->addWidget(
        new QLabel(QStringLiteral("Please read the following License Agreement. You must accept the terms of this\n"
                                  "agreement before continuing."),
                   this));
    // The stretch gives the agreement text the height the other rows leave over.
    body->addWidget(FLicense, 1);
    body->addWidget(FAgree);
    body->addWidget(FReject);
    body->addLayout(buttons);
    layout->addLayout(body, 1);
}

void TLicenseAgreementForm::SetLicenseFilePath(const QString &AValue)
{
    // The path is stored before the file is opened. After a failure the new path is kept, while
    // the text box still shows what it had before.
    FLicenseFilePath = AValue;
    QFile file(AValue);
    if (!file.open(QIODevice::ReadOnly))
        throw EmtError(QStringLiteral("The agreement \"%1\" cannot be read: %2").arg(AValue, file.errorString()));
    // Set as plain text, so that angle brackets in the agreement are not taken for markup.
    FLicense->setPlainText(RtfToPlainText(file.readAll()));
}

bool TLicenseAgreementForm::Agreed() const
{
    return FAgree->isChecked();
}

void TLicenseAgreementForm::showEvent(QShowEvent *AEvent)
{
    QDialog::showEvent(AEvent);
    // Being on top does not give a window the keyboard, so it is raised and activated once it is
    // shown.
    raise();
    activateWindow();
}

/*
 * Answers questions about folders, the system, the hardware and installed Office by asking the
 * platform layer or the machine-wide registry and shaping the result into text, a number or a
 * flag. Registry texts and numbers come through ReadMachineString and ReadMachineInteger, which
 * turn a registry exception into an empty or zero answer. The Office questions build on
 * GetMSOfficeVersionNumber, where 0 stands for not found. No answers are cached, so each call asks
 * again.
 */
#include "mtSystemInfo.h"

#include "DelphiFormat.h"
#include "Folders.h"
#include "FileVersionInfo.h"
#include "Machine.h"
#include "MachineIdentity.h"
#include "mtRegUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace {

const QString kProcessorKey = QStringLiteral("HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0");
// Ends with a backslash because GetOfficeBit appends a sub-key name directly.
const QString kOfficeKey = QStringLiteral("SOFTWARE\\Microsoft\\Office\\");

// An empty path stays empty; adding a slash would turn an unknown folder into the root directory.
QString WithTrailingSeparator(const QString &APath)
{
    if (APath.isEmpty() || APath.endsWith(QLatin1Char('/')))
        return APath;
    return APath + QLatin1Char('/');
}

// A registry read whose failure (a value of another kind) answers empty.
QString ReadMachineString(const QString &AKey, const QString &AName)
{
    // With an empty default, a missing value and a value of the wrong kind look the same to
    // callers.
    QString value;
    try {
        RegReadString(AKey, AName, QString(), value, RegLocalMachine);
    } catch (const plat::ERegistryException &) {
        return QString();
    }
    return value;
}

// Zero stands for both a missing and an unreadable number, so it suits values for which zero has
// no meaning of its own, such as a clock rate.
std::int32_t ReadMachineInteger(const QString &AKey, const QString &AName)
{
    try {
        return RegReadInteger(AKey, AName, 0, RegLocalMachine);
    } catch (const plat::ERegistryException &) {
        return 0;
    }
}

// Whole megabytes, rounded down: 17179869184 bytes give 16384. An unknown size gives 0.
std::uint64_t MemoryMegabytes()
{
    return plat::Machine::PhysicalMemoryBytes().value_or(0) / (1024 * 1024);
}

} // namespace

QString TmtSystemInfo::GetDesktopDir()
{
    return plat::Folders::Desktop();
}

QString TmtSystemInfo::GetApplicationDataDir()
{
    return WithTrailingSeparator(plat::Folders::RoamingData().trimmed());
}

QString TmtSystemInfo::GetMyDocumentsDir()
{
    const QString documents = plat::Folders::Documents().trimmed();
    if (!documents.isEmpty())
        return WithTrailingSeparator(documents);
    // Without a documents folder, a folder under the application data is used and created on
    // demand.
    const QString fallback = GetApplicationDataDir() + QStringLiteral("Halvex");
    QDir().mkpath(fallback);
    return fallback;
}

QString TmtSystemInfo::GetExePath()
{
    return WithTrailingSeparator(plat::Folders::Executable());
}

QString TmtSystemInfo::GetUserTempDir()
{
    return WithTrailingSeparator(plat::Folders::Temporary());
}

QString TmtSystemInfo::GetWindowsSessionID()
{
    // The system has no terminal-services session of a process.
    return QStringLiteral("0");
}

QString TmtSystemInfo::GetWindowsUserName()
{
    return plat::Machine::UserName().left(256);
}

QString TmtSystemInfo::GetComputerName()
{
    // A NetBIOS name: upper case, at most 15 characters.
    return plat::Machine::HostName().toUpper().left(15);
}

bool TmtSystemInfo::IsAdmin()
{
    return plat::Machine::IsAdministrator();
}

bool TmtSystemInfo::IsWin64()
{
    // No 32-bit process runs under a 64-bit Windows here.
    return false;
}

// Cuts the description at its first parenthesis, so it depends on the layout built in
// GetOSDescription: "Name (Version 10.0, ...)" becomes "Name".
QString TmtSystemInfo::GetOS()
{
    return GetOSDescription().section(QLatin1Char('('), 0, 0).trimmed();
}

QString TmtSystemInfo::GetOSDescription()
{
    const plat::OperatingSystem os = plat::Machine::OperatingSystemFacts();
    const QString edition = os.Is64Bit ? QStringLiteral("64-bit Edition") : QStringLiteral("32-bit Edition");
    // The last placeholder picks its argument by index, counted from zero. The edition is argument
    // 5, and the otherwise unused 0 before it holds position 4; removing it would break the index.
    return delphi::Format(QStringLiteral("%s (Version %d.%d, Build %d, %5:s)"),
                          {os.Name, os.Major, os.Minor, os.Build, 0, edition});
}

bool TmtSystemInfo::isOSLessThenWidowsVista()
{
    // The test guards against systems too old for the current web pages; the
    // systems this program runs on are not among them.
    return false;
}

QString TmtSystemInfo::GetCPU()
{
    QString name = ReadMachineString(kProcessorKey, QStringLiteral("ProcessorNameString"));
    // The readable name is preferred; the identifier is a fallback for when it is missing or
    // empty.
    if (name.isEmpty())
        name = ReadMachineString(kProcessorKey, QStringLiteral("Identifier"));
    const std::int32_t megahertz = ReadMachineInteger(kProcessorKey, QStringLiteral("~MHz"));
    if (megahertz <= 0)
        return name;
    // The registry value is in megahertz, so 3600 is shown as 3.60GHz. The long double literal
    // avoids integer division, which would lose the fraction.
    return name + QLatin1Char(' ') + delphi::Format(QStringLiteral("%.2f"), {megahertz / 1000.0L})
           + QStringLiteral("GHz");
}

QString TmtSystemInfo::GetWindowsVolumeSerial()
{
    const std::optional<std::uint32_t> serial = plat::MachineIdentity::VolumeSerialNumber();
    if (!serial)
        return QString();
    // The upper and lower 16 bits are printed apart, each padded to four hexadecimal digits:
    // 0x00120034 becomes 0012-0034.
    return delphi::Format(QStringLiteral("%.4x-%.4x"), {*serial >> 16, *serial & 0xFFFF});
}

QString TmtSystemInfo::GetHDDSerial()
{
    return GetWindowsVolumeSerial();
}

QString TmtSystemInfo::GetDefaultMUA()
{
    return ReadMachineString(QStringLiteral("SOFTWARE\\Clients\\Mail"), QString());
}

QString TmtSystemInfo::GetRAMSize()
{
    QString digits = QString::number(MemoryMegabytes());
    const QString separator = QLocale().groupSeparator();
    // Going from right to left keeps the positions still to come valid after each insertion. With
    // a comma as separator, 1234567 becomes 1234,567 and then 1,234,567; the test at > 0 prevents
    // a leading separator.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, separator);
    return digits + QStringLiteral(" MB");
}

int TmtSystemInfo::GetRAMSizeNum()
{
    return static_cast<int>(MemoryMegabytes());
}

QString TmtSystemInfo::GetResolution()
{
    const std::optional<QSize> size = plat::Machine::PrimaryScreenSize();
    if (!size)
        return QString();
    return QStringLiteral("%1x%2").arg(size->width()).arg(size->height());
}

QString TmtSystemInfo::GetIEVersion()
{
    const QString key = QStringLiteral("SOFTWARE\\Microsoft\\Internet Explorer");
    // Tested first so that a machine without the key gives an empty text and not a bare "MSIE ".
    if (!RegKeyExists(key, RegLocalMachine))
        return QString();
    QString version = QStringLiteral("MSIE ") + ReadMachineString(key, QStringLiteral("Version")).trimmed();
    const QString settings = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings");
    if (RegValueExists(settings, QStringLiteral("MinorVersion"), RegLocalMachine))
        version += QLatin1Char(' ') + ReadMachineString(settings, QStringLiteral("MinorVersion"));
    return version;
}

// Takes the version from the program file of Outlook, not from a registry number. Each missing
// link (registered path, file, version resource) gives 0, which the callers treat as no Outlook.
double TmtSystemInfo::GetMSOfficeVersionNumber()
{
    const QString key = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\OUTLOOK.EXE");
    if (!RegValueExists(key, QStringLiteral("Path"), RegLocalMachine))
        return 0;
    const QString path = ReadMachineString(key, QStringLiteral("Path"));
    if (path.isEmpty())
        return 0;
    // The registered path is used as it stands, so it must already end with a separator.
    const QString program = path + QStringLiteral("OUTLOOK.EXE");
    if (!QFileInfo::exists(program))
        return 0;
    const std::optional<plat::FileVersion> version = plat::FileVersionInfo::Read(program);
    if (!version)
        return 0;
    // Joined as text and then parsed, so major 8 and minor 5 give 8.5.
    return QStringLiteral("%1.%2").arg(version->Major).arg(version->Minor).toDouble();
}

QString TmtSystemInfo::GetMSOfficeVersion()
{
    static const struct
    {
        double Version;
        const char *Name;
    } releases[] = {
        {8, "Office97"},    {8.5, "Office98"},  {9, "Office2000"},  {10, "OfficeXP"},   {11, "Office2003"},
        {12, "Office2007"}, {14, "Office2010"}, {15, "Office2013"}, {16, "Office2016"},
    };
    const double version = GetMSOfficeVersionNumber();
    for (const auto &release : releases) {
        // Exact comparison works here because whole numbers and 8.5 have exact binary forms. A
        // version with another minor number matches no entry and gives an empty name.
        if (release.Version == version)
            return QString::fromLatin1(release.Name);
    }
    return QString();
}

QString TmtSystemInfo::GetMSOfficeExt()
{
    const double version = GetMSOfficeVersionNumber();
    // The same exact match as in the release table; all else, including 0 for no Outlook, gets the
    // older format.
    const bool openXml = version == 12 || version == 14 || version == 15 || version == 16;
    return openXml ? QStringLiteral(".xlsx") : QStringLiteral(".xls");
}

bool TmtSystemInfo::InstalledOutlook()
{
    return GetMSOfficeVersionNumber() > 0;
}

bool TmtSystemInfo::QBXSupportedOutlook()
{
    return GetMSOfficeVersionNumber() >= 12;
}

QString TmtSystemInfo::GetOfficeBit()
{
    QStringList releases;
    RegGetKeyNames(kOfficeKey, releases, RegLocalMachine);
    // Runs from the last sub-key to the first, and the first one holding a Bitness value decides,
    // even if its text is not recognised. The index is signed, so an empty list ends the loop at
    // once.
    for (qsizetype i = releases.size() - 1; i >= 0; --i) {
        const QString outlook = kOfficeKey + releases.at(i) + QStringLiteral("\\Outlook");
        if (!RegValueExists(outlook, QStringLiteral("Bitness"), RegLocalMachine))
            continue;
        const QString bitness = ReadMachineString(outlook, QStringLiteral("Bitness"));
        if (bitness == QLatin1String("x86"))
            return QStringLiteral("32Bit");
        if (bitness == QLatin1String("x64"))
            return QStringLiteral("64Bit");
        return QString();
    }
    // No release states its bitness: an Outlook found by its file is then reported as 32-bit.
    return InstalledOutlook() ? QStringLiteral("32Bit") : QString();
}

QString TmtSystemInfo::GetSystemSummary()
{
    const QString release = GetMSOfficeVersion();
    const QStringList lines = {
        QStringLiteral("OS : ") + GetOSDescription(),
        QStringLiteral("CPU : ") + GetCPU(),
        QStringLiteral("CPU Count : ") + QString::number(plat::Machine::LogicalProcessorCount()),
        QStringLiteral("RAM : ") + GetRAMSize(),
        QStringLiteral("Office : ") + release + QLatin1Char(' ') + (release.isEmpty() ? QString() : GetOfficeBit()),
    };
    return lines.join(QStringLiteral("\r\n"));
}

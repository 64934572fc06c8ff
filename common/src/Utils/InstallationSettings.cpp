/*
 * Loads the installation's settings from one INI-style file and hands them out one at a time. A
 * getter passes a pointer to a member of Values to Get, which locks the shared Store, has a Reader
 * parse and check the file if nothing is loaded yet, and returns a copy. The Reader first collects
 * raw text by "Section/Key" and then converts each value with a check for its kind. Any failure
 * throws before the Store is filled, so callers see a complete set of values or none, and the next
 * call tries the file again. UseFile drops the loaded set, so the next getter reads afresh.
 */
#include "InstallationSettings.h"

#include "Folders.h"
#include "mtDataErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>

namespace {

// One checked set of settings. Its initial zeros and empty strings never reach a caller, because
// Get stores the set only after Read has filled it without throwing.
struct Values
{
    QByteArray AreaFileKey;
    QByteArray PortDataKey;
    quint32 PortDataCountMask = 0;
    quint32 PortDataIDMask = 0;
    quint32 PortDataWPIDMask = 0;
    QByteArray TextFileKey;
    TKey256 AESMainKey{};
    TAESBlock AESFixedIV{};
    TKey256 AESRandomIVKey{};
    QString ShipNetToken;
    QByteArray WayPointKey;
    QByteArray RouteKey;
    QByteArray SignInUserIDKey;
    QByteArray SignInPasswordKey;
    QString SupportMailAddress;
    FirewallAdviceNames FirewallAdvice;
    QString MainServerAddress;
    QString AlterServerAddress;
    QString CompanyServerAddress;
    QString APIAddress;
    QString CompanyAPIAddress;
    // TestServer1 sits at index 0 and TestServer4 at index 3.
    std::array<QString, 4> TestServerAddresses;
    QString WebPagesAddress;
    QString FullVersionSetupAddress;
    QString FileHostAddress;
    QByteArray UpdatePublicKey;
    QString UpdateInstallerPath;
    QString UpdateElevationCommand;
    QStringList SessionFileSenders;
    QStringList ShipwatchTabAccountIds;
};

// The state shared by all getters. Mutex guards both Path and Loaded. An empty Path stands for the
// default file, and an empty Loaded means that the file must be read at the next use.
struct Store
{
    QMutex Mutex;
    QString Path;
    std::optional<Values> Loaded;
};

// A function-local static is built on first call, and C++ makes that safe between threads, so the
// mutex exists before anyone locks it.
Store &TheStore()
{
    static Store store;
    return store;
}

// "Section/Key" to the text after "=", trimmed.
using Entries = QHash<QString, QString>;

// Turns one settings file into Values. Use a new Reader for each load: FEntries is kept after
// Read, so a second Read on the same object would report its first setting as set twice.
class Reader
{
public:
    explicit Reader(QString APath) : FPath(std::move(APath)) {}

    Values Read()
    {
        // Must come first, since the conversions below look up their text in FEntries. They run in
        // order and the first bad one throws, so an error names one setting even if several are
        // wrong. Names in the file that are not asked for here are ignored; a misspelt required
        // name therefore shows up as missing.
        ParseFile();
        Values values;
        values.AreaFileKey = Bytes("AreaFiles/Key", 48);
        values.PortDataKey = Bytes("PortData/Key", 48);
        values.PortDataCountMask = Mask("PortData/CountMask");
        values.PortDataIDMask = Mask("PortData/IDMask");
        values.PortDataWPIDMask = Mask("PortData/WPIDMask");
        values.TextFileKey = PassPhrase("TextFiles/Key", 19);
        values.AESMainKey = Array<32>("Service/MainKey");
        values.AESFixedIV = Array<16>("Service/FixedIV");
        values.AESRandomIVKey = Array<32>("Service/RandomIVKey");
        values.ShipNetToken = Token("Service/ShipNetToken", 50);
        values.WayPointKey = Bytes("RouteFiles/WayPointKey", 48);
        values.RouteKey = PassPhrase("RouteFiles/RouteKey", 24);
        values.SignInUserIDKey = PassPhrase("SignIn/UserIDKey", 23);
        values.SignInPasswordKey = PassPhrase("SignIn/PasswordKey", 29);
        values.SupportMailAddress = MailAddress("Support/MailAddress");
        // Filled by position, so the order here must match the field order of FirewallAdviceNames.
        // Swapping two host names would still compile and pass the checks.
        values.FirewallAdvice = {HostName("FirewallAdvice/Domain"),         HostName("FirewallAdvice/WebPageHost"),
                                 HostName("FirewallAdvice/ServiceHost"),    HostName("FirewallAdvice/PortalHost"),
                                 HostName("FirewallAdvice/MapServiceHost"), HostName("FirewallAdvice/FileHost"),
                                 HostName("FirewallAdvice/AlterHost"),      HostName("FirewallAdvice/CompanyDomain"),
                                 IPv4Address("FirewallAdvice/AlterIP"),     FileAddress("FirewallAdvice/DownloadPage")};
        values.MainServerAddress = HostAddress("Addresses/MainServer");
        values.AlterServerAddress = HostAddress("Addresses/AlterServer");
        values.CompanyServerAddress = HostAddress("Addresses/CompanyServer");
        values.APIAddress = HostAddress("Addresses/API");
        values.CompanyAPIAddress = HostAddress("Addresses/CompanyAPI");
        values.TestServerAddresses = {HostAddress("Addresses/TestServer1"), HostAddress("Addresses/TestServer2"),
                                      HostAddress("Addresses/TestServer3"), HostAddress("Addresses/TestServer4")};
        values.WebPagesAddress = HostAddress("Addresses/WebPages");
        values.FullVersionSetupAddress = FileAddress("Addresses/FullVersionSetup");
        values.FileHostAddress = HostAddress("Addresses/FileHost");
        values.UpdatePublicKey = PublicKey("Updates/PublicKey");
        values.UpdateInstallerPath = ProgramPath("Updates/Installer");
        // The key must be present, but its value may be empty, unlike the installer's path.
        values.UpdateElevationCommand = CommandName("Updates/ElevationCommand");
        // A missing or empty setting gives an empty list, and "a;;b" gives two entries because
        // empty parts are skipped. Blanks next to a separator stay in the entry.
        values.SessionFileSenders =
            OptionalText("Siblings/SessionFileSenders").split(QLatin1Char(';'), Qt::SkipEmptyParts);
        values.ShipwatchTabAccountIds =
            OptionalText("Siblings/ShipwatchTabAccountIds").toLower().split(QLatin1Char(';'), Qt::SkipEmptyParts);
        return values;
    }

private:
    // Both parts go into one arg call, which replaces them together, so a "%2" inside the path is
    // not taken for a placeholder. Reasons passed in name the setting but leave out its value,
    // which may be a key.
    [[noreturn]] void Fail(const QString &AReason) const
    {
        throw EmtDataError(QStringLiteral("The installation settings \"%1\" cannot be used: %2.").arg(FPath, AReason));
    }

    // Fills FEntries line by line. Names are case-sensitive, and a section may be opened again
    // later in the file, its settings joining the earlier ones.
    void ParseFile()
    {
        QFile file(FPath);
        if (!file.exists())
            Fail(QStringLiteral("the file is missing"));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            Fail(QStringLiteral("the file cannot be read (%1)").arg(file.errorString()));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        QString section;
        for (qsizetype number = 0; number < lines.size(); ++number) {
            const QString line = lines.at(number).trimmed();
            // A comment mark counts only at the start of a line. Within a value ";" is kept, which
            // the lists separated by it depend on.
            if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
                continue;
            if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
                section = line.mid(1, line.size() - 2).trimmed();
                continue;
            }
            // Only the first "=" divides name from value, so the "=" padding at the end of a
            // Base64 key survives.
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            // indexOf gives -1 without "=" and 0 when the name is empty, so one comparison refuses
            // both. A setting before the first section header is refused as well.
            if (equals <= 0 || section.isEmpty())
                Fail(QStringLiteral("line %1 is not a section, a setting or a comment").arg(number + 1));
            const QString name = section + QLatin1Char('/') + line.left(equals).trimmed();
            // QHash::insert would silently replace the earlier value, so a duplicate is stopped
            // here.
            if (FEntries.contains(name))
                Fail(QStringLiteral("%1 is set twice").arg(name));
            FEntries.insert(name, line.mid(equals + 1).trimmed());
        }
    }

    // Fails only when the key is absent. A key with nothing after "=" returns empty text, and the
    // caller's own check decides about that.
    QString Text(const char *AName) const
    {
        const auto found = FEntries.constFind(QLatin1String(AName));
        if (found == FEntries.constEnd())
            Fail(QStringLiteral("%1 is missing").arg(QLatin1String(AName)));
        return found.value();
    }

    // A setting that older settings files lack reads as empty.
    QString OptionalText(const char *AName) const { return FEntries.value(QLatin1String(AName)); }

    QByteArray Bytes(const char *AName, int ASize) const
    {
        const QString text = Text(AName);
        static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]*$"));
        // fromHex skips characters that are not hexadecimal digits, so length and alphabet are
        // checked beforehand; otherwise a typing error would yield a shorter key. For 48 bytes the
        // text must have 96 digits.
        if (text.size() != 2 * ASize || !hex.match(text).hasMatch())
            Fail(QStringLiteral("%1 must be %2 bytes written as %3 hexadecimal digits")
                     .arg(QLatin1String(AName))
                     .arg(ASize)
                     .arg(2 * ASize));
        return QByteArray::fromHex(text.toLatin1());
    }

    template <std::size_t N>
    std::array<std::uint8_t, N> Array(const char *AName) const
    {
        const QByteArray bytes = Bytes(AName, static_cast<int>(N));
        std::array<std::uint8_t, N> result{};
        // Bytes has already ensured exactly N bytes, so the copy fills the array and cannot run
        // past it.
        std::copy(bytes.cbegin(), bytes.cend(), result.begin());
        return result;
    }

    // The text of AName when the whole of it matches APattern.
    QString Matching(const char *AName, const QRegularExpression &APattern, const QString &AMustBe) const
    {
        // APattern must be anchored with ^ and $ by the caller, as hasMatch also accepts a match
        // in the middle of the text.
        const QString text = Text(AName);
        if (!APattern.match(text).hasMatch())
            Fail(QStringLiteral("%1 must be %2").arg(QLatin1String(AName), AMustBe));
        return text;
    }

    quint32 Mask(const char *AName) const
    {
        static const QRegularExpression mask(QStringLiteral("^0x[0-9A-Fa-f]{8}$"));
        // The pattern guarantees eight digits after the prefix, which always fit 32 bits, so
        // toUInt needs no success flag. "0x0000FF00" loses its first two characters and becomes
        // 65280.
        return Matching(AName, mask, QStringLiteral("0x followed by 8 hexadecimal digits")).mid(2).toUInt(nullptr, 16);
    }

    // The characters are the key bytes, so only printable ASCII is accepted:
    // it is the same in every code page.
    QByteArray PassPhrase(const char *AName, int ALength) const
    {
        const QString text = Text(AName);
        // Accepts 0x21 to 0x7E, which leaves out the space, control characters and DEL. Each
        // character then becomes exactly one byte in toLatin1, so ALength is also the key's length
        // in bytes.
        const bool printable =
            std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7F; });
        if (text.size() != ALength || !printable)
            Fail(QStringLiteral("%1 must be %2 printable ASCII characters without blanks")
                     .arg(QLatin1String(AName))
                     .arg(ALength));
        return text.toLatin1();
    }

    QString Token(const char *AName, int ALength) const
    {
        // Not static like the other patterns, because it depends on ALength.
        const QRegularExpression alphanumeric(QStringLiteral("^[0-9A-Za-z]{%1}$").arg(ALength));
        return Matching(AName, alphanumeric, QStringLiteral("%1 letters and digits").arg(ALength));
    }

    QString MailAddress(const char *AName) const
    {
        static const QRegularExpression address(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
        return Matching(AName, address, QStringLiteral("an e-mail address"));
    }

    QString HostName(const char *AName) const
    {
        // Needs at least two labels joined by dots, none starting or ending with a hyphen.
        // "files.example" passes; "localhost", a name with a port and a name with a final dot are
        // refused.
        static const QRegularExpression name(
            QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)+$"));
        return Matching(AName, name, QStringLiteral("a host name"));
    }

    QString IPv4Address(const char *AName) const
    {
        const QString text = Text(AName);
        const QStringList parts = text.split(QLatin1Char('.'));
        // Refuses leading zeros, signs and empty parts, and limits a part to three digits so that
        // toInt cannot overflow. "256" still matches here and is caught by the comparison with
        // 255.
        static const QRegularExpression number(QStringLiteral("^(0|[1-9][0-9]{0,2})$"));
        const bool valid = parts.size() == 4 && std::all_of(parts.cbegin(), parts.cend(), [](const QString &APart) {
                               return number.match(APart).hasMatch() && APart.toInt() <= 255;
                           });
        if (!valid)
            Fail(QStringLiteral("%1 must be an IPv4 address").arg(QLatin1String(AName)));
        return text;
    }

    // The address as written, so that the service and page addresses built
    // from it keep its form.
    QUrl WebAddress(const char *AName, bool AWithPath) const
    {
        const QString text = Text(AName);
        const QUrl url(text, QUrl::StrictMode);
        const bool pathFits = AWithPath ? url.path().size() > 1 : url.path().isEmpty();
        // A port is allowed, but a user name, query or fragment is not. Empty text fails too, as
        // an empty QUrl is not valid.
        if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
            || url.host().isEmpty() || !url.userInfo().isEmpty() || !pathFits || url.hasQuery() || url.hasFragment())
            Fail(QStringLiteral("%1 must be an http:// or https:// address of a host%2")
                     .arg(QLatin1String(AName),
                          AWithPath ? QStringLiteral(" with a path") : QStringLiteral(", without path or slash")));
        return url;
    }

    QString HostAddress(const char *AName) const { return WebAddress(AName, false).toString(); }

    QByteArray PublicKey(const char *AName) const
    {
        const QString text = Text(AName);
        // Without the abort flag the decoder would skip illegal characters and return altered
        // bytes. Empty text decodes without error, so emptiness is tested separately.
        const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded || decoded.decoded.isEmpty())
            Fail(QStringLiteral("%1 must be a public key in DER, written in Base64").arg(QLatin1String(AName)));
        return decoded.decoded;
    }

    QString ProgramPath(const char *AName) const
    {
        const QString text = Text(AName);
        if (text.isEmpty())
            Fail(QStringLiteral("%1 must name a program").arg(QLatin1String(AName)));
        // Relative to the settings file, not to the working directory: "setup/run" in a file under
        // /opt/app gives /opt/app/setup/run. An absolute path is kept as it is.
        return QFileInfo(FPath).absoluteDir().absoluteFilePath(text);
    }

    // A bare program name is looked up on the search path when it is started.
    QString CommandName(const char *AName) const { return Text(AName); }
    QString FileAddress(const char *AName) const { return WebAddress(AName, true).toString(); }

    QString FPath;
    Entries FEntries;
};

// Returns a copy made under the lock, because a reference into Loaded would dangle once UseFile
// resets it.
template <typename T>
T Get(T Values::*AMember)
{
    Store &store = TheStore();
    // Held while the file is read, so threads arriving together cause one load and the others wait
    // for it. QMutex is not recursive: nothing called from here may use a getter or FilePath.
    // DefaultFilePath takes no lock and may be called.
    const QMutexLocker lock(&store.Mutex);
    if (!store.Loaded) {
        const QString path = store.Path.isEmpty() ? InstallationSettings::DefaultFilePath() : store.Path;
        // If Read throws, the assignment does not happen and Loaded stays empty, so a corrected
        // file is picked up by the next call without a restart.
        store.Loaded = Reader(path).Read();
    }
    return (*store.Loaded).*AMember;
}

} // namespace

QString InstallationSettings::DefaultFilePath()
{
    return QDir(plat::Folders::Executable()).filePath(QLatin1String(kFileName));
}

QString InstallationSettings::FilePath()
{
    Store &store = TheStore();
    const QMutexLocker lock(&store.Mutex);
    return store.Path.isEmpty() ? DefaultFilePath() : store.Path;
}

void InstallationSettings::UseFile(const QString &AFilePath)
{
    Store &store = TheStore();
    const QMutexLocker lock(&store.Mutex);
    // Path and Loaded change under one lock, so no getter can pair the new path with values of the
    // old file. Copies handed out earlier keep their old values.
    store.Path = AFilePath;
    store.Loaded.reset();
}

// As with every getter below, the first call may load the file and so can throw EmtDataError over
// a setting unrelated to the one asked for.
QByteArray InstallationSettings::AreaFileKey()
{
    return Get(&Values::AreaFileKey);
}
QByteArray InstallationSettings::PortDataKey()
{
    return Get(&Values::PortDataKey);
}
quint32 InstallationSettings::PortDataCountMask()
{
    return Get(&Values::PortDataCountMask);
}
quint32 InstallationSettings::PortDataIDMask()
{
    return Get(&Values::PortDataIDMask);
}
quint32 InstallationSettings::PortDataWPIDMask()
{
    return Get(&Values::PortDataWPIDMask);
}
QByteArray InstallationSettings::TextFileKey()
{
    return Get(&Values::TextFileKey);
}
TKey256 InstallationSettings::AESMainKey()
{
    return Get(&Values::AESMainKey);
}
TAESBlock InstallationSettings::AESFixedIV()
{
    return Get(&Values::AESFixedIV);
}
TKey256 InstallationSettings::AESRandomIVKey()
{
    return Get(&Values::AESRandomIVKey);
}
QString InstallationSettings::ShipNetToken()
{
    return Get(&Values::ShipNetToken);
}
QByteArray InstallationSettings::WayPointKey()
{
    return Get(&Values::WayPointKey);
}
QByteArray InstallationSettings::RouteKey()
{
    return Get(&Values::RouteKey);
}
QByteArray InstallationSettings::SignInUserIDKey()
{
    return Get(&Values::SignInUserIDKey);
}
QByteArray InstallationSettings::SignInPasswordKey()
{
    return Get(&Values::SignInPasswordKey);
}
QString InstallationSettings::SupportMailAddress()
{
    return Get(&Values::SupportMailAddress);
}
// Returns all ten names from one load; separate calls could fall on either side of a UseFile.
FirewallAdviceNames InstallationSettings::FirewallAdvice()
{
    return Get(&Values::FirewallAdvice);
}

QString InstallationSettings::MainServerAddress()
{
    return Get(&Values::MainServerAddress);
}
QString InstallationSettings::AlterServerAddress()
{
    return Get(&Values::AlterServerAddress);
}
QString InstallationSettings::CompanyServerAddress()
{
    return Get(&Values::CompanyServerAddress);
}
QString InstallationSettings::APIAddress()
{
    return Get(&Values::APIAddress);
}
QString InstallationSettings::CompanyAPIAddress()
{
    return Get(&Values::CompanyAPIAddress);
}
QString InstallationSettings::TestServerAddress(int ANumber)
{
    // Tested before Get, so a bad number throws without touching the file and never becomes an
    // index.
    if (ANumber < 1 || ANumber > 4)
        throw std::out_of_range("there are four test servers");
    // Numbers count from 1 and the array from 0, so server 4 reads index 3.
    return Get(&Values::TestServerAddresses)[static_cast<std::size_t>(ANumber - 1)];
}
QString InstallationSettings::WebPagesAddress()
{
    return Get(&Values::WebPagesAddress);
}
QString InstallationSettings::FullVersionSetupAddress()
{
    return Get(&Values::FullVersionSetupAddress);
}
QString InstallationSettings::FileHostAddress()
{
    return Get(&Values::FileHostAddress);
}
QByteArray InstallationSettings::UpdatePublicKey()
{
    return Get(&Values::UpdatePublicKey);
}
// Already absolute when stored, so it follows the settings file when UseFile names one in another
// folder.
QString InstallationSettings::UpdateInstallerPath()
{
    return Get(&Values::UpdateInstallerPath);
}
QString InstallationSettings::UpdateElevationCommand()
{
    return Get(&Values::UpdateElevationCommand);
}

QStringList InstallationSettings::SessionFileSenders()
{
    return Get(&Values::SessionFileSenders);
}

// Lowered when loaded, so an id must be lower case too before it is looked up in this list.
QStringList InstallationSettings::ShipwatchTabAccountIds()
{
    return Get(&Values::ShipwatchTabAccountIds);
}

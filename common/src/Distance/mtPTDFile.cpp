#include "mtPTDFile.h"

#include "DelphiFormat.h"
#include "StartUpError.h"
#include "krLog.h"
#include "mtDataErrors.h"
#include "mtPortSource.h"
#include "mtUtils.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <array>
#include <initializer_list>

namespace {

const QString kClassName = QStringLiteral("TmtPTDFile");

// The countries that exist before any record is read, in this order.
const std::array<QString, 14> kAliasCountries = {
    QStringLiteral("Canada"),     QStringLiteral("U.S.A"),
    QStringLiteral("USA"),        QStringLiteral("United States"),
    QStringLiteral("Australia"),  QStringLiteral("British"),
    QStringLiteral("UK"),         QStringLiteral("United Kingdom"),
    QStringLiteral("Korea"),      QStringLiteral("FYROM"),
    QStringLiteral("F.Y.R.O.M."), QStringLiteral("Macedonia"),
    QStringLiteral("UAE"),        QStringLiteral("United Arab Emirates"),
};

// A record whose upper-cased country name contains Text also joins Countries.
struct TAliasRule
{
    QString Text;
    std::vector<QString> Countries;
};

const std::vector<TAliasRule> &AliasRules()
{
    static const std::vector<TAliasRule> rules = {
        {QStringLiteral("CANADA"), {QStringLiteral("Canada")}},
        {QStringLiteral("U.S.A -"), {QStringLiteral("U.S.A"), QStringLiteral("USA"), QStringLiteral("United States")}},
        {QStringLiteral("U.K."), {QStringLiteral("UK"), QStringLiteral("British"), QStringLiteral("United Kingdom")}},
        {QStringLiteral("AUSTRALIA "), {QStringLiteral("Australia")}},
        {QStringLiteral("SOUTH KOREA"), {QStringLiteral("Korea")}},
        {QStringLiteral("U.A.E"), {QStringLiteral("UAE"), QStringLiteral("United Arab Emirates")}},
        {QStringLiteral("F.Y.R.O.M. (MACEDONIA)"),
         {QStringLiteral("FYROM"), QStringLiteral("F.Y.R.O.M."), QStringLiteral("Macedonia")}},
    };
    return rules;
}

} // namespace

TmtPTDFile::TmtPTDFile() = default;

TmtPTDFile::~TmtPTDFile() = default;

bool TmtPTDFile::CreateFile(const QString &ASourcePath, const QString &AFileName, bool AOverwrite)
{
    if (KeepsExistingFile(AFileName, AOverwrite))
        return false;
    DoCreateStatus(QStringLiteral("Reading the port sources in \"%1\".").arg(ASourcePath));
    const ptdfile::TmtPTDContent content = ReadPortSource(ASourcePath);
    DoCreateStatus(QStringLiteral("Writing %1 records to \"%2\".").arg(content.Ports.size()).arg(AFileName));
    ptdfile::WriteFile(AFileName, content);
    DoCreateFileCompleted();
    return true;
}

bool TmtPTDFile::LoadFromFile(const QString &AFileName, bool AAES256Encrypt)
{
    if (!QFileInfo::exists(AFileName))
        throw EmtStartUpError(QStringLiteral("Cannot open file %1").arg(AFileName));
    if (!WaitWhileFileInUse(AFileName))
        throw EmtStartUpError(QStringLiteral("We cannot load initial file.  Please try again after several minutes."));

    try {
        // Everything that can fail happens before the loaded data is touched.
        ptdfile::TmtPTDContent content = ptdfile::DecodeFile(AFileName, ReadFileBytes(AFileName), AAES256Encrypt);
        SetFileName(AFileName);
        UnLoad();
        Index(std::move(content));
        DoLoaded();
    } catch (...) {
        CreateSortedPortList();
        throw;
    }
    CreateSortedPortList();
    return true;
}

bool TmtPTDFile::WaitWhileFileInUse(const QString &AFileName) const
{
    // Short sleeps rather than a nested event loop, so that no other handler
    // runs (and reads or reloads the port data) in the middle of a load.
    constexpr unsigned long kPollMilliseconds = 50;
    QElapsedTimer timer;
    timer.start();
    while (mtUtils::IsFileInUse(AFileName)) {
        if (timer.elapsed() >= kFileInUseTimeout.count())
            return false;
        QThread::msleep(kPollMilliseconds);
    }
    return true;
}

void TmtPTDFile::UnLoad()
{
    TmtCustomPTDFile::UnLoad();
    FPortIDList.clear();
    FCountryList.Clear();
    FCountries.clear();
    FEUETSPortNameList.clear();
    FEUETSPortKeys.clear();
    FSortedPortList.Clear();
    FPartialNamePortList.Clear();
}

void TmtPTDFile::Index(ptdfile::TmtPTDContent &&AContent)
{
    AdoptRecords(std::move(AContent.Ports));
    TCountryIndex countries;
    for (const QString &name : kAliasCountries)
        countries.ByName.emplace(PTDFoldKey(name), NewCountry(name, QString()));

    std::vector<_PTD_PORT> &records = Records();
    const int count = static_cast<int>(records.size());
    FPortIDList.reserve(records.size());
    for (int i = 0; i < count; ++i) {
        const PPTD_PORT port = &records[static_cast<std::size_t>(i)];
        if (port->NameType == kPTDNameTypeRoutingPoint)
            PTDSetText(port->CountryName, QLatin1String(kPTDRoutingPointsCountry));
        ListRecord(port);
        if (port->NameType == kPTDNameTypePort)
            FPortIDList.emplace(qint32{port->ID}, port);
        ListCountries(port, countries);
        if (OnLoadProgress)
            OnLoadProgress(this, count, i + 1, port);
    }
    FinishNameList();

    FCountryList.Reserve(FCountries.size());
    for (const std::unique_ptr<_PTD_COUNTRY> &country : FCountries) {
        country->PortCount = static_cast<qint32>(country->Ports.size());
        FCountryList.AppendUpperCased(country->Name, country.get());
    }
    FCountryList.Sort();

    ListPairs(AContent.RPMap, AContent.TurnPairs);
    FEUETSPortNameList = ptdfile::DecodeEuEtsTail(AContent.JsonTail);
    FEUETSPortKeys.clear();
    for (const QString &name : std::as_const(FEUETSPortNameList))
        FEUETSPortKeys.insert(PTDFoldKey(name));
}

void TmtPTDFile::ListCountries(PPTD_PORT APort, TCountryIndex &ACountries)
{
    // A file repeats few country names many times: the countries of each
    // name are worked out once. The key refers to the record's own bytes,
    // which stay in place while the file is indexed.
    const QByteArrayView field = PTDBytes(APort->CountryName);
    const QByteArray key = QByteArray::fromRawData(field.data(), field.size());
    auto membership = ACountries.ByField.find(key);
    if (membership == ACountries.ByField.end())
        membership = ACountries.ByField.insert(key, Membership(APort, ACountries));

    if (!membership->Aliases.empty()) {
        const QString code2 = PTDText(APort->CountryCode2);
        for (const PPTD_COUNTRY alias : membership->Aliases) {
            alias->Code2 = code2;
            alias->Ports.push_back(APort);
        }
    }
    membership->Own->Ports.push_back(APort);
}

TmtPTDFile::TCountryMembership TmtPTDFile::Membership(PPTD_PORT APort, TCountryIndex &ACountries)
{
    TCountryMembership membership;
    const QString countryName = PTDText(APort->CountryName);
    const QString upperName = PTDFoldKey(countryName);
    for (const TAliasRule &rule : AliasRules()) {
        if (!upperName.contains(rule.Text))
            continue;
        for (const QString &alias : rule.Countries)
            membership.Aliases.push_back(ACountries.ByName.at(PTDFoldKey(alias)));
    }
    const auto own = ACountries.ByName.find(upperName);
    if (own != ACountries.ByName.end()) {
        membership.Own = own->second;
        return membership;
    }
    membership.Own = NewCountry(countryName, PTDText(APort->CountryCode2));
    ACountries.ByName.emplace(upperName, membership.Own);
    return membership;
}

PPTD_COUNTRY TmtPTDFile::NewCountry(const QString &AName, const QString &ACode2)
{
    auto country = std::make_unique<_PTD_COUNTRY>();
    country->Name = AName;
    country->Code2 = ACode2;
    FCountries.push_back(std::move(country));
    return FCountries.back().get();
}

void TmtPTDFile::ListPairs(const std::vector<TmtPTDPair> &ARPMap, const std::vector<TmtPTDPair> &ATurnPairs)
{
    for (const TmtPTDPair &pair : ARPMap) {
        if (!ListRPMapPair(pair))
            TkrLog::Warn(QStringLiteral("Read Routing Point Mapping Item Data Memory Leak! ID: %d"), {pair.Second},
                         kClassName);
    }
    for (const TmtPTDPair &pair : ATurnPairs)
        ListTurnPair(pair);
}

PPTD_PORT TmtPTDFile::GetPortByID(qint32 APortID) const
{
    const auto found = FPortIDList.find(APortID);
    return found == FPortIDList.end() ? nullptr : found->second;
}

bool TmtPTDFile::IsEUETSPort(const QString &APortName) const
{
    return FEUETSPortKeys.contains(PTDFoldKey(APortName));
}

namespace {

// The text without the characters up to the blank at its ends, as delphi::Trim
// cuts it, as a view.
QStringView TrimmedView(QStringView AText)
{
    while (!AText.isEmpty() && AText.front().unicode() <= u' ')
        AText = AText.sliced(1);
    while (!AText.isEmpty() && AText.back().unicode() <= u' ')
        AText.chop(1);
    return AText;
}

// Whether the name holds "(" + the code + ")".
bool ContainsBracketedCode(QStringView AName, QStringView ACode)
{
    for (qsizetype at = AName.indexOf(u'('); at >= 0; at = AName.indexOf(u'(', at + 1)) {
        const QStringView rest = AName.sliced(at + 1);
        if (rest.size() > ACode.size() && rest.startsWith(ACode) && rest[ACode.size()] == u')')
            return true;
    }
    return false;
}

} // namespace

QString TmtPTDFile::DisplayKey(const _PTD_PORT &APort, bool AShowFullCountryName)
{
    // Every port of a load gets its key: the usual form is put together in
    // one text, without intermediate copies.
    const QString fieldName = PTDText(APort.Name);
    const QStringView name = TrimmedView(fieldName);
    const bool routingPoint = APort.NameType == kPTDNameTypeRoutingPoint;
    const QString code = PTDText(APort.CountryCode2);
    if (!AShowFullCountryName) {
        if (routingPoint || ContainsBracketedCode(name, code))
            return name.toString();
        QString key;
        key.reserve(name.size() + code.size() + 3);
        key.append(name).append(u" (").append(code).append(u')');
        return key;
    }
    // "(" + code + ")", with the blank before it at [0] for the one test that needs it.
    const QString blankCode = QStringLiteral(" (") + code + QLatin1Char(')');
    const QStringView bracketedCode = QStringView(blankCode).sliced(1);
    if (routingPoint)
        return name.toString().replace(QStringLiteral("(RP)"), QStringLiteral(" <Routing Point>"));
    const QString country = QStringLiteral(" <") + PTDText(APort.CountryName) + QLatin1Char('>');
    if (!name.contains(blankCode))
        return name.toString() + country;
    return delphi::Trim(name.toString().remove(bracketedCode.toString())) + country;
}

void TmtPTDFile::CreateSortedPortList()
{
    try {
        FillSortedPortLists();
    } catch (...) {
        DoCreateSortedPortListCompleted();
        throw;
    }
    DoCreateSortedPortListCompleted();
}

void TmtPTDFile::DoCreateSortedPortListCompleted()
{
    if (OnCreateSortedPortListCompleted)
        OnCreateSortedPortListCompleted(this);
}

void TmtPTDFile::FillSortedPortLists()
{
    FSortedPortList.Clear();
    FPartialNamePortList.Clear();
    FSortedPortList.Reserve(static_cast<std::size_t>(PortCount()));
    for (int i = 0; i < PortCount(); ++i) {
        const PPTD_PORT port = GetPortByIndex(i);
        const QString key = DisplayKey(*port, FShowFullCountryName);
        FSortedPortList.Append(key, port);
        // Every word but the first; two blanks in a row make an empty word.
        const QStringView text(key);
        qsizetype blank = text.indexOf(QLatin1Char(' '));
        while (blank >= 0) {
            const qsizetype next = text.indexOf(QLatin1Char(' '), blank + 1);
            const QStringView word = text.sliced(blank + 1, (next < 0 ? text.size() : next) - blank - 1);
            FPartialNamePortList.AppendPart(word, [&key, port] { return TmtrNamePTDPortSet{key, port}; });
            blank = next;
        }
    }
    FSortedPortList.Sort();
    FPartialNamePortList.Sort();
}

void TmtPTDFile::SetShowFullCountryName(bool AValue)
{
    FShowFullCountryName = AValue;
    CreateSortedPortList();
}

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
        ptdfile::TmtPTDLoadedContent content =
            ptdfile::DecodeFileInPlace(AFileName, ReadFileBytes(AFileName), AAES256Encrypt);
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
    FPortIDList.Clear();
    FCountryList.Clear();
    FCountries.clear();
    FEUETSPortNameList.clear();
    FEUETSPortKeys.clear();
    FSortedPortList.Clear();
    FPartialNamePortList.Clear();
}

void TmtPTDFile::Index(ptdfile::TmtPTDLoadedContent &&AContent)
{
    AdoptRecords(std::move(AContent.Ports));
    TCountryIndex countries;
    // Some two hundred countries in a world gazetteer.
    countries.ByName.reserve(256);
    countries.ByField.reserve(256);
    for (const QString &name : kAliasCountries)
        countries.ByName.emplace(PTDFoldKey(name), NewCountry(name, QString()));

    TmtPTDRecords &records = Records();
    const int count = static_cast<int>(records.size());
    FPortIDList.Reserve(records.size());
    countries.Joins.reserve(records.size());
    for (int i = 0; i < count; ++i) {
        const PPTD_PORT port = &records[static_cast<std::size_t>(i)];
        if (port->NameType == kPTDNameTypeRoutingPoint)
            PTDSetText(port->CountryName, QLatin1String(kPTDRoutingPointsCountry));
        ListRecord(port);
        if (port->NameType == kPTDNameTypePort)
            FPortIDList.Add(port->ID, port);
        ListCountries(port, countries);
        if (OnLoadProgress)
            OnLoadProgress(this, count, i + 1, port);
    }
    FinishNameList();

    FillCountryPorts(countries);
    FCountryList.Reserve(FCountries.size());
    for (const std::unique_ptr<_PTD_COUNTRY> &country : FCountries)
        FCountryList.AppendUpperCased(country->Name, country.get());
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
            ACountries.Joins.emplace_back(alias, APort);
        }
    }
    ACountries.Joins.emplace_back(membership->Own, APort);
}

void TmtPTDFile::FillCountryPorts(const TCountryIndex &ACountries)
{
    // Counted first, so that each array is made once at its size.
    for (const auto &[country, port] : ACountries.Joins)
        ++country->PortCount;
    for (const std::unique_ptr<_PTD_COUNTRY> &country : FCountries)
        country->Ports.reserve(static_cast<std::size_t>(country->PortCount));
    for (const auto &[country, port] : ACountries.Joins)
        country->Ports.push_back(port);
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
    const PPTD_PORT *found = FPortIDList.Find(APortID);
    return found == nullptr ? nullptr : *found;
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

// The bytes without those up to the blank at their ends. The code page puts
// the same characters at those bytes, so this cuts what TrimmedView cuts.
QByteArrayView TrimmedBytes(QByteArrayView AText)
{
    while (!AText.isEmpty() && static_cast<unsigned char>(AText.front()) <= ' ')
        AText = AText.sliced(1);
    while (!AText.isEmpty() && static_cast<unsigned char>(AText.back()) <= ' ')
        AText.chop(1);
    return AText;
}

// Whether the name holds "(" + the code + ")". Each byte of the code page is
// one character, and no two bytes the same one, so the bytes tell as the text would.
bool ContainsBracketedCode(QByteArrayView AName, QByteArrayView ACode)
{
    for (qsizetype at = AName.indexOf('('); at >= 0; at = AName.indexOf('(', at + 1)) {
        const QByteArrayView rest = AName.sliced(at + 1);
        if (rest.size() > ACode.size() && rest.startsWith(ACode) && rest[ACode.size()] == ')')
            return true;
    }
    return false;
}

// The usual key, the name with its code in brackets, put together in the
// bytes of the record and turned into text once.
QString ShortDisplayKey(const _PTD_PORT &APort)
{
    const QByteArrayView name = TrimmedBytes(PTDBytes(APort.Name));
    const QByteArrayView code = PTDBytes(APort.CountryCode2);
    if (APort.NameType == kPTDNameTypeRoutingPoint || ContainsBracketedCode(name, code))
        return PTDText(name);
    std::array<char, sizeof(APort.Name) + sizeof(APort.CountryCode2) + 3> key{};
    auto *end = std::copy(name.begin(), name.end(), key.begin());
    *end++ = ' ';
    *end++ = '(';
    end = std::copy(code.begin(), code.end(), end);
    *end++ = ')';
    return PTDText(QByteArrayView(key.data(), end - key.begin()));
}

} // namespace

QString TmtPTDFile::DisplayKey(const _PTD_PORT &APort, bool AShowFullCountryName)
{
    if (!AShowFullCountryName)
        return ShortDisplayKey(APort);
    const QString fieldName = PTDText(APort.Name);
    const QStringView name = TrimmedView(fieldName);
    const QString code = PTDText(APort.CountryCode2);
    // "(" + code + ")", with the blank before it at [0] for the one test that needs it.
    const QString blankCode = QStringLiteral(" (") + code + QLatin1Char(')');
    const QStringView bracketedCode = QStringView(blankCode).sliced(1);
    if (APort.NameType == kPTDNameTypeRoutingPoint)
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
    // Name order visits the records at random; asking for the fields of a
    // record some way ahead keeps the loop from waiting on each one.
    constexpr int kPrefetchAhead = 8;
    for (int i = 0; i < PortCount(); ++i) {
        if (const PPTD_PORT ahead = GetPortByIndex(i + kPrefetchAhead)) {
            __builtin_prefetch(ahead->Name);
            __builtin_prefetch(&ahead->Name[sizeof(ahead->Name) - 1]);
            __builtin_prefetch(&ahead->NameType);
        }
        const PPTD_PORT port = GetPortByIndex(i);
        QString key = DisplayKey(*port, FShowFullCountryName);
        // Every word but the first: each blank starts one, so that two
        // blanks in a row make an empty word.
        const QChar *const text = key.constData();
        qsizetype wordStart = -1;
        for (qsizetype at = 0; at <= key.size(); ++at) {
            if (at < key.size() && text[at] != u' ')
                continue;
            if (wordStart >= 0)
                FPartialNamePortList.AppendPart(QStringView(text + wordStart, at - wordStart), [&key, port] {
                    return TmtrNamePTDPortSet{key, port};
                });
            wordStart = at + 1;
        }
        FSortedPortList.Append(std::move(key), port);
    }
    FSortedPortList.Sort();
    FPartialNamePortList.Sort();
}

void TmtPTDFile::SetShowFullCountryName(bool AValue)
{
    FShowFullCountryName = AValue;
    CreateSortedPortList();
}

#include "mtPTDFile.h"

#include "SilentAbort.h"
#include "Ui.h"
#include "krLog.h"
#include "mtDataErrors.h"
#include "mtPortSource.h"
#include "mtUtils.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <array>
#include <initializer_list>

namespace {

const QString kClassName = QStringLiteral("TmtPTDFile");

// The countries that exist before any record is read, in this order.
const std::array<QString, 14> kAliasCountries = {
    QStringLiteral("Canada"),    QStringLiteral("U.S.A"),          QStringLiteral("USA"),
    QStringLiteral("United States"), QStringLiteral("Australia"),  QStringLiteral("British"),
    QStringLiteral("UK"),        QStringLiteral("United Kingdom"), QStringLiteral("Korea"),
    QStringLiteral("FYROM"),     QStringLiteral("F.Y.R.O.M."),     QStringLiteral("Macedonia"),
    QStringLiteral("UAE"),       QStringLiteral("United Arab Emirates"),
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

// Blanks and control characters off both ends, as the display texts are trimmed.
QString TrimBlanks(const QString &AText)
{
    qsizetype begin = 0;
    qsizetype end = AText.size();
    while (begin < end && AText.at(begin).unicode() <= u' ')
        ++begin;
    while (end > begin && AText.at(end - 1).unicode() <= u' ')
        --end;
    return AText.mid(begin, end - begin);
}

QByteArray ReadFileBytes(const QString &AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EmtFileOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, file.errorString()));
    return file.readAll();
}

} // namespace

TmtPTDFile::TmtPTDFile() = default;

TmtPTDFile::~TmtPTDFile() = default;

bool TmtPTDFile::CreateFile(const QString &ASourcePath, const QString &AFileName, bool AOverwrite)
{
    if (!AOverwrite && QFileInfo::exists(AFileName)) {
        DoCreateStatus(QStringLiteral("\"%1\" exists and is kept.").arg(AFileName));
        return false;
    }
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
        FailStartUp(QStringLiteral("Cannot open file %1").arg(AFileName));
    if (!WaitWhileFileInUse(AFileName))
        FailStartUp(QStringLiteral("We cannot load initial file.  Please try again after several minutes."));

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
    // Short sleeps rather than a nested event loop: nothing else may run
    // against the half-replaced data while the file is being read.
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

void TmtPTDFile::FailStartUp(const QString &AMessage) const
{
    plat::Ui &ui = plat::Ui::Instance();
    ui.ShowMessageBox(AMessage, plat::MessageKind::Error, nullptr);
    ui.TerminateApplication();
    Abort();
}

void TmtPTDFile::UnLoad()
{
    TmtCustomPTDFile::UnLoad();
    FPortIDList.clear();
    FCountryList.Clear();
    FCountries.clear();
    FEUETSPortNameList.clear();
    FSortedPortList.Clear();
    FPartialNamePortList.Clear();
}

void TmtPTDFile::Index(ptdfile::TmtPTDContent &&AContent)
{
    AdoptRecords(std::move(AContent.Ports));
    std::unordered_map<QString, PPTD_COUNTRY> countries;
    for (const QString &name : kAliasCountries)
        countries.emplace(name.toUpper(), NewCountry(name, QString()));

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

    for (const std::unique_ptr<_PTD_COUNTRY> &country : FCountries) {
        country->PortCount = static_cast<qint32>(country->Ports.size());
        FCountryList.Append(country->Name.toUpper(), country.get());
    }
    FCountryList.Sort();

    ListPairs(AContent.RPMap, AContent.TurnPairs);
    FEUETSPortNameList = ptdfile::DecodeEuEtsTail(AContent.JsonTail);
}

void TmtPTDFile::ListCountries(PPTD_PORT APort, std::unordered_map<QString, PPTD_COUNTRY> &ACountries)
{
    const QString countryName = PTDText(APort->CountryName);
    const QString upperName = countryName.toUpper();
    const QString code2 = PTDText(APort->CountryCode2);
    for (const TAliasRule &rule : AliasRules()) {
        if (!upperName.contains(rule.Text))
            continue;
        for (const QString &alias : rule.Countries) {
            const PPTD_COUNTRY country = ACountries.at(alias.toUpper());
            country->Code2 = code2;
            country->Ports.push_back(APort);
        }
    }
    const auto own = ACountries.find(upperName);
    if (own != ACountries.end()) {
        own->second->Ports.push_back(APort);
        return;
    }
    const PPTD_COUNTRY country = NewCountry(countryName, code2);
    country->Ports.push_back(APort);
    ACountries.emplace(upperName, country);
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
    const QString name = PTDFoldKey(APortName);
    return std::any_of(FEUETSPortNameList.begin(), FEUETSPortNameList.end(),
                       [&name](const QString &AEuEtsName) { return PTDFoldKey(AEuEtsName) == name; });
}

QString TmtPTDFile::DisplayKey(const _PTD_PORT &APort, bool AShowFullCountryName)
{
    const QString name = TrimBlanks(PTDText(APort.Name));
    const QString code = PTDText(APort.CountryCode2);
    const bool routingPoint = APort.NameType == kPTDNameTypeRoutingPoint;
    const QString bracketedCode = QLatin1Char('(') + code + QLatin1Char(')');
    if (!AShowFullCountryName) {
        if (routingPoint || name.contains(bracketedCode))
            return name;
        return name + QLatin1Char(' ') + bracketedCode;
    }
    if (routingPoint)
        return QString(name).replace(QStringLiteral("(RP)"), QStringLiteral(" <Routing Point>"));
    const QString country = QStringLiteral(" <") + PTDText(APort.CountryName) + QLatin1Char('>');
    if (!name.contains(QLatin1Char(' ') + bracketedCode))
        return name + country;
    return TrimBlanks(QString(name).remove(bracketedCode)) + country;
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
        const QStringList words = key.split(QLatin1Char(' '));
        for (qsizetype w = 1; w < words.size(); ++w)
            FPartialNamePortList.Append(words.at(w), TmtrNamePTDPortSet{key, port});
    }
    FSortedPortList.Sort();
    FPartialNamePortList.Sort();
}

void TmtPTDFile::SetShowFullCountryName(bool AValue)
{
    FShowFullCountryName = AValue;
    CreateSortedPortList();
}

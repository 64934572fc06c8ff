#pragma once

// "ports.ptd", the system's gazetteer, read whole into memory: ports,
// alternative names and routing points with the lists by which the rest of
// the system finds them, the countries with their ports, the EU ETS port
// names, and the sorted display texts that the port entry searches as the
// user types.
//
// A load that fails leaves the data of the previous load as it was, so that a
// damaged or refused file never empties a working gazetteer.

#include "mtCustomPTDFile.h"
#include "mtPTDFormat.h"
#include "mtPTDNumberList.h"
#include "mtPTDSortedList.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// A country of the file with its ports in file order.
struct _PTD_COUNTRY
{
    QString Name;
    QString Code2;
    qint32 PortCount = 0;
    std::vector<PPTD_PORT> Ports;
};
using PPTD_COUNTRY = _PTD_COUNTRY *;

// A word of a display text with the whole text and its record.
struct TmtrNamePTDPortSet
{
    QString Name;
    PPTD_PORT PTDPort = nullptr;
};

class TmtPTDFile : public TmtCustomPTDFile
{
public:
    using TmtPTDFileLoadProgressEvent = std::function<void(TmtPTDFile *ASender, int AMax, int ACount, PPTD_PORT APort)>;

    // How long a load waits for a file that another program holds.
    static constexpr std::chrono::milliseconds kFileInUseTimeout{3000};

    TmtPTDFile();
    ~TmtPTDFile() override;

    // Builds "ports.ptd" from the readable sources in the folder ASourcePath.
    bool CreateFile(const QString &ASourcePath, const QString &AFileName, bool AOverwrite) override;

    // Waits up to three seconds while another program holds the file, then
    // reads it whole. A missing file or one held too long raises
    // EmtStartUpError (the program cannot go on without its gazetteer), which
    // ends the load as the silent abort. A file that is refused or damaged
    // raises EmtDataError; the data of the previous load then stays as it was.
    bool LoadFromFile(const QString &AFileName, bool AAES256Encrypt) override;
    // Also empties the countries, the EU ETS names and the sorted lists.
    void UnLoad() override;

    PPTD_PORT GetPort(int AIndex) const { return GetPortByIndex(AIndex); }
    // The record listed under the name, letter case ignored, or null.
    PPTD_PORT GetPort(const QString &APortName) const { return FindName(APortName); }
    // The port ('P') with that ID, or null.
    PPTD_PORT GetPortByID(qint32 APortID) const;
    // The country of that name, letter case ignored, or null.
    PPTD_COUNTRY GetCountry(const QString &ACountryName) const { return FCountryList.Find(ACountryName, nullptr); }
    // In ascending order of the upper-cased names; raises std::out_of_range
    // outside 0 .. CountryCount() - 1.
    PPTD_COUNTRY GetCountryByIndex(int AIndex) const { return FCountryList.Objects(AIndex); }
    int CountryCount() const { return FCountryList.Count(); }
    // Whether the name is, letter case ignored and as a whole, one of the EU ETS names.
    bool IsEUETSPort(const QString &APortName) const;
    const QStringList &EUETSPortNameList() const { return FEUETSPortNameList; }

    // Rebuilds the display texts and their words from the name list.
    void CreateSortedPortList();
    const TmtPTDSortedList<PPTD_PORT> &SortedPortList() const { return FSortedPortList; }
    const TmtPTDSortedList<TmtrNamePTDPortSet> &PartialNamePortList() const { return FPartialNamePortList; }

    bool ShowFullCountryName() const { return FShowFullCountryName; }
    // Stores the choice and rebuilds the sorted lists.
    void SetShowFullCountryName(bool AValue);

    // The text under which the port entry lists a record.
    static QString DisplayKey(const _PTD_PORT &APort, bool AShowFullCountryName);

    // Raised for every record a load reads; the program itself shows no progress of it.
    TmtPTDFileLoadProgressEvent OnLoadProgress;
    std::function<void(TmtPTDFile *ASender)> OnCreateSortedPortListCompleted;

private:
    bool WaitWhileFileInUse(const QString &AFileName) const;
    void Index(ptdfile::TmtPTDLoadedContent &&AContent);
    // The countries a record joins besides its own, through the alias rules.
    struct TCountryMembership
    {
        PPTD_COUNTRY Own = nullptr;
        std::vector<PPTD_COUNTRY> Aliases;
    };
    // The countries of a load so far: by upper-cased name, and the
    // memberships by country field as the file spells it.
    struct TCountryIndex
    {
        std::unordered_map<QString, PPTD_COUNTRY> ByName;
        QHash<QByteArray, TCountryMembership> ByField;
        // Every record that joins a country, in file order: the countries'
        // port arrays are filled from them at the end, each at its size.
        std::vector<std::pair<PPTD_COUNTRY, PPTD_PORT>> Joins;
    };
    void ListCountries(PPTD_PORT APort, TCountryIndex &ACountries);
    void FillCountryPorts(const TCountryIndex &ACountries);
    TCountryMembership Membership(PPTD_PORT APort, TCountryIndex &ACountries);
    PPTD_COUNTRY NewCountry(const QString &AName, const QString &ACode2);
    void ListPairs(const std::vector<TmtPTDPair> &ARPMap, const std::vector<TmtPTDPair> &ATurnPairs);
    void FillSortedPortLists();
    void DoCreateSortedPortListCompleted();

    TmtPTDNumberList<PPTD_PORT> FPortIDList;
    std::vector<std::unique_ptr<_PTD_COUNTRY>> FCountries;
    TmtPTDSortedList<PPTD_COUNTRY> FCountryList;
    QStringList FEUETSPortNameList;
    // The names folded once per load: every port-table calculation asks for each row.
    std::unordered_set<QString> FEUETSPortKeys;
    TmtPTDSortedList<PPTD_PORT> FSortedPortList;
    TmtPTDSortedList<TmtrNamePTDPortSet> FPartialNamePortList;
    bool FShowFullCountryName = false;
};

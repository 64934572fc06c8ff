#pragma once

// The data module that owns the objects several windows share: the port data
// and area polygon files with the ECA port index (a second set for the small
// map of the custom-port window), the updater and the browser component.

#include <QObject>
#include <memory>

class TmtPGNFile;
class TmtPTDFile;
class TmtPTDSECAIndex;
class TmtUpdater;
class TvyBrowser;

class TvyDMLibrary : public QObject
{
public:
    explicit TvyDMLibrary(QObject *AOwner = nullptr);
    ~TvyDMLibrary() override;

    static TvyDMLibrary *Instance();

    // Loads the port data (a failure is shown and ends the program through
    // the application module's finish step) and prepares the other objects.
    void Initialize();
    // Prepares the updater and checks; AShowResult when the user asked.
    void CheckForUpdate(bool AShowResult);
    void PrepareUpdater();

    TmtPGNFile &mtPGNFile() const { return *FPGNFile; }
    TmtPTDFile &mtPTDFile() const { return *FPTDFile; }
    TmtPTDSECAIndex &mtPTDSECAIndex() const { return *FPTDSECAIndex; }
    TmtUpdater &mtUpdater() const { return *FUpdater; }
    TvyBrowser &vyBrowser() const { return *FBrowser; }
    TmtPGNFile &mtPGNFileForCustomPortMap() const { return *FPGNFileForCustomPortMap; }
    TmtPTDFile &mtPTDFileForCustomPortMap() const { return *FPTDFileForCustomPortMap; }
    TmtPTDSECAIndex &mtPTDSECAIndexForCustomPortMap() const { return *FPTDSECAIndexForCustomPortMap; }

private:
    // The data files are no Qt objects; the module owns them itself.
    std::unique_ptr<TmtPGNFile> FPGNFile;
    std::unique_ptr<TmtPTDFile> FPTDFile;
    std::unique_ptr<TmtPTDSECAIndex> FPTDSECAIndex;
    TmtUpdater *FUpdater;
    std::unique_ptr<TvyBrowser> FBrowser;
    std::unique_ptr<TmtPGNFile> FPGNFileForCustomPortMap;
    std::unique_ptr<TmtPTDFile> FPTDFileForCustomPortMap;
    std::unique_ptr<TmtPTDSECAIndex> FPTDSECAIndexForCustomPortMap;
};

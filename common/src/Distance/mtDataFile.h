#pragma once

// The common base of the components that read the installed geographic data
// files whole into memory (area polygons, load-line zones, ports).

#include <QByteArray>
#include <QString>

#include <functional>

class TmtDataFile
{
public:
    TmtDataFile(const TmtDataFile &) = delete;
    TmtDataFile &operator=(const TmtDataFile &) = delete;
    virtual ~TmtDataFile();

    QString FileName() const { return FFileName; }
    // A name other than the current one is stored, then the loaded data is dropped.
    void SetFileName(const QString &AValue);

    // Builds the file AFileName from the readable source at ASourcePath. False
    // when the file exists and AOverwrite is not set; failures raise EmtDataError.
    virtual bool CreateFile(const QString &ASourcePath, const QString &AFileName, bool AOverwrite) = 0;
    virtual bool LoadFromFile(const QString &AFileName, bool AAES256Encrypt) = 0;
    // LoadFromFile of FileName, with the RC4 container.
    virtual bool Load();
    // Drops the loaded data.
    virtual void UnLoad() = 0;

    // After a complete load.
    std::function<void(TmtDataFile *ASender)> OnLoaded;
    // While a file is being built: a line of what is being done, and its end.
    std::function<void(TmtDataFile *ASender, const QString &AStatus)> OnCreateStatus;
    std::function<void(TmtDataFile *ASender)> OnCreateFileCompleted;

    // The bytes of a file. Raises EmtFileOpenError "Cannot open file "<name>". "
    // for a missing file, with the reason after it for a file that exists
    // but cannot be read, or changes while it is read.
    static QByteArray ReadFileBytes(const QString &AFileName);

protected:
    TmtDataFile() = default;

    // Whether CreateFile keeps AFileName: it exists and AOverwrite is not
    // set. A kept file is reported through OnCreateStatus.
    bool KeepsExistingFile(const QString &AFileName, bool AOverwrite);
    void DoLoaded();
    void DoCreateStatus(const QString &AStatus);
    void DoCreateFileCompleted();

private:
    QString FFileName;
};

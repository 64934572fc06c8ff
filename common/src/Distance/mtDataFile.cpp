/*
 * Holds what the data file components share: the file name, whole-file reading and the optional
 * callbacks. A change of name drops the loaded data through the virtual UnLoad, and Load passes
 * the stored name to the derived LoadFromFile.
 */
#include "mtDataFile.h"

#include "SaveFile.h"
#include "mtDataErrors.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

TmtDataFile::~TmtDataFile() = default;

void TmtDataFile::SetFileName(const QString &AValue)
{
    // Setting the same name again keeps the loaded data.
    if (AValue == FFileName)
        return;
    FFileName = AValue;
    UnLoad();
}

bool TmtDataFile::KeepsExistingFile(const QString &AFileName, bool AOverwrite)
{
    if (AOverwrite || !QFileInfo::exists(AFileName))
        return false;
    DoCreateStatus(QStringLiteral("\"%1\" exists and is kept.").arg(AFileName));
    return true;
}

QByteArray TmtDataFile::ReadFileBytes(const QString &AFileName)
{
    // A missing file is told apart first, so its message ends without a reason.
    if (!QFile::exists(AFileName))
        throw EmtFileOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, QString()));
    QString error;
    std::optional<QByteArray> bytes = plat::ReadWhole(AFileName, &error);
    if (!bytes)
        throw EmtFileOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, error));
    return *std::move(bytes);
}

bool TmtDataFile::Load()
{
    return LoadFromFile(FFileName, false);
}

void TmtDataFile::DoLoaded()
{
    // Calling an empty std::function throws, so an unset callback is skipped.
    if (OnLoaded)
        OnLoaded(this);
}

void TmtDataFile::DoCreateStatus(const QString &AStatus)
{
    if (OnCreateStatus)
        OnCreateStatus(this, AStatus);
}

void TmtDataFile::DoCreateFileCompleted()
{
    if (OnCreateFileCompleted)
        OnCreateFileCompleted(this);
}

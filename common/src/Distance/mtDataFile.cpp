#include "mtDataFile.h"

TmtDataFile::~TmtDataFile() = default;

void TmtDataFile::SetFileName(const QString &AValue)
{
    if (AValue == FFileName)
        return;
    FFileName = AValue;
    UnLoad();
}

bool TmtDataFile::Load()
{
    return LoadFromFile(FFileName, false);
}

void TmtDataFile::DoLoaded()
{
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

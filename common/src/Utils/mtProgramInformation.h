#pragma once

// The program's own version facts, read from its version resource.

#include "VersionResource.h"

#include <QString>

struct TmarProgramInfo
{
    QString CompanyName;
    QString FileDescription;
    QString FileVersion; // the version with every "." removed: 3.1.0.52 is "31052"
    QString InternalName;
    QString LegalCopyright;
    QString LegalTrademarks;
    QString OriginalFilename;
    QString ProductName;
    QString ProductVersion;
    QString PrivateBuild;
    QString SpecialBuild;
    QString Comments;
    int FileVersionAsInteger = 0; // FileVersion as a number, -1 when it is none

    // Thirteen lines "CompanyName: [...]" ... "FileVersionAsInteger: [...]", CR LF between them.
    QString ToString() const;
};

class TmtProgramInformation
{
public:
    TmtProgramInformation();

    const TmarProgramInfo &ProgramInfo() const { return FProgramInfo; }

    // Reads the version resource into ProgramInfo; false when there is none.
    bool Initialize(const plat::VersionResource &AResource = plat::VersionResource::Program());

private:
    TmarProgramInfo FProgramInfo;
};

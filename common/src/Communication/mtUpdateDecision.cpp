/*
 * Decides whether a file is to be fetched and words the reason, working only on facts the caller
 * has gathered; it touches neither disk nor network. DecideFileUpdate compares build numbers,
 * while DecideBasicFileUpdate relies on the caller's match result.
 */
#include "mtUpdateDecision.h"

TmtUpdateDecision DecideFileUpdate(int AIndex, const TFileData &AServer, bool AAtInstalledPlace,
                                   const TFileData *AInstalled, bool ADowngrade)
{
    // Checked first, so a missing file is fetched whatever its installed record says. The three
    // texts go in with one arg call, which keeps a "%20" in the URL from being taken as a
    // placeholder.
    if (!AAtInstalledPlace)
        return {true, QStringLiteral("[Not Found File] idx:%1, Name:%2, DestDir:%3, URL:%4")
                          .arg(AIndex)
                          .arg(AServer.Name, AServer.DestDir, AServer.Path)};
    if (AInstalled == nullptr)
        return {true, QStringLiteral("New Server File: %1, Build: %2").arg(AServer.Name).arg(AServer.Build)};
    // An installed build of 0 or less is left alone, even for a downgrade.
    if (AInstalled->Build <= 0)
        return {};
    const QString pair = QStringLiteral("%1:%2 %3 %4:%5");
    // With 120 installed and 100 on the server, a downgrade fetches the file; the ordinary path
    // below does not.
    if (ADowngrade) {
        if (AInstalled->Build == AServer.Build)
            return {};
        return {true, pair.arg(AInstalled->Name)
                          .arg(AInstalled->Build)
                          .arg(QStringLiteral("<>"), AServer.Name)
                          .arg(AServer.Build)};
    }
    if (AInstalled->Build >= AServer.Build)
        return {};
    return {
        true,
        pair.arg(AInstalled->Name).arg(AInstalled->Build).arg(QStringLiteral("<"), AServer.Name).arg(AServer.Build)};
}

TmtUpdateDecision DecideBasicFileUpdate(int AIndex, const TFileData &AServer, bool AExists, bool AMatches,
                                        const QString &AInstalledVersionText)
{
    if (!AExists)
        return {true, QStringLiteral("[Not Found Basic File] idx:%1, Name:%2, DestDir:%3, URL:%4")
                          .arg(AIndex)
                          .arg(AServer.Name, AServer.DestDir, AServer.Path)};
    if (AMatches)
        return {};
    // For the analysis library this text is filled even when the answer is no.
    const QString line = QStringLiteral("[Basic File] %1:%2").arg(AServer.Name).arg(AServer.Build);
    // The analysis library is replaced only by a newer build; one whose
    // version cannot be read is replaced, as a damaged file would be.
    if (AServer.Name.trimmed().compare(QLatin1String("AnalysisLibrary.dll"), Qt::CaseInsensitive) == 0)
        return {mtUpdaterFiles::CompareBuildTexts(AInstalledVersionText, QString::number(AServer.Build)) < 0, line};
    return {true, line};
}

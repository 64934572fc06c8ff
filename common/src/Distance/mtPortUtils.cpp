/*
 * Finds a port by scanning the port file in index order, by text or by way point id. The result is
 * written only on a match, so after false the caller's pointer is unchanged.
 */
#include "mtPortUtils.h"

namespace {

bool SameText(const QString &A, const QString &B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

} // namespace

bool TmtPortUtils::TryParsePort(const QString &APortString, const TmtPTDFile *APTDFile, PPTD_PORT &AResultPTDPort)
{
    if (!APTDFile)
        return false;
    const QString upper = APortString.toUpper();
    // Without a ">" lastIndexOf gives -1 and mid(0) keeps the whole text; "CNSHA>JPTYO" gives
    // mid(6), "JPTYO".
    const QString part = upper.mid(upper.lastIndexOf(u'>') + 1);
    // A blank destination would otherwise match a port whose UN code is empty.
    if (part.trimmed().isEmpty())
        return false;
    // Lets "JP TYO" match the code JPTYO.
    QString joined = part;
    joined.remove(u' ');
    for (int i = 0; i < APTDFile->PortCount(); ++i) {
        const PPTD_PORT port = APTDFile->GetPortByIndex(i);
        if (!port)
            continue;
        const QString name = PTDText(port->Name);
        const QString code = PTDText(port->UNCODE);
        if (SameText(part, name) || SameText(part, code) || SameText(joined, name) || SameText(joined, code)) {
            AResultPTDPort = port;
            return true;
        }
    }
    return false;
}

bool TmtPortUtils::TryParsePort(std::int32_t AWPID, const TmtPTDFile *APTDFile, PPTD_PORT &AResultPTDPort)
{
    if (!APTDFile || AWPID < 1)
        return false;
    for (int i = 0; i < APTDFile->PortCount(); ++i) {
        const PPTD_PORT port = APTDFile->GetPortByIndex(i);
        if (port && port->WPID == AWPID) {
            AResultPTDPort = port;
            return true;
        }
    }
    return false;
}

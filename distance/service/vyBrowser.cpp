/*
 * Builds addresses for the signed-in user and hands them to the default browser. Each page passes
 * through GetHalvexURL, which adds the signed-in query; pages with a window size then go through
 * LoadUrl, which notes that size, and the others through OpenPage. Parameters that belong to a
 * single page are joined on after that query, which is why they begin with an ampersand. The
 * communicator, program information and session must be set before a page is opened.
 */
#include "vyBrowser.h"

#include "InternetAccess.h"
#include "mtCommunicator.h"
#include "mtCustomUtils.h"
#include "mtNetworkOptionsModel.h"
#include "mtProgramInformation.h"
#include "mtSignIn.h"
#include "mtURL.h"
#include "vyOption.h"

#include <QLocale>

#include <stdexcept>

TvyBrowser::TvyBrowser() = default;

QString TvyBrowser::GetHalvexURL(const QString &AURL)
{
    if (!FCommunicator || !FProgramInfo || !FSession)
        throw std::logic_error("the browser has no single-sign-on client, program information or session");
    ImtNetworkOptions *options = TvyOption::GetInstance().NetworkOptions();
    // Both the network options and their record may be null; the alternative server then counts as
    // off.
    const PmtCommunicateInfo record = options ? options->CommunicateInfo() : nullptr;
    return TmtURL::GetHalvexUrl(AURL, FCommunicator->PRODUCT_CODE(), FProgramInfo->ProgramInfo().FileVersion,
                                FSession->UserID(), FCommunicator->GetSSID(), record && record->AlternativeServer(),
                                record);
}

// The size is kept for the program's browser window; until that window is
// part of the program the default browser shows the page, and has no owner.
bool TvyBrowser::LoadUrl(const QString &AURL, int AWidth, int AHeight, QWidget *)
{
    // Stored before the page is opened, so Width() and Height() give the last requested size even
    // when opening fails.
    FWidth = AWidth;
    FHeight = AHeight;
    return OpenWebPage(AURL);
}

bool TvyBrowser::OpenPage(const QString &AURL)
{
    return OpenWebPage(GetHalvexURL(AURL));
}

bool TvyBrowser::LoadAllSecaList(int AWidth, int AHeight, QWidget *AWinControl)
{
    return LoadUrl(GetHalvexURL(GetSecaListURL()), AWidth, AHeight, AWinControl);
}

bool TvyBrowser::LoadBunkerInfo(int AWidth, int AHeight, QWidget *AWinControl)
{
    return LoadUrl(GetHalvexURL(GetBunkerPriceURL()), AWidth, AHeight, AWinControl);
}

bool TvyBrowser::LoadPortInfo(const _PTD_PORT *APort, int AWidth, int AHeight, QWidget *AWinControl)
{
    // Checked before the address is built, so a call without a port costs no single-sign-on
    // exchange.
    if (!APort)
        throw std::invalid_argument("no port is given for its information page");
    // The name is coded because a space or an ampersand in it would otherwise break up the query.
    const QString address =
        GetHalvexURL(GetPortInfoURL())
        + QStringLiteral("&pname=%1&portID=%2").arg(TmtURL::EncodeUrl(PTDText(APort->Name))).arg(APort->ID);
    return LoadUrl(address, AWidth, AHeight, AWinControl);
}

QString TvyBrowser::TyphoonInfoQuery(const TvyrTyphoonPoint &ATyphoonPoint)
{
    // A time of 0 or below counts as not set. Other values are days turned into seconds: 25569 is
    // the start of 1970 in this day count, so 25569.5 gives 43200.
    const QString time = ATyphoonPoint.Current || ATyphoonPoint.Time <= 0.0
                             ? QString()
                             : QString::number(delphi::ToQDateTimeUtc(ATyphoonPoint.Time).toSecsSinceEpoch());
    // The general number form with the decimal separator of the user's locale.
    QString timeGap = delphi::FloatToStr(TmtCustomUtils::LocalTimeGap());
    // A gap of 5.5 is sent as "5,5" when the user's locale writes a decimal comma.
    timeGap.replace(QLatin1Char('.'), QLocale().decimalPoint());
    // The two-argument arg() fills both places in one pass, so text put in for the first is not
    // searched for the second marker.
    return QStringLiteral("&tpnid=%1&time=%2&timezone=%3").arg(ATyphoonPoint.ID).arg(time, timeGap);
}

bool TvyBrowser::LoadTyphoonInfo(const TvyrTyphoonPoint &ATyphoonPoint, int AWidth, int AHeight, QWidget *AWinControl)
{
    return LoadUrl(GetHalvexURL(GetTyphoonInfoURL()) + TyphoonInfoQuery(ATyphoonPoint), AWidth, AHeight, AWinControl);
}

bool TvyBrowser::LoadURLByHalvex(const QString &AURL, int AWidth, int AHeight)
{
    return LoadUrl(GetHalvexURL(AURL), AWidth, AHeight, nullptr);
}

bool TvyBrowser::OpenAISHelpPage()
{
    return OpenPage(GetAISHelpURL());
}
bool TvyBrowser::OpenContactUsPage()
{
    return OpenPage(GetAboutUsURL());
}
bool TvyBrowser::OpenFAQPage()
{
    return OpenPage(GetFAQURL());
}
bool TvyBrowser::OpenHelpPage()
{
    return OpenPage(GetQuickHelpURL());
}
bool TvyBrowser::OpenMyAccountPage()
{
    return OpenPage(GetMyAccountURL());
}
bool TvyBrowser::OpenHalvexReckonerPage()
{
    return OpenPage(GetReckonerPageURL());
}
bool TvyBrowser::OpenHalvexHomePage()
{
    return OpenPage(GetHomePageURL());
}

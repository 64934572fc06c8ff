#pragma once

// Questions about the machine, the user and the program's folders, answered
// with texts, numbers or flags; none raises. Folders end with "/". Facts that
// belong to Windows and Office have no counterpart here and are answered as a
// machine without them answers.

#include <QString>

class TmtSystemInfo
{
public:
    TmtSystemInfo() = delete;

    static QString GetDesktopDir();
    static QString GetApplicationDataDir();
    static QString GetMyDocumentsDir();
    static QString GetExePath();
    static QString GetUserTempDir();

    static QString GetWindowsSessionID();
    static QString GetWindowsUserName();
    static QString GetComputerName();
    static bool IsAdmin();
    static bool IsWin64();

    static QString GetOS();
    static QString GetOSDescription();
    static bool isOSLessThenWidowsVista();
    static QString GetCPU();
    static QString GetWindowsVolumeSerial();
    static QString GetHDDSerial();
    static QString GetDefaultMUA();
    static QString GetRAMSize();
    static int GetRAMSizeNum();
    static QString GetResolution();
    static QString GetIEVersion();

    static double GetMSOfficeVersionNumber();
    static QString GetMSOfficeVersion();
    static QString GetMSOfficeExt();
    static bool InstalledOutlook();
    static bool QBXSupportedOutlook();
    static QString GetOfficeBit();

    static QString GetSystemSummary();
};

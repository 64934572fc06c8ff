#include "vyRegUtils.h"

#include "mtRegUtils.h"

void TvyRegUtils::DeleteKey(const QString &AKey)
{
    RegDeleteKey(AKey, HKEY_CURRENT_USER);
}

void TvyRegUtils::DeleteValue(const QString &AName, const QString &AKey)
{
    RegDeleteValue(AKey, AName, HKEY_CURRENT_USER);
}

bool TvyRegUtils::ExistsKey(const QString &AKey)
{
    return RegKeyExists(AKey, HKEY_CURRENT_USER);
}

bool TvyRegUtils::ExistsValue(const QString &AName, const QString &AKey)
{
    return RegValueExists(AKey, AName, HKEY_CURRENT_USER);
}

std::int32_t TvyRegUtils::GetBinaryData(const QString &AName, void *ABuf, std::int32_t ABufSize, const QString &AKey)
{
    return RegReadBinary(AKey, AName, ABuf, ABufSize, HKEY_CURRENT_USER);
}

bool TvyRegUtils::GetBoolean(const QString &AName, bool ADefault, const QString &AKey)
{
    return RegReadBool(AKey, AName, ADefault, HKEY_CURRENT_USER);
}

delphi::Currency TvyRegUtils::GetCurrency(const QString &AName, delphi::Currency ADefault, const QString &AKey)
{
    return RegReadCurrency(AKey, AName, ADefault, HKEY_CURRENT_USER);
}

std::int32_t TvyRegUtils::GetDataSize(const QString &AName, const QString &AKey)
{
    return RegGetDataSize(AKey, AName, HKEY_CURRENT_USER);
}

double TvyRegUtils::GetFloat(const QString &AName, double ADefault, const QString &AKey)
{
    return RegReadFloat(AKey, AName, ADefault, HKEY_CURRENT_USER);
}

std::int32_t TvyRegUtils::GetInteger(const QString &AName, std::int32_t ADefault, const QString &AKey)
{
    return RegReadInteger(AKey, AName, ADefault, HKEY_CURRENT_USER);
}

QString TvyRegUtils::GetString(const QString &AName, const QString &ADefault, const QString &AKey)
{
    QString value;
    RegReadString(AKey, AName, ADefault, value, HKEY_CURRENT_USER);
    return value;
}

void TvyRegUtils::SetBinaryData(const QString &AName, const void *ABuf, std::int32_t ABufSize, const QString &AKey)
{
    RegWriteBinary(AKey, AName, ABuf, ABufSize, HKEY_CURRENT_USER);
}

void TvyRegUtils::SetBoolean(const QString &AName, bool AValue, const QString &AKey)
{
    RegWriteBool(AKey, AName, AValue, HKEY_CURRENT_USER);
}

void TvyRegUtils::SetCurrency(const QString &AName, delphi::Currency AValue, const QString &AKey)
{
    RegWriteCurrency(AKey, AName, AValue, HKEY_CURRENT_USER);
}

void TvyRegUtils::SetFloat(const QString &AName, double AValue, const QString &AKey)
{
    RegWriteFloat(AKey, AName, AValue, HKEY_CURRENT_USER);
}

void TvyRegUtils::SetInteger(const QString &AName, std::int32_t AValue, const QString &AKey)
{
    RegWriteInteger(AKey, AName, AValue, HKEY_CURRENT_USER);
}

void TvyRegUtils::SetString(const QString &AName, const QString &AValue, const QString &AKey)
{
    RegWriteString(AKey, AName, AValue, HKEY_CURRENT_USER);
}

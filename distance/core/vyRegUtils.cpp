/*
 * Forwards every call to one procedure of mtRegUtils.h with the root fixed to RegCurrentUser, so
 * no other root can be reached through this class. The class holds no state and needs no order of
 * calls. Nothing is checked, converted or caught here: results, defaults and exceptions are those
 * of the procedures.
 */
#include "vyRegUtils.h"

#include "mtRegUtils.h"

void TvyRegUtils::DeleteKey(const QString &AKey)
{
    RegDeleteKey(AKey, RegCurrentUser);
}

void TvyRegUtils::DeleteValue(const QString &AName, const QString &AKey)
{
    // Key and name are both QString, so a swapped pair still compiles; the key must come first in
    // these calls.
    RegDeleteValue(AKey, AName, RegCurrentUser);
}

bool TvyRegUtils::ExistsKey(const QString &AKey)
{
    return RegKeyExists(AKey, RegCurrentUser);
}

bool TvyRegUtils::ExistsValue(const QString &AName, const QString &AKey)
{
    return RegValueExists(AKey, AName, RegCurrentUser);
}

std::int32_t TvyRegUtils::GetBinaryData(const QString &AName, void *ABuf, std::int32_t ABufSize, const QString &AKey)
{
    // The buffer stays the caller's. ABufSize is passed on unchecked, so it must not exceed the
    // room that ABuf really has.
    return RegReadBinary(AKey, AName, ABuf, ABufSize, RegCurrentUser);
}

bool TvyRegUtils::GetBoolean(const QString &AName, bool ADefault, const QString &AKey)
{
    return RegReadBool(AKey, AName, ADefault, RegCurrentUser);
}

delphi::Currency TvyRegUtils::GetCurrency(const QString &AName, delphi::Currency ADefault, const QString &AKey)
{
    return RegReadCurrency(AKey, AName, ADefault, RegCurrentUser);
}

std::int32_t TvyRegUtils::GetDataSize(const QString &AName, const QString &AKey)
{
    return RegGetDataSize(AKey, AName, RegCurrentUser);
}

double TvyRegUtils::GetFloat(const QString &AName, double ADefault, const QString &AKey)
{
    return RegReadFloat(AKey, AName, ADefault, RegCurrentUser);
}

std::int32_t TvyRegUtils::GetInteger(const QString &AName, std::int32_t ADefault, const QString &AKey)
{
    return RegReadInteger(AKey, AName, ADefault, RegCurrentUser);
}

QString TvyRegUtils::GetString(const QString &AName, const QString &ADefault, const QString &AKey)
{
    QString value;
    // Unlike the other readers, this procedure hands its result back through an argument, so a
    // local receives the text. ADefault is passed along, not applied here.
    RegReadString(AKey, AName, ADefault, value, RegCurrentUser);
    return value;
}

void TvyRegUtils::SetBinaryData(const QString &AName, const void *ABuf, std::int32_t ABufSize, const QString &AKey)
{
    // ABuf must hold at least ABufSize readable bytes, as the size is not checked here.
    RegWriteBinary(AKey, AName, ABuf, ABufSize, RegCurrentUser);
}

void TvyRegUtils::SetBoolean(const QString &AName, bool AValue, const QString &AKey)
{
    RegWriteBool(AKey, AName, AValue, RegCurrentUser);
}

void TvyRegUtils::SetCurrency(const QString &AName, delphi::Currency AValue, const QString &AKey)
{
    RegWriteCurrency(AKey, AName, AValue, RegCurrentUser);
}

void TvyRegUtils::SetFloat(const QString &AName, double AValue, const QString &AKey)
{
    RegWriteFloat(AKey, AName, AValue, RegCurrentUser);
}

void TvyRegUtils::SetInteger(const QString &AName, std::int32_t AValue, const QString &AKey)
{
    RegWriteInteger(AKey, AName, AValue, RegCurrentUser);
}

void TvyRegUtils::SetString(const QString &AName, const QString &AValue, const QString &AKey)
{
    RegWriteString(AKey, AName, AValue, RegCurrentUser);
}

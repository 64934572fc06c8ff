/*
 * Carries typed reads, writes, existence checks and deletes to the registry procedures for the
 * current user, under the store's key and the given name with the suffix appended. The store holds
 * only those two strings, with no open handle and no cached value, so each call asks the registry
 * procedures anew. With the suffix "1", the name "DefaultKnots" reaches the value "DefaultKnots1".
 */
#include "SettingsTable.h"

#include "mtRegUtils.h"

#include <utility>

TSettingsStore::TSettingsStore(QString AKey, QString ASuffix) : FKey(std::move(AKey)), FSuffix(std::move(ASuffix))
{}

bool TSettingsStore::Exists(const QString &AName) const
{
    return RegValueExists(FKey, AName + FSuffix, RegCurrentUser);
}

bool TSettingsStore::ReadBool(const QString &AName, bool ADefault) const
{
    return RegReadBool(FKey, AName + FSuffix, ADefault, RegCurrentUser);
}

std::int32_t TSettingsStore::ReadInteger(const QString &AName, std::int32_t ADefault) const
{
    return RegReadInteger(FKey, AName + FSuffix, ADefault, RegCurrentUser);
}

double TSettingsStore::ReadFloat(const QString &AName, double ADefault) const
{
    return RegReadFloat(FKey, AName + FSuffix, ADefault, RegCurrentUser);
}

QString TSettingsStore::ReadString(const QString &AName, const QString &ADefault) const
{
    // RegReadString hands its result back through an argument, unlike the other reads, so a local
    // carries it to the return.
    QString value;
    RegReadString(FKey, AName + FSuffix, ADefault, value, RegCurrentUser);
    return value;
}

void TSettingsStore::WriteBool(const QString &AName, bool AValue) const
{
    RegWriteBool(FKey, AName + FSuffix, AValue, RegCurrentUser);
}

void TSettingsStore::WriteInteger(const QString &AName, std::int32_t AValue) const
{
    RegWriteInteger(FKey, AName + FSuffix, AValue, RegCurrentUser);
}

void TSettingsStore::WriteFloat(const QString &AName, double AValue) const
{
    RegWriteFloat(FKey, AName + FSuffix, AValue, RegCurrentUser);
}

void TSettingsStore::WriteString(const QString &AName, const QString &AValue) const
{
    RegWriteString(FKey, AName + FSuffix, AValue, RegCurrentUser);
}

void TSettingsStore::Delete(const QString &AName) const
{
    RegDeleteValue(FKey, AName + FSuffix, RegCurrentUser);
}

/*
 * Holds a tree of keys in insertion-ordered vectors and finds names by a linear scan that ignores
 * case. Child and SetValue search before they append, which keeps names unique within a key, and
 * the path methods go down one part at a time. Sub-keys are heap objects owned by their parent, so
 * a pointer to one survives the addition of siblings, while a pointer from FindValue may dangle
 * once a value is added or removed.
 */
#include "RegistryKey.h"

#include <algorithm>

namespace plat {

namespace {

bool SameName(QStringView A, QStringView B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

// A template, so that a const vector gives a const iterator and a mutable one an iterator that
// erase and assignment can use.
template <typename Children>
auto ChildNamed(Children &AChildren, QStringView AName)
{
    return std::find_if(AChildren.begin(), AChildren.end(),
                        [&](const auto &child) { return SameName(child->Name(), AName); });
}

template <typename Values>
auto ValueNamed(Values &AValues, QStringView AName)
{
    return std::find_if(AValues.begin(), AValues.end(),
                        [&](const auto &value) { return SameName(value.first, AName); });
}

} // namespace

QStringList SplitKeyPath(const QString &APath)
{
    return APath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

RegistryKey::RegistryKey(QString AName) : FName(std::move(AName))
{}

const RegistryKey *RegistryKey::FindChild(QStringView AName) const
{
    const auto it = ChildNamed(FChildren, AName);
    return it == FChildren.end() ? nullptr : it->get();
}

RegistryKey *RegistryKey::FindChild(QStringView AName)
{
    // Casting const away is allowed because this overload runs only on a non-const key.
    return const_cast<RegistryKey *>(std::as_const(*this).FindChild(AName));
}

RegistryKey &RegistryKey::Child(const QString &AName)
{
    if (RegistryKey *existing = FindChild(AName))
        return *existing;
    FChildren.push_back(std::make_unique<RegistryKey>(AName));
    return *FChildren.back();
}

bool RegistryKey::RemoveChild(QStringView AName)
{
    const auto it = ChildNamed(FChildren, AName);
    if (it == FChildren.end())
        return false;
    // Destroys the whole subtree, so pointers to keys below it dangle.
    FChildren.erase(it);
    return true;
}

const RegistryKey *RegistryKey::Find(const QStringList &APath) const
{
    // An empty path yields this key itself.
    const RegistryKey *key = this;
    for (const QString &part : APath) {
        key = key->FindChild(part);
        if (!key)
            return nullptr;
    }
    return key;
}

RegistryKey *RegistryKey::Find(const QStringList &APath)
{
    return const_cast<RegistryKey *>(std::as_const(*this).Find(APath));
}

RegistryKey &RegistryKey::Create(const QStringList &APath)
{
    RegistryKey *key = this;
    // For the path A, B with A present, Child returns A and then appends B beneath it.
    for (const QString &part : APath)
        key = &key->Child(part);
    return *key;
}

const RegistryValue *RegistryKey::FindValue(QStringView AName) const
{
    const auto it = ValueNamed(FValues, AName);
    return it == FValues.end() ? nullptr : &it->second;
}

void RegistryKey::SetValue(const QString &AName, RegistryValue AValue)
{
    const auto it = ValueNamed(FValues, AName);
    if (it != FValues.end())
        it->second = std::move(AValue);
    else
        FValues.emplace_back(AName, std::move(AValue));
}

bool RegistryKey::RemoveValue(QStringView AName)
{
    const auto it = ValueNamed(FValues, AName);
    if (it == FValues.end())
        return false;
    FValues.erase(it);
    return true;
}

} // namespace plat

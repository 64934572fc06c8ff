#pragma once

// The root of every engine class that is not a control or canvas, and the
// process-wide registry through which a stored class name becomes an object.
// Files and settings name presenters, objects and projections by class; the
// registry is filled once at start-up and only read afterwards.

#include "AtlasSysUtils.h"

#include <QString>

#include <any>
#include <functional>
#include <memory>
#include <type_traits>

class TAtlasRoot
{
public:
    virtual ~TAtlasRoot() = default;

    // The name under which the class is registered and stored in files.
    virtual QString ClassName() const = 0;
    // The name shown to users; the class name unless a class says otherwise.
    virtual QString PrintableClassName() const { return ClassName(); }
};

// How a registered class is constructed as one of its bases.
template <class TBase, class... TArgs>
using TAtlasClassFactory = std::function<std::unique_ptr<TBase>(TArgs...)>;

// Enters (or replaces) a factory under its exact class name.
void RegisterGlobeFactory(const QString &AClassName, std::any AFactory);
bool IsGlobeClassRegistered(const QString &AClassName);
// Raises EAtlasException "Class %s not found" for a name never registered.
const std::any &FindGlobeClass(const QString &AClassName);

// Registers TClass, constructed from TArgs and handed out as a TBase.
template <class TClass, class TBase, class... TArgs>
void RegisterGlobeClass(const QString &AClassName)
{
    static_assert(std::is_base_of_v<TBase, TClass>);
    RegisterGlobeFactory(AClassName, TAtlasClassFactory<TBase, TArgs...>([](TArgs... AArgs) {
                             return std::unique_ptr<TBase>(std::make_unique<TClass>(AArgs...));
                         }));
}

// Creates the class registered under the name; the base and argument types
// must be those the class was registered with, else EAtlasException.
template <class TBase, class... TArgs>
std::unique_ptr<TBase> CreateGlobeObject(const QString &AClassName, std::type_identity_t<TArgs>... AArgs)
{
    const auto *factory = std::any_cast<TAtlasClassFactory<TBase, TArgs...>>(&FindGlobeClass(AClassName));
    if (factory == nullptr)
        throw EAtlasException(QStringLiteral("Class %1 cannot be created here").arg(AClassName));
    return (*factory)(AArgs...);
}

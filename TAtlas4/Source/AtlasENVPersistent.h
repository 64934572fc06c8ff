#pragma once

// The part of every configurable engine class that writes it to a map
// environment element and reads it back; the file operations wrap that
// element in a document of its own.

#include "AtlasRoot.h"
#include "AtlasXML.h"

#include <memory>

class TAtlasENVPersistent : public TAtlasRoot
{
public:
    // A nil element leaves the object unchanged.
    virtual void LoadEnvironment(const AtlasXML_Element *AElement) = 0;
    virtual std::unique_ptr<AtlasXML_Element> SaveEnvironment() = 0;
    // A missing file leaves the object unchanged.
    virtual void LoadEnvironmentFromFile(const QString &AFileName);
    // Raises EAtlasException when the file cannot be written.
    virtual void SaveEnvironmentToFile(const QString &AFileName);

protected:
    // The top element's name in the object's own files.
    virtual QString EnvironmentName() const { return ClassName(); }
};

/*
 * Wraps an object's environment element in an XML document of its own; saving and loading must use
 * the same EnvironmentName() to find it.
 */
#include "AtlasENVPersistent.h"

void TAtlasENVPersistent::LoadEnvironmentFromFile(const QString &AFileName)
{
    AtlasXML_Document document;
    if (document.LoadFromFile(AFileName))
        LoadEnvironment(document.Document().ElementByName(EnvironmentName()));
}

void TAtlasENVPersistent::SaveEnvironmentToFile(const QString &AFileName)
{
    AtlasXML_Document document;
    document.Document().AddElement(EnvironmentName(), SaveEnvironment());
    document.SaveToFile(AFileName);
}

#pragma once

// Map data files are named as on the system the data was made on: folders
// separated by backslashes ("layers\world.shp") and names whose case need not
// match the file on disk ("world.DBF" beside "world.shp"). These helpers find
// the file that such a name means on this system.

#include <QString>

// The name with every backslash read as a folder separator.
QString LocalPathOf(const QString &AFileName);
// The existing file that the name means when each of its folders and its file
// name is compared without regard to case (an exact match first); empty when
// there is none.
QString FindFileIgnoringCase(const QString &AFileName);
// The file beside AFileName with the same base name and the extension AExtension
// (without the dot), found without regard to case; empty when there is none.
QString FindCompanionFile(const QString &AFileName, const QString &AExtension);

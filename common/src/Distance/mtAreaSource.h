#pragma once

// The readable source from which an area file is built: a JSON document
//   {"areas": [{"class": 52, "title": "SECA", "name": "...", "points": [[lon, lat], ...]}, ...]}
// with the records in file order ("name" and any other member only document
// the source). Points are decimal degrees, longitude first.

#include "mtAreaFile.h"

#include <QString>

#include <vector>

// Raises EmtFileOpenError for a file that cannot be read and EmtDataError,
// naming the file and the area, for a document of another shape.
std::vector<TmtAreaRecord> ReadAreaSource(const QString &APath);

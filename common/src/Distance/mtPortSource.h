#pragma once

// The readable sources from which "ports.ptd" is built: a folder of UTF-8 CSV
// files (see data/ports/README.md for every column):
//   ports.csv              one port ('P') per row
//   aliases.csv            alternative names ('A') of those ports
//   routing_points.csv     routing points ('R')
//   routing_point_map.csv  way points that stand for a routing point
//   turn_pairs.csv         places offered in place of a routing point
// Records come in descending Priority; within one priority the ports in
// source order, each followed by its alternative names, then the routing
// points. The EU ETS list names every port marked eu_ets 1, each followed by
// its alternative names.

#include "mtPTDFormat.h"

#include <QString>

// Raises EmtFileOpenError for a file that cannot be read and EmtDataError,
// naming the file, the line and the column, for a value that is not a number
// where one is needed, lies outside its range, does not fit its field in the
// ANSI code page, or refers to a port or routing point the sources lack.
ptdfile::TmtPTDContent ReadPortSource(const QString &AFolder);

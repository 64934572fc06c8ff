#pragma once

// The port data and ECA polygons that the build installs, loaded once per
// process for the targets whose readers look names and positions up in them.

class TmtPGNFile;
class TmtPTDFile;

namespace fuzzsupport {

const TmtPTDFile &InstalledPorts();
TmtPGNFile &InstalledSECAAreas();

} // namespace fuzzsupport

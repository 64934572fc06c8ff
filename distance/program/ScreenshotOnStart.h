#pragma once

// For a machine without a screen (the run command under Xvfb): when
// DISTANCE_SCREENSHOT names a file, the main window is saved there as a PNG a
// moment after it shows, and the program ends.

class QWidget;

// False when no screenshot is asked for.
bool ScheduleScreenshot(QWidget &AMainForm);

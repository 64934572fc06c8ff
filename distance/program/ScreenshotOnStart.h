#pragma once

// For a machine without a screen (the run command under Xvfb): when
// DISTANCE_SCREENSHOT names a file, the main window is saved there as a PNG a
// moment after it shows, and the program ends. With DISTANCE_SIGN_IN_AS
// ("user:password") the sign-in dialog is filled in and sent as a person
// would, message boxes are written out and closed, and the picture waits for the signed-in title (a few seconds at most).

class QWidget;

// False when no screenshot is asked for.
bool ScheduleScreenshot(QWidget &AMainForm);

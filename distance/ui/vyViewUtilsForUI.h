#pragma once

// The one view utility that reads a widget: kept beside the windows, so that
// the view utilities of the core (vyViewUtils.h) build without any widget.

#include <QString>

class QWidget;

class TvyViewUtilsForUI
{
public:
    TvyViewUtilsForUI() = delete;

    // The text being typed in an editor, before it is taken over; empty for
    // a control that is no text editor, or none.
    static QString GetEditingText(const QWidget *AEdit);
};

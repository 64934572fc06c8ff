#pragma once

// A form's children lose their focus while the form is destroyed and then
// post their values: the form's handlers must no longer hear them. Each form
// that reacts to its children's signals or events calls this first thing in
// its destructor.

#include <QObject>

inline void DetachChildren(QObject &AOwner)
{
    for (QObject *child : AOwner.findChildren<QObject *>()) {
        child->disconnect(&AOwner);
        child->removeEventFilter(&AOwner);
    }
}

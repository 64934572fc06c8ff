/*
 * Gives the observer interface its destructor, defined once, out of line.
 */
#include "vyObserver.h"

IvyObserver::~IvyObserver() = default;

/*
 * Gives the container exceptions their fixed texts; the factories return an EListError for the
 * caller to throw.
 */
#include "mtGenerics.h"

EArgumentOutOfRangeException::EArgumentOutOfRangeException() : std::out_of_range("Argument out of range")
{}

EListError::EListError(const char *AMsg) : std::logic_error(AMsg)
{}

EListError EListError::DuplicatesNotAllowed()
{
    return EListError("Duplicates not allowed");
}

EListError EListError::ItemNotFound()
{
    return EListError("Item not found");
}

// Also reached by a binary search without a comparer.
EListError EListError::NoOrder()
{
    return EListError("The elements have no order of their own; sorting needs a comparer");
}

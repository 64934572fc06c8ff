#pragma once

// The chain record of a map object: the points of one point store, plain or
// as differences from the previous point, in 32-bit globe units or 16-bit
// whole arc-minutes, with or without heights; and the analysis that picks
// the smallest of those encodings for a chain.

#include "AtlasPointStore.h"
#include "AtlasStream.h"

// The chain flags (ofHeight, of16Bit, ofCompressed, ofLongCount) that encode
// the chain best. Tidies the chain on the way: a run of equal points from
// index 2 on shrinks to one point.
TAtlasObjectFlags AnalyseChain(TPointStore &AStore);

// Writes the count and the points under the chain flags of AFlags.
void WriteChainRecord(TAtlasStreamWriter &AWriter, const TPointStore &AStore, TAtlasObjectFlags AFlags);

// Reads a chain record into a store whose StoreHeight and encoding flags the
// caller has set from the chain flags. A count larger than the bytes left in
// the stream can hold raises EAtlasException before any memory is sized.
void ReadChainRecord(TAtlasStreamReader &AReader, TPointStore &AStore);

// The store's encoding flags for a set of chain flags, and back.
TPointStoreFlags PointStoreFlagsOf(TAtlasObjectFlags AFlags);

#pragma once

// Many changes of one root of the settings store as one locked write. While
// a batch is open, the writes and deletes of this thread on that root go to
// one working copy, read once under the file's lock (which the batch holds
// until it ends); Commit writes the file once. Saving fifty values so reads
// and rewrites the settings file once, not fifty times, and another process
// sees all of them or none. Keep a batch around writing code only: other
// processes that write the root wait for it.
//
// A batch begun while another of the same root is open on the thread joins
// it, and the outermost one writes. An outermost batch left without Commit
// (an exception on the way) stores nothing.

#include "RegistryHive.h"

namespace plat {

class RegistryBatch
{
public:
    explicit RegistryBatch(RegistryRoot ARoot);
    ~RegistryBatch();
    RegistryBatch(const RegistryBatch &) = delete;
    RegistryBatch &operator=(const RegistryBatch &) = delete;

    // Stores the batch's changes (a joined batch leaves that to the outer
    // one); raises ERegistryException when the file could not be written,
    // which is then unchanged.
    void Commit();

private:
    RegistryHive FHive;
    bool FEnded = false;
};

} // namespace plat

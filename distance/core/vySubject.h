#pragma once

#include "vyObserver.h"
#include "vyTypes.h"

#include <QObject>

#include <vector>

// A service that announces its changes to observers by notification code.
//
// The subject borrows its observers: it never frees them, and an observer
// detaches itself before it is destroyed. The same observer may be attached
// more than once and is then told every code once per entry.
//
// Notify tells, in order of attachment, every entry that is attached when the
// pass reaches it:
// - an entry attached during a pass is told in that same pass;
// - an entry detached during a pass is not told afterwards, so an observer
//   may detach (and destroy) another one from its UpdateState;
// - detaching never makes a later entry be passed over;
// - a Notify sent from inside an observer runs its whole pass first;
// - an exception from an observer ends the pass and reaches the sender.
//
// Subjects live on the user-interface thread; nothing is locked.
class TvySubject : public QObject
{
public:
    explicit TvySubject(QObject *AOwner = nullptr);
    ~TvySubject() override;

    TvySubject(const TvySubject &) = delete;
    TvySubject &operator=(const TvySubject &) = delete;

    // Appends an entry; an observer already attached gets a second one.
    void Attach(IvyObserver &AObserver);
    // Removes the first entry of the observer, if any.
    void Detach(IvyObserver &AObserver);
    void Notify(TvyeSubjectState AState);

private:
    class TPass;

    void CompactAfterPasses();

    // Entries detached during a pass are set to null and removed once no pass
    // runs, so that positions stay stable while observers are being told.
    std::vector<IvyObserver *> FObserverList;
    int FPassDepth = 0;
};

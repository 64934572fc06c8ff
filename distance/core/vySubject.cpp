#include "vySubject.h"

#include <algorithm>

// Counts a running pass, and tidies the list when the outermost one ends,
// whether it returns or an observer throws.
class TvySubject::TPass
{
public:
    explicit TPass(TvySubject &ASubject) : FSubject(ASubject) { ++FSubject.FPassDepth; }
    ~TPass()
    {
        if (--FSubject.FPassDepth == 0)
            FSubject.CompactAfterPasses();
    }
    TPass(const TPass &) = delete;
    TPass &operator=(const TPass &) = delete;

private:
    TvySubject &FSubject;
};

TvySubject::TvySubject(QObject *AOwner) : QObject(AOwner)
{}

TvySubject::~TvySubject() = default;

void TvySubject::Attach(IvyObserver &AObserver)
{
    FObserverList.push_back(&AObserver);
}

void TvySubject::Detach(IvyObserver &AObserver)
{
    const auto entry = std::find(FObserverList.begin(), FObserverList.end(), &AObserver);
    if (entry == FObserverList.end())
        return;
    if (FPassDepth > 0)
        *entry = nullptr;
    else
        FObserverList.erase(entry);
}

void TvySubject::Notify(TvyeSubjectState AState)
{
    const TPass pass(*this);
    // The count is read anew at every step: entries attached meanwhile are told too.
    for (std::size_t position = 0; position < FObserverList.size(); ++position) {
        IvyObserver *const observer = FObserverList[position];
        if (observer)
            observer->UpdateState(AState);
    }
}

void TvySubject::CompactAfterPasses()
{
    std::erase(FObserverList, nullptr);
}

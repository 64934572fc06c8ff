/*
 * Defers calls: any thread may queue a handler with its parameter, and the handler runs later on
 * the thread that made the application object. Notify packs both into a record, appends it to a
 * list under a lock and posts an event to a receiver object; when the event arrives, the list is
 * emptied from the front and each handler is called outside the lock. Cancelling takes records out
 * before they are reached. A single queue serves the whole program: it is made when the
 * application object starts and freed by a routine run when that object goes, and queueing outside
 * that span throws.
 */
#include "mtMessage.h"

#include "ApplicationEvents.h"
#include "SilentAbort.h"
#include "krLog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <atomic>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <variant>
#include <vector>

namespace {

// The number must stay within Qt's range for user events, which the assertion below checks when
// the code is compiled.
constexpr auto kNotifyEventType = static_cast<QEvent::Type>(QEvent::User + TmtMessage::kNotifyMessage);
static_assert(kNotifyEventType <= QEvent::MaxUser);

const QString kControlClassName = QStringLiteral("TmtMessageControl");

// The alternatives stand in the order of TmteMessageType, so that the index
// of a record's handler is its kind.
using TmtMessageAnyMethod =
    std::variant<TmtMessageMethod, TmtMessageStrMethod, TmtMessageIntMethod, TmtMessageBoolMethod, TmtMessageObjMethod,
                 TmtMessageArrayMethod, TmtMessageInterfaceMethod>;
// Two of the seven positions are checked here; a handler type put in or moved before the last one
// shifts the index and stops the build.
static_assert(std::is_same_v<std::variant_alternative_t<mteMTBool, TmtMessageAnyMethod>, TmtMessageBoolMethod>);
static_assert(
    std::is_same_v<std::variant_alternative_t<mteMTInterface, TmtMessageAnyMethod>, TmtMessageInterfaceMethod>);

// One queued call; only the parameter of its kind is set.
struct TmtrMessageRecord
{
    // Must agree with the alternative held in Method, since Call and CancelMessage pick the
    // alternative by this value. The default agrees: a new variant holds its first alternative.
    TmteMessageType MessageType = mteMTMethod;
    QString StrParam;
    std::int64_t IntParam = 0;
    bool BoolParam = false;
    // Sole ownership makes the record movable but not copyable, and an object whose call is
    // cancelled is destroyed with its record.
    std::unique_ptr<TmtMessageObject> ObjParam;
    QStringList ArrayParam;
    std::shared_ptr<ImtMessageInterface> InterfaceParam;
    TmtMessageAnyMethod Method;
};

// Sets the kind and the handler from the same template argument, so the two cannot disagree; the
// caller then fills in the one parameter that belongs to the kind.
template <TmteMessageType AKind, typename THandler>
TmtrMessageRecord RecordOf(const THandler &AHandler)
{
    TmtrMessageRecord record;
    record.MessageType = AKind;
    record.Method.template emplace<AKind>(AHandler);
    return record;
}

class TmtMessageControl;

// Stands in for the hidden window: an object of the user-interface thread
// to which any thread may post the queue's event.
class TmtMessageReceiver final : public QObject
{
public:
    explicit TmtMessageReceiver(TmtMessageControl &AControl) : FControl(AControl) { setObjectName(kControlClassName); }

    bool event(QEvent *AEvent) override;

private:
    TmtMessageControl &FControl;
};

class TmtMessageControl
{
public:
    // The receiver belongs to the thread that runs this constructor, and Qt delivers its events
    // there. It only stores the reference, so it may be made before the other members exist.
    TmtMessageControl() : FHandle(std::make_unique<TmtMessageReceiver>(*this)) {}

    // Empties the list while the lock and the receiver still exist, since releasing a parameter
    // may run foreign code.
    ~TmtMessageControl() { CancelAll(); }

    TmtMessageControl(const TmtMessageControl &) = delete;
    TmtMessageControl &operator=(const TmtMessageControl &) = delete;

    void NotifyMessage(TmtrMessageRecord ARecord)
    {
        const std::lock_guard lock(FCriticalSection);
        // Each record gets an event of its own, though the first event to arrive may run several
        // records; the later ones then find the list empty and do nothing.
        FMessageList.push_back(std::move(ARecord));
        CheckAndPostMessage();
    }

    // Newest first, as a handler's calls are withdrawn.
    template <TmteMessageType AKind, typename THandler>
    void CancelMessage(const THandler &AHandler)
    {
        // Collects every match, not just one: a handler queued three times is withdrawn three
        // times.
        std::vector<TmtrMessageRecord> removed;
        {
            const std::lock_guard lock(FCriticalSection);
            // Walks backwards, stepping back before each look. Erasing from a deque invalidates
            // iterators, so the walk goes on from the one erase returns: with A, B, A and A
            // cancelled, the last goes first, B is passed over, and the first A leaves the
            // iterator at the beginning, which ends the loop.
            for (auto it = FMessageList.end(); it != FMessageList.begin();) {
                --it;
                // The kind is compared first because std::get throws when the variant holds
                // another alternative.
                if (it->MessageType == AKind && std::get<AKind>(it->Method) == AHandler) {
                    removed.push_back(std::move(*it));
                    it = FMessageList.erase(it);
                }
            }
        }
        // The parameters are released outside the lock, so that a destructor
        // that queues or cancels a call cannot deadlock.
    }

    void CancelAll()
    {
        // The swap keeps the lock short and lets the parameters be released without it. Events
        // already posted stay with Qt and find nothing to run.
        std::deque<TmtrMessageRecord> removed;
        {
            const std::lock_guard lock(FCriticalSection);
            removed.swap(FMessageList);
        }
        while (!removed.empty())
            removed.pop_back();
    }

    int MessageCount()
    {
        // A snapshot: other threads may change the list at once, and a call that is running is no
        // longer counted.
        const std::lock_guard lock(FCriticalSection);
        return static_cast<int>(FMessageList.size());
    }

    bool Enabled() const { return FEnabled.load(); }
    void SetEnabled(bool AValue) { FEnabled.store(AValue); }

    // Delivers only this receiver's own events, at once, and leaves other pending events alone. Qt
    // requires this to happen on the receiver's thread.
    void Process() { QCoreApplication::sendPostedEvents(FHandle.get(), kNotifyEventType); }

    bool WndProc(QEvent *AEvent)
    {
        if (AEvent->type() != kNotifyEventType)
            return false;
        // The flag is read once per event, so a handler that disables the queue does not stop the
        // pass under way. While disabled, the event is used up but its record stays in the list,
        // to be run in order by the next event that finds the queue enabled.
        if (FEnabled.load())
            RunQueue();
        return true;
    }

private:
    // Called with the lock held, so that the event follows its record.
    void CheckAndPostMessage() { QCoreApplication::postEvent(FHandle.get(), new QEvent(kNotifyEventType)); }

    // Takes a single record and gives up the lock before the handler runs; the mutex is not
    // recursive, so a handler could otherwise not queue or cancel calls. Once taken, a call can no
    // longer be cancelled.
    bool TakeFirst(TmtrMessageRecord &ARecord)
    {
        const std::lock_guard lock(FCriticalSection);
        if (FMessageList.empty())
            return false;
        ARecord = std::move(FMessageList.front());
        FMessageList.pop_front();
        return true;
    }

    // Calls queued while the queue runs, by a handler or another thread, run
    // in the same pass.
    void RunQueue()
    {
        TmtrMessageRecord record;
        while (TakeFirst(record)) {
            Run(record);
            // Releases the parameter and handler now, outside the lock. Otherwise the move in
            // TakeFirst would destroy them with the lock held, and a destructor that queues a call
            // would deadlock.
            record = TmtrMessageRecord();
        }
    }

    // Keeps a failing handler from ending the pass: the exception is reported and the next record
    // still runs.
    void Run(TmtrMessageRecord &ARecord)
    {
        try {
            Call(ARecord);
        } catch (const std::exception &exception) {
            Report(exception);
        } catch (...) {
            // Nothing may leave an event handler; an exception of no known
            // class can only be noted.
            TkrLog::Warn(QStringLiteral("WndProc [unknown exception]"), kControlClassName);
        }
    }

    static void Call(TmtrMessageRecord &ARecord)
    {
        switch (ARecord.MessageType) {
        case mteMTMethod:
            std::get<mteMTMethod>(ARecord.Method)();
            return;
        case mteMTStr:
            std::get<mteMTStr>(ARecord.Method)(ARecord.StrParam);
            return;
        case mteMTInt:
            std::get<mteMTInt>(ARecord.Method)(ARecord.IntParam);
            return;
        case mteMTBool:
            std::get<mteMTBool>(ARecord.Method)(ARecord.BoolParam);
            return;
        case mteMTObj:
            // Handed over by move, as a unique_ptr cannot be copied; the other kinds keep their
            // parameter in the record until the call has returned.
            std::get<mteMTObj>(ARecord.Method)(std::move(ARecord.ObjParam));
            return;
        case mteMTArray:
            std::get<mteMTArray>(ARecord.Method)(ARecord.ArrayParam);
            return;
        case mteMTInterface:
            std::get<mteMTInterface>(ARecord.Method)(ARecord.InterfaceParam);
            return;
        }
    }

    void Report(const std::exception &AException)
    {
        // The application's own exception handler has first claim and also receives EAbort; only
        // without one does the log take over, and there EAbort, the silent abort, is left out.
        const plat::ExceptionEvent &onException = plat::ApplicationEvents::OnException();
        if (!onException) {
            if (!dynamic_cast<const EAbort *>(&AException))
                TkrLog::Warn(AException, QStringLiteral("WndProc"), kControlClassName);
            return;
        }
        // An exception thrown by the handler is logged and not reported to it again, which could
        // go on without end.
        try {
            onException(FHandle.get(), AException);
        } catch (const std::exception &handlerException) {
            TkrLog::Warn(handlerException, QStringLiteral("WndProc"), kControlClassName);
        } catch (...) {
            TkrLog::Warn(QStringLiteral("WndProc [unknown exception]"), kControlClassName);
        }
    }

    // Declared first, so it is destroyed last, after the list and the lock.
    std::unique_ptr<TmtMessageReceiver> FHandle;
    // Oldest call at the front; read and changed only with FCriticalSection held.
    std::deque<TmtrMessageRecord> FMessageList;
    std::mutex FCriticalSection;
    std::atomic<bool> FEnabled{true};
};

// Stands after the control because it needs the complete class. Events other than the queue's own
// get QObject's usual treatment.
bool TmtMessageReceiver::event(QEvent *AEvent)
{
    return FControl.WndProc(AEvent) || QObject::event(AEvent);
}

// Written only while no other thread uses the queue: when the application
// object is made and when it is destroyed.
std::atomic<TmtMessageControl *> gControl{nullptr};

void FreeQueue()
{
    // The pointer is cleared before the deletion, so a parameter's destructor that cancels calls
    // finds no queue instead of one half destroyed.
    delete gControl.exchange(nullptr);
}

void CreateQueue()
{
    // An existing queue is kept. After FreeQueue the pointer is null again, and a further call
    // makes a new queue and registers its release anew.
    if (gControl.load())
        return;
    gControl.store(new TmtMessageControl);
    qAddPostRoutine(FreeQueue);
}

// For the operations that need a queue; cancelling and counting read the pointer themselves and
// treat a missing queue as an empty one.
TmtMessageControl &Queue()
{
    TmtMessageControl *control = gControl.load();
    if (!control)
        throw std::logic_error("the deferred-call queue does not exist");
    return *control;
}

template <TmteMessageType AKind, typename THandler>
void CancelKind(const THandler &AHandler)
{
    if (TmtMessageControl *control = gControl.load())
        control->CancelMessage<AKind>(AHandler);
}

} // namespace

// The queue belongs to the thread that makes the application object.
Q_COREAPP_STARTUP_FUNCTION(CreateQueue)

void TmtMessage::Notify(const TmtMessageMethod &ANotifyHandler)
{
    Queue().NotifyMessage(RecordOf<mteMTMethod>(ANotifyHandler));
}

void TmtMessage::Notify(const TmtMessageStrMethod &ANotifyHandler, const QString &ANotifyParam)
{
    TmtrMessageRecord record = RecordOf<mteMTStr>(ANotifyHandler);
    // The record holds its own string, so the caller's may change or go before the call runs.
    record.StrParam = ANotifyParam;
    Queue().NotifyMessage(std::move(record));
}

void TmtMessage::Notify(const TmtMessageIntMethod &ANotifyHandler, std::int64_t ANotifyParam)
{
    TmtrMessageRecord record = RecordOf<mteMTInt>(ANotifyHandler);
    record.IntParam = ANotifyParam;
    Queue().NotifyMessage(std::move(record));
}

void TmtMessage::Notify(const TmtMessageBoolMethod &ANotifyHandler, bool ANotifyParam)
{
    TmtrMessageRecord record = RecordOf<mteMTBool>(ANotifyHandler);
    record.BoolParam = ANotifyParam;
    Queue().NotifyMessage(std::move(record));
}

void TmtMessage::Notify(const TmtMessageObjMethod &ANotifyHandler, std::unique_ptr<TmtMessageObject> ANotifyParam)
{
    TmtrMessageRecord record = RecordOf<mteMTObj>(ANotifyHandler);
    // Ownership passes to the record before the queue is looked up; should Queue throw, the object
    // is destroyed with the record.
    record.ObjParam = std::move(ANotifyParam);
    Queue().NotifyMessage(std::move(record));
}

void TmtMessage::Notify(const TmtMessageArrayMethod &ANotifyHandler, const QStringList &ANotifyParam)
{
    TmtrMessageRecord record = RecordOf<mteMTArray>(ANotifyHandler);
    // A value copy: later changes to the caller's list detach from it.
    record.ArrayParam = ANotifyParam;
    Queue().NotifyMessage(std::move(record));
}

void TmtMessage::Notify(const TmtMessageInterfaceMethod &ANotifyHandler,
                        std::shared_ptr<ImtMessageInterface> ANotifyParam)
{
    TmtrMessageRecord record = RecordOf<mteMTInterface>(ANotifyHandler);
    // The shared reference keeps the object alive until the call has run or is cancelled.
    record.InterfaceParam = std::move(ANotifyParam);
    Queue().NotifyMessage(std::move(record));
}

void TmtMessage::Cancel(const TmtMessageMethod &ANotifyHandler)
{
    CancelKind<mteMTMethod>(ANotifyHandler);
}

void TmtMessage::Cancel(const TmtMessageStrMethod &ANotifyHandler)
{
    CancelKind<mteMTStr>(ANotifyHandler);
}

void TmtMessage::Cancel(const TmtMessageIntMethod &ANotifyHandler)
{
    CancelKind<mteMTInt>(ANotifyHandler);
}

void TmtMessage::Cancel(const TmtMessageBoolMethod &ANotifyHandler)
{
    CancelKind<mteMTBool>(ANotifyHandler);
}

void TmtMessage::Cancel(const TmtMessageObjMethod &ANotifyHandler)
{
    CancelKind<mteMTObj>(ANotifyHandler);
}

void TmtMessage::Cancel(const TmtMessageArrayMethod &ANotifyHandler)
{
    CancelKind<mteMTArray>(ANotifyHandler);
}

void TmtMessage::Cancel(const TmtMessageInterfaceMethod &ANotifyHandler)
{
    CancelKind<mteMTInterface>(ANotifyHandler);
}

void TmtMessage::CancelAll()
{
    if (TmtMessageControl *control = gControl.load())
        control->CancelAll();
}

int TmtMessage::Count()
{
    TmtMessageControl *control = gControl.load();
    return control ? control->MessageCount() : 0;
}

void TmtMessage::Enable()
{
    Queue().SetEnabled(true);
}

void TmtMessage::Disable()
{
    Queue().SetEnabled(false);
}

bool TmtMessage::Enabled()
{
    return Queue().Enabled();
}

void TmtMessage::Process(bool AIsProcessOnlyNotifedMessage)
{
    // True runs this queue's calls alone and throws without a queue; false handles all pending
    // events of the calling thread and needs none.
    if (AIsProcessOnlyNotifedMessage)
        Queue().Process();
    else
        QCoreApplication::processEvents();
}

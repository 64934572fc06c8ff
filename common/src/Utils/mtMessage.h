#pragma once

// The process-wide deferred-call queue: code on any thread asks for a method
// of some object to be called later on the user-interface thread, with at
// most one parameter. The queue keeps a copy of the call, posts one event to
// its hidden receiver on the user-interface thread, and that thread's event
// loop runs every queued call, oldest first, outside the queue's lock.
//
// The queue exists while the application object exists: it is made on the
// thread that constructs the QCoreApplication (the user-interface thread)
// and freed when the application object is destroyed, after which queued
// object parameters are freed and no handler runs.

#include <QString>
#include <QStringList>

#include <concepts>
#include <cstdint>
#include <memory>
#include <utility>

// The kind of a queued call; the order is the stored order.
enum TmteMessageType : std::uint8_t {
    mteMTMethod,
    mteMTStr,
    mteMTInt,
    mteMTBool,
    mteMTObj,
    mteMTArray,
    mteMTInterface,
};

// Base of the objects handed over with a call. The queue owns the object
// while the call waits; the handler owns it once it is called.
class TmtMessageObject
{
public:
    virtual ~TmtMessageObject() = default;
};

// Base of the reference-counted interfaces handed over with a call.
class ImtMessageInterface
{
public:
    virtual ~ImtMessageInterface() = default;
};

// A method bound to its object. Two handlers are the same handler exactly
// when they name the same method of the same object; copies share the
// binding and may be used on any thread.
template <typename... TArgs>
class TmtMessageHandler
{
public:
    TmtMessageHandler() = default;

    // The object may be of a class that inherits the method.
    template <typename T, typename TClass>
    requires std::derived_from<T, TClass> TmtMessageHandler(T *ATarget, void (TClass::*AMethod)(TArgs...))
        : FBinding(std::make_shared<const TMemberBinding<TClass>>(ATarget, AMethod))
    {}

    explicit operator bool() const { return FBinding != nullptr; }

    void operator()(TArgs... AArgs) const { FBinding->Call(std::forward<TArgs>(AArgs)...); }

    friend bool operator==(const TmtMessageHandler &ALeft, const TmtMessageHandler &ARight)
    {
        if (!ALeft.FBinding || !ARight.FBinding)
            return !ALeft.FBinding && !ARight.FBinding;
        return ALeft.FBinding->Same(*ARight.FBinding);
    }

private:
    class TBinding
    {
    public:
        virtual ~TBinding() = default;
        virtual void Call(TArgs... AArgs) const = 0;
        virtual bool Same(const TBinding &AOther) const = 0;
    };

    template <typename T>
    class TMemberBinding final : public TBinding
    {
    public:
        TMemberBinding(T *ATarget, void (T::*AMethod)(TArgs...)) : FTarget(ATarget), FMethod(AMethod) {}

        void Call(TArgs... AArgs) const override { (FTarget->*FMethod)(std::forward<TArgs>(AArgs)...); }

        bool Same(const TBinding &AOther) const override
        {
            const auto *other = dynamic_cast<const TMemberBinding *>(&AOther);
            return other && other->FTarget == FTarget && other->FMethod == FMethod;
        }

    private:
        T *FTarget;
        void (T::*FMethod)(TArgs...);
    };

    std::shared_ptr<const TBinding> FBinding;
};

using TmtMessageMethod = TmtMessageHandler<>;
using TmtMessageStrMethod = TmtMessageHandler<const QString &>;
using TmtMessageIntMethod = TmtMessageHandler<std::int64_t>;
using TmtMessageBoolMethod = TmtMessageHandler<bool>;
using TmtMessageObjMethod = TmtMessageHandler<std::unique_ptr<TmtMessageObject>>;
using TmtMessageArrayMethod = TmtMessageHandler<const QStringList &>;
using TmtMessageInterfaceMethod = TmtMessageHandler<const std::shared_ptr<ImtMessageInterface> &>;

class TmtMessage
{
public:
    TmtMessage() = delete;

    // The number of the event that announces queued calls.
    static constexpr int kNotifyMessage = 1357;

    // May be called on any thread while the queue exists; a call made while
    // it does not exist is a programming error and raises std::logic_error.
    static void Notify(const TmtMessageMethod &ANotifyHandler);
    static void Notify(const TmtMessageStrMethod &ANotifyHandler, const QString &ANotifyParam);
    static void Notify(const TmtMessageIntMethod &ANotifyHandler, std::int64_t ANotifyParam);
    static void Notify(const TmtMessageBoolMethod &ANotifyHandler, bool ANotifyParam);
    static void Notify(const TmtMessageObjMethod &ANotifyHandler, std::unique_ptr<TmtMessageObject> ANotifyParam);
    static void Notify(const TmtMessageArrayMethod &ANotifyHandler, const QStringList &ANotifyParam);
    static void Notify(const TmtMessageInterfaceMethod &ANotifyHandler,
                       std::shared_ptr<ImtMessageInterface> ANotifyParam);

    // Drops the waiting calls of that handler and kind; queued objects are
    // freed. Without a queue there is nothing to drop.
    static void Cancel(const TmtMessageMethod &ANotifyHandler);
    static void Cancel(const TmtMessageStrMethod &ANotifyHandler);
    static void Cancel(const TmtMessageIntMethod &ANotifyHandler);
    static void Cancel(const TmtMessageBoolMethod &ANotifyHandler);
    static void Cancel(const TmtMessageObjMethod &ANotifyHandler);
    static void Cancel(const TmtMessageArrayMethod &ANotifyHandler);
    static void Cancel(const TmtMessageInterfaceMethod &ANotifyHandler);

    // Both tolerate a queue that does not exist.
    static void CancelAll();
    static int Count();

    // While disabled, calls keep accumulating and arriving events run none;
    // enabling posts nothing, so held calls run with the next call queued.
    static void Enable();
    static void Disable();
    static bool Enabled();

    // On the user-interface thread: with true, delivers the queue's own
    // pending events now; with false, processes every pending event of the
    // calling thread.
    static void Process(bool AIsProcessOnlyNotifedMessage);
};

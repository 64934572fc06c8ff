#pragma once

// One running instance per user: a lock file in the user's runtime folder in
// place of the named mutex, and a local socket per window class in place of
// the window that other programs post messages to. The socket is the user's
// alone (mode 0600 in a 0700 folder) and every peer's credentials are
// checked, so that no other user's process can reach the program.
//
// A message is either a plain message (a code) or a copy-data message (a
// code and a payload of bytes, at most kMaxPayload), as WM_COPYDATA carries.

#include <QByteArray>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include <sys/types.h>

class QLocalServer;
class QLocalSocket;

namespace plat {

struct InstanceMessage
{
    bool IsCopyData = false;
    quint32 Code = 0;
    QByteArray Payload;
    pid_t SenderPid = 0;
    // The sender's program file (from /proc), empty when it cannot be read.
    QString SenderExecutable;
};

// The folder of the lock and the sockets: $XDG_RUNTIME_DIR, else Qt's
// runtime folder of the user.
QString InstanceRuntimeFolder();

class InstanceLock
{
public:
    enum class Claim { First, AnotherInstance, Failed };

    // The lock "<name>.lock" in the runtime folder.
    explicit InstanceLock(const QString &AName);
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // Takes the lock. AnotherInstance when a live process holds it; Failed
    // when the lock file cannot be made at all (ErrorString says why). A lock
    // left by a process that is gone is taken over.
    Claim TryClaim();
    QString ErrorString() const { return FError; }
    bool IsHeld() const { return FLock.isLocked(); }
    void Release();

private:
    QString FPath;
    QLockFile FLock;
    QString FError;
};

// The receiving end: the socket "<window class>.socket" in the runtime folder.
class InstanceServer : public QObject
{
public:
    static constexpr qsizetype kMaxPayload = 1 << 20;

    explicit InstanceServer(QObject *AOwner = nullptr);
    ~InstanceServer() override;

    // Listens for the class; false (with ErrorString) when it cannot.
    bool Listen(const QString &AWindowClass);
    QString ErrorString() const { return FError; }

    // Each complete message of a peer of this user, on the user-interface thread.
    std::function<void(const InstanceMessage &AMessage)> OnMessage;

    // The full name of the class's socket.
    static QString SocketPath(const QString &AWindowClass);

private:
    void Accept();
    void Read(QLocalSocket *ASocket);

    QLocalServer *FServer;
    QString FError;
};

// The sending end: delivers one message to the instance listening for the
// class and waits until it has been read. False when nobody listens (the
// sends of a stale window handle fail silently in the same way).
bool SendInstanceMessage(const QString &AWindowClass, quint32 ACode, int ATimeoutMs = 3000);
bool SendInstanceCopyData(const QString &AWindowClass, quint32 ACode, const QByteArray &APayload,
                          int ATimeoutMs = 3000);

} // namespace plat

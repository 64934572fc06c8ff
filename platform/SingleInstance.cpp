/*
 * Lets one process per name hold a lock file and take messages from others over a local socket. A
 * sender connects, writes one frame and waits for a single answer byte, which the server sends
 * after OnMessage has returned. The server drops peers with another user id and takes a message
 * from the buffer only when header and payload are both there. Frame, Read and kHeaderSize share
 * one layout and must change together.
 */
#include "SingleInstance.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <sys/socket.h>
#include <unistd.h>

namespace plat {

namespace {

constexpr quint32 kMagic = 0x4858494D; // "HXIM"
// Magic, kind, code and payload size: 13 bytes, as QDataStream writes them without padding.
constexpr int kHeaderSize = 4 + 1 + 4 + 4;
constexpr char kAcknowledged = 'A';

QByteArray Frame(bool AIsCopyData, quint32 ACode, const QByteArray &APayload)
{
    QByteArray frame;
    QDataStream stream(&frame, QIODevice::WriteOnly);
    stream << kMagic << quint8(AIsCopyData ? 1 : 0) << ACode << quint32(APayload.size());
    // Appended raw, since streaming a QByteArray would put a second length before it. A payload of
    // 3 bytes makes a frame of 16.
    frame.append(APayload);
    return frame;
}

// The timeout holds for each wait on its own, so the call can take longer than ATimeoutMs in all.
// False does not prove that the message went unhandled: the handler may just have been slower than
// the wait.
bool Send(const QString &AWindowClass, const QByteArray &AFrame, int ATimeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(InstanceServer::SocketPath(AWindowClass));
    if (!socket.waitForConnected(ATimeoutMs))
        return false;
    socket.write(AFrame);
    if (!socket.waitForBytesWritten(ATimeoutMs))
        return false;
    // The receiver answers once it has handled the message, as a sent window
    // message returns only after the window procedure did.
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(ATimeoutMs))
            return false;
    }
    char answer = 0;
    return socket.getChar(&answer) && answer == kAcknowledged;
}

struct PeerCredentials
{
    pid_t Pid = 0;
    uid_t Uid = 0;
};

// The credentials come from the kernel, not from the message, so they do not rest on what the
// sender claims.
std::optional<PeerCredentials> CredentialsOf(const QLocalSocket &ASocket)
{
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    if (getsockopt(int(ASocket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return std::nullopt;
    return PeerCredentials{credentials.pid, credentials.uid};
}

} // namespace

QString InstanceRuntimeFolder()
{
    const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!folder.isEmpty())
        return folder;
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

InstanceLock::InstanceLock(const QString &AName)
    : FPath(InstanceRuntimeFolder() + QLatin1Char('/') + AName + QStringLiteral(".lock")), FLock(FPath)
{
    // A lock is never stale while its process lives; QLockFile tells a dead
    // holder by its process id.
    FLock.setStaleLockTime(0);
}

InstanceLock::Claim InstanceLock::TryClaim()
{
    // Zero means no waiting: a holder elsewhere is reported at once, and that case leaves FError
    // unset because it is an ordinary outcome.
    if (FLock.tryLock(0))
        return Claim::First;
    switch (FLock.error()) {
    case QLockFile::LockFailedError:
        return Claim::AnotherInstance;
    case QLockFile::PermissionError:
        FError = QStringLiteral("The lock file \"%1\" cannot be made: permission denied.").arg(FPath);
        return Claim::Failed;
    case QLockFile::NoError:
    case QLockFile::UnknownError:
        break;
    }
    FError = QStringLiteral("The lock file \"%1\" cannot be made.").arg(FPath);
    return Claim::Failed;
}

void InstanceLock::Release()
{
    FLock.unlock();
}

InstanceServer::InstanceServer(QObject *AOwner) : QObject(AOwner), FServer(new QLocalServer(this))
{
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(FServer, &QLocalServer::newConnection, this, [this] { Accept(); });
}

InstanceServer::~InstanceServer() = default;

QString InstanceServer::SocketPath(const QString &AWindowClass)
{
    return InstanceRuntimeFolder() + QLatin1Char('/') + AWindowClass + QStringLiteral(".socket");
}

bool InstanceServer::Listen(const QString &AWindowClass)
{
    const QString path = SocketPath(AWindowClass);
    // Only the holder of the instance lock listens, so a socket file that is
    // there is one a crashed instance left behind.
    QLocalServer::removeServer(path);
    if (FServer->listen(path))
        return true;
    FError = FServer->errorString();
    return false;
}

void InstanceServer::Accept()
{
    // One signal may stand for several waiting connections, so they are taken until none is left.
    while (QLocalSocket *socket = FServer->nextPendingConnection()) {
        const std::optional<PeerCredentials> peer = CredentialsOf(*socket);
        if (!peer || peer->Uid != getuid()) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Kept on the socket because Read runs later with nothing else to identify the peer by.
        socket->setProperty("peerPid", qint64(peer->Pid));
        QObject::connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Bytes that came before the connection to readyRead was made might raise no further
        // signal, and the sender would wait in vain.
        if (socket->bytesAvailable() > 0)
            Read(socket);
    }
}

void InstanceServer::Read(QLocalSocket *ASocket)
{
    if (ASocket->bytesAvailable() < kHeaderSize)
        return;
    // Peeking leaves the header in the buffer, so an incomplete message is parsed again from its
    // start at the next readyRead.
    QDataStream header(ASocket->peek(kHeaderSize));
    quint32 magic = 0;
    quint8 kind = 0;
    quint32 code = 0;
    quint32 size = 0;
    header >> magic >> kind >> code >> size;
    // Checked before waiting for the payload, so an oversized claim ends the connection instead of
    // filling the buffer.
    if (magic != kMagic || kind > 1 || size > quint32(kMaxPayload)) {
        ASocket->abort();
        return;
    }
    // With a size of 100, nothing is taken until 113 bytes have arrived.
    if (ASocket->bytesAvailable() < kHeaderSize + qint64(size))
        return;
    ASocket->read(kHeaderSize);
    InstanceMessage message;
    message.IsCopyData = kind == 1;
    message.Code = code;
    message.Payload = ASocket->read(size);
    message.SenderPid = pid_t(ASocket->property("peerPid").toLongLong());
    // Empty when the link cannot be read, for instance because the sender has already exited.
    message.SenderExecutable = QFileInfo(QStringLiteral("/proc/%1/exe").arg(message.SenderPid)).symLinkTarget();
    if (OnMessage)
        OnMessage(message);
    // Sent even when no OnMessage is set; the sender blocks until it arrives, so a slow handler
    // holds it up.
    ASocket->putChar(kAcknowledged);
    ASocket->flush();
}

bool SendInstanceMessage(const QString &AWindowClass, quint32 ACode, int ATimeoutMs)
{
    return Send(AWindowClass, Frame(false, ACode, QByteArray()), ATimeoutMs);
}

bool SendInstanceCopyData(const QString &AWindowClass, quint32 ACode, const QByteArray &APayload, int ATimeoutMs)
{
    // Refused before connecting, as Read would abort the connection over such a size anyway.
    if (APayload.size() > InstanceServer::kMaxPayload)
        return false;
    return Send(AWindowClass, Frame(true, ACode, APayload), ATimeoutMs);
}

} // namespace plat

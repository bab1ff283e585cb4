/*
 * Lets one copy of the program run and passes later starts on to it. Acquire tries the lock file:
 * the winner opens a local socket, and a loser sends a raise request over that socket and returns
 * false. The lock alone decides who is first; the socket only carries the request. Release undoes
 * both, socket first.
 */
#include "SingleInstance.h"

#include "Paths.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QThread>

namespace platform {

namespace {
// The newline ends the request, because the receiver reads whole lines.
constexpr char kRaiseRequest[] = "raise\n";
}

struct SingleInstance::Impl
{
    CString name;
    CString folder;
    // Any value from 0 up is a held lock; -1 means none.
    int lock = -1;
    std::unique_ptr<QLocalServer> server;
    std::function<void()> onRaise;
};

SingleInstance::SingleInstance(const char* name, const CString& folder) : d(std::make_unique<Impl>())
{
    d->name = name;
    d->folder = folder.IsEmpty() ? StateFolder() : folder;
}

SingleInstance::~SingleInstance() { Release(); }

CString SingleInstance::LockPath() const { return d->folder + "/" + d->name + ".lock"; }
CString SingleInstance::SocketPath() const { return d->folder + "/" + d->name + ".socket"; }
bool SingleInstance::IsHeld() const { return d->lock >= 0; }

void SingleInstance::SetRaiseHandler(std::function<void()> handler) { d->onRaise = std::move(handler); }

bool SingleInstance::Acquire(int timeoutMs)
{
    if (d->lock >= 0)
        return true;
    d->lock = TryLockFile(LockPath());
    if (d->lock >= 0) {
        const QString socket = QString::fromUtf8(SocketPath().c_str());
        // Holding the lock shows that no running copy owns this socket, so the file can be
        // removed; left in place it would make listen fail.
        QLocalServer::removeServer(socket); // a socket file left by a copy that crashed
        d->server = std::make_unique<QLocalServer>();
        d->server->setSocketOptions(QLocalServer::UserAccessOption);
        d->server->listen(socket);
        QObject::connect(d->server.get(), &QLocalServer::newConnection, d->server.get(), [this] {
            while (QLocalSocket* peer = d->server->nextPendingConnection()) {
                QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
                QObject::connect(peer, &QLocalSocket::readyRead, peer, [this, peer] {
                    // Data may arrive in pieces; a part without its newline stays buffered until
                    // the next readyRead. Other lines are read and ignored.
                    while (peer->canReadLine())
                        if (peer->readLine() == kRaiseRequest && d->onRaise)
                            d->onRaise();
                });
            }
        });
        return true;
    }
    // Another copy runs. It may still be starting, so its socket may not listen yet.
    const QDeadlineTimer deadline(timeoutMs);
    // The body runs at least once, even with a time-out of 0.
    do {
        QLocalSocket socket;
        socket.connectToServer(QString::fromUtf8(SocketPath().c_str()));
        // Qt takes -1 as waiting without limit, so the remaining time is kept at 1 ms or more.
        if (socket.waitForConnected(int(std::max<qint64>(1, deadline.remainingTime())))) {
            socket.write(kRaiseRequest);
            socket.waitForBytesWritten(int(std::max<qint64>(1, deadline.remainingTime())));
            socket.disconnectFromServer();
            break;
        }
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return false;
}

void SingleInstance::Release()
{
    // The socket goes before the lock. Otherwise a new copy could take the lock and start
    // listening, and this close could remove its socket file.
    if (d->server) {
        d->server->close(); // removes the socket file
        d->server.reset();
    }
    if (d->lock >= 0) {
        // Removed while still locked: after the unlock this could delete a file that a new copy
        // had just locked.
        QFile::remove(QString::fromUtf8(LockPath().c_str()));
        UnlockFile(d->lock);
        d->lock = -1;
    }
}

} // namespace platform

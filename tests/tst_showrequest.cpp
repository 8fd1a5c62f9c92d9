// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClosedInput.h"
#include "LocalSocketAddress.h"
#include "OpenDescriptors.h"
#include "OtherInstance.h"
#include "ProcessOfKind.h"
#include "ShowRequest.h"
#include "ShowRequestClient.h"
#include "ShowRequestListener.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray bytes(std::string_view text)
{
    return QByteArray(text.data(), int(text.size()));
}

// Bytes sent on `fd` that the other end has not read yet.
int unread(int fd)
{
    int count = -1;
    return ::ioctl(fd, SIOCOUTQ, &count) == 0 ? count : -1;
}

// A local stream socket bound to `path` and listening with room for `backlog` connections not
// yet taken in, or -1.
int listeningAt(const QByteArray &path, int backlog)
{
    const std::optional<sockaddr_un> address = localSocketAddress(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (address && fd >= 0 &&
        ::bind(fd, reinterpret_cast<const sockaddr *>(&*address), sizeof *address) == 0 &&
        ::listen(fd, backlog) == 0)
        return fd;
    ::close(fd);
    return -1;
}

// A later start's end of a connection, in plain system calls.
class Client
{
public:
    explicit Client(const QByteArray &path)
    {
        const std::optional<sockaddr_un> address = localSocketAddress(path);
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        connected =
            address && fd >= 0 &&
            ::connect(fd, reinterpret_cast<const sockaddr *>(&*address), sizeof *address) == 0;
    }
    ~Client() { ::close(fd); }

    bool send(const QByteArray &piece) const
    {
        return ::send(fd, piece.constData(), piece.size(), MSG_NOSIGNAL) == piece.size();
    }
    bool sendRequest() const { return send(bytes(ShowRequest::request)); }
    // True once the other end has closed the connection, whatever is still to be read.
    bool closedByPeer() const
    {
        pollfd state = {fd, POLLRDHUP, 0};
        return ::poll(&state, 1, 0) == 1 && (state.revents & POLLRDHUP);
    }
    // True once the other end has closed the connection; what came before is passed over.
    bool hungUp() const
    {
        char buffer[64];
        ssize_t count;
        while ((count = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0) {
        }
        return count == 0;
    }
    // What has come so far, up to the first 64 bytes.
    QByteArray received() const
    {
        char buffer[64];
        const ssize_t count = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT | MSG_PEEK);
        return count > 0 ? QByteArray(buffer, int(count)) : QByteArray();
    }

    int fd = -1;
    bool connected = false;
};

// An instance as an older or a quitting one may serve, in this process and so seen to run: it
// takes one connection after the other and does with each what `ways` says.
class Serving
{
public:
    enum Way { Answers, HangsUp, AnswersInPieces };

    Serving(const QByteArray &path, const QList<Way> &ways) : m_fd(listeningAt(path, 8))
    {
        if (listening())
            m_thread = std::thread([this, ways] { serve(ways); });
    }
    ~Serving()
    {
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_fd);
    }

    bool listening() const { return m_fd >= 0; }
    // Waits until every way was gone; how many requests came.
    int requests()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_requests;
    }

private:
    void serve(const QList<Way> &ways)
    {
        for (const Way way : ways) {
            pollfd pending = {m_fd, POLLIN, 0};
            if (::poll(&pending, 1, 10000) != 1)
                return;
            const int client = ::accept(m_fd, nullptr, nullptr);
            char request[32];
            if (::recv(client, request, sizeof request, 0) > 0)
                ++m_requests;
            const QByteArray answer = bytes(ShowRequest::answer);
            if (way == Answers) {
                ::send(client, answer.constData(), answer.size(), MSG_NOSIGNAL);
            } else if (way == AnswersInPieces) {
                // The first byte alone, read on its own before the rest comes.
                ::send(client, answer.constData(), 1, MSG_NOSIGNAL);
                for (int i = 0; i < 10000 && unread(client) > 0; ++i)
                    ::usleep(1000);
                ::usleep(20000);
                ::send(client, answer.constData() + 1, answer.size() - 1, MSG_NOSIGNAL);
            }
            ::close(client);
        }
    }

    const int m_fd;
    int m_requests = 0;
    std::thread m_thread;
};

} // namespace

Q_DECLARE_METATYPE(Serving::Way)
Q_DECLARE_METATYPE(ProcessOfKind::Kind)
Q_DECLARE_METATYPE(Reply)
Q_DECLARE_METATYPE(ShowRequest::Verdict)

class TestShowRequest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void receivedBytesAreTold_data();
    void receivedBytesAreTold();
    void requestIsAnsweredHoweverItComes_data();
    void requestIsAnsweredHoweverItComes();
    void listenerOnDescriptorZeroServesAndCleansUp();
    void socketPutInItsPlaceIsLeftAlone();
    void answerIsWaitedForHoweverItComes_data();
    void answerIsWaitedForHoweverItComes();
    void startOnDescriptorZeroAsks();
    void fullQueueDoesNotHoldTheStart();
    void lockHolderIsWaitedForWhileNobodyListens_data();
    void lockHolderIsWaitedForWhileNobodyListens();
    void failureToListenSaysWhyAndKeepsNothing();
    void heldConnectionsGiveWayWhenDescriptorsRunOut();

private:
    // A path in the test's own folder, new for each test.
    QByteArray inFolder(const char *name) const
    {
        return QFile::encodeName(m_folder->filePath(QLatin1String(name)));
    }

    std::optional<QTemporaryDir> m_folder;
};

void TestShowRequest::init()
{
    m_folder.emplace();
    QVERIFY(m_folder->isValid());
}

void TestShowRequest::receivedBytesAreTold_data()
{
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<ShowRequest::Verdict>("verdict");
    using ShowRequest::Verdict;
    QTest::newRow("nothing yet") << QByteArray() << Verdict::Waiting;
    QTest::newRow("its first letter") << QByteArray("q") << Verdict::Waiting;
    QTest::newRow("its first half") << QByteArray("quendra-") << Verdict::Waiting;
    QTest::newRow("all but the line end") << QByteArray("quendra-show") << Verdict::Waiting;
    QTest::newRow("the request") << QByteArray("quendra-show\n") << Verdict::Complete;
    QTest::newRow("the request without its first letter")
        << QByteArray("uendra-show\n") << Verdict::Rejected;
    QTest::newRow("a short other word") << QByteArray("hello") << Verdict::Rejected;
    QTest::newRow("the answer") << QByteArray("quendra-shown\n") << Verdict::Rejected;
    QTest::newRow("the request twice")
        << QByteArray("quendra-show\nquendra-show\n") << Verdict::Rejected;
}

void TestShowRequest::receivedBytesAreTold()
{
    QFETCH(QByteArray, received);
    QFETCH(ShowRequest::Verdict, verdict);
    QCOMPARE(ShowRequest::read(std::string_view(received.constData(), received.size())), verdict);
}

void TestShowRequest::requestIsAnsweredHoweverItComes_data()
{
    QTest::addColumn<QByteArrayList>("pieces");
    const QByteArray request = bytes(ShowRequest::request);
    QTest::newRow("whole") << QByteArrayList{request};
    QTest::newRow("in two pieces") << QByteArrayList{request.left(8), request.mid(8)};
    QByteArrayList letters;
    for (const char letter : request)
        letters.append(QByteArray(1, letter));
    QTest::newRow("a byte at a time") << letters;
}

// Sent after the connection was taken in, in pieces each read on its own: answered once it is
// whole, and nothing of the connection is kept.
void TestShowRequest::requestIsAnsweredHoweverItComes()
{
    QFETCH(QByteArrayList, pieces);
    const QByteArray path = inFolder("socket");
    ShowRequestListener listener;
    QCOMPARE(listener.listen(path), QString());
    listener.startAnswering();
    QSignalSpy shown(&listener, &ShowRequestListener::showRequested);
    const int descriptors = openDescriptors();
    const Client client(path);
    QVERIFY(client.connected);
    // The later start is let go before the window is brought up, which may take a while.
    bool letGoFirst = false;
    connect(&listener, &ShowRequestListener::showRequested, this,
            [&] { letGoFirst = client.closedByPeer(); });
    // Taken in: its end and the listener's.
    QTRY_COMPARE(openDescriptors(), descriptors + 2);
    for (const QByteArray &piece : pieces) {
        QCOMPARE(shown.count(), 0);
        QVERIFY(client.send(piece));
        QTRY_COMPARE(unread(client.fd), 0);
    }
    QTRY_COMPARE(shown.count(), 1);
    QVERIFY(letGoFirst);
    QCOMPARE(client.received(), bytes(ShowRequest::answer));
    QVERIFY(client.hungUp());
    QTRY_COMPARE(listener.children().size(), 0);
    QCOMPARE(shown.count(), 1);
}

// Started with standard input closed, an instance may listen on descriptor 0.
void TestShowRequest::listenerOnDescriptorZeroServesAndCleansUp()
{
    const QByteArray path = inFolder("socket");
    {
        // Given back only after the listener has closed its descriptor.
        const ClosedInput closed;
        QVERIFY(closed.saved > 0);
        ShowRequestListener listener;
        QCOMPARE(listener.listen(path), QString());
        struct stat zero;
        QCOMPARE(::fstat(0, &zero), 0);
        QVERIFY(S_ISSOCK(zero.st_mode));
        listener.startAnswering();
        QSignalSpy shown(&listener, &ShowRequestListener::showRequested);
        const Client client(path);
        QVERIFY(client.connected);
        QVERIFY(client.sendRequest());
        QTRY_COMPARE(shown.count(), 1);
        QTRY_COMPARE(client.received(), bytes(ShowRequest::answer));
    }
    QVERIFY(!QFileInfo::exists(QFile::decodeName(path)));
}

// A later start that took the socket over from this one: when this one ends, the other's socket
// stays and still answers.
void TestShowRequest::socketPutInItsPlaceIsLeftAlone()
{
    const QByteArray path = inFolder("socket");
    const int descriptors = openDescriptors();
    {
        ShowRequestListener later;
        {
            ShowRequestListener first;
            QCOMPARE(first.listen(path), QString());
            QCOMPARE(later.listen(path), QString());
        }
        QVERIFY(QFileInfo::exists(QFile::decodeName(path)));
        later.startAnswering();
        QSignalSpy shown(&later, &ShowRequestListener::showRequested);
        const Client client(path);
        QVERIFY(client.connected);
        QVERIFY(client.sendRequest());
        QTRY_COMPARE(shown.count(), 1);
    }
    QVERIFY(!QFileInfo::exists(QFile::decodeName(path)));
    QCOMPARE(openDescriptors(), descriptors);
}

void TestShowRequest::answerIsWaitedForHoweverItComes_data()
{
    QTest::addColumn<QList<Serving::Way>>("ways");
    QTest::addColumn<int>("requests");
    QTest::newRow("at once") << QList<Serving::Way>{Serving::Answers} << 1;
    // As an instance that is busy quitting, then a new one, may do.
    QTest::newRow("after hanging up once")
        << QList<Serving::Way>{Serving::HangsUp, Serving::Answers} << 2;
    QTest::newRow("in pieces") << QList<Serving::Way>{Serving::AnswersInPieces} << 1;
}

void TestShowRequest::answerIsWaitedForHoweverItComes()
{
    QFETCH(QList<Serving::Way>, ways);
    QFETCH(int, requests);
    const QByteArray path = inFolder("socket");
    Serving serving(path, ways);
    QVERIFY(serving.listening());
    const Patience patience{std::chrono::milliseconds(1000), std::chrono::milliseconds(3000)};
    QCOMPARE(askToShow(
                 path, [] { return pid_t(0); }, patience),
             Reply::Shown);
    QCOMPARE(serving.requests(), requests);
}

// Started with standard input closed, a later start may ask on descriptor 0.
void TestShowRequest::startOnDescriptorZeroAsks()
{
    OtherInstance other(inFolder("lock"), inFolder("socket"), OtherInstance::Then::AnswersLate, 0);
    QVERIFY(other.ready());
    Reply reply = Reply::NoOne;
    bool zeroLeftOpen = true;
    {
        const ClosedInput closed;
        QVERIFY(closed.saved > 0);
        reply = askToShow(
            inFolder("socket"), [] { return pid_t(0); }, Patience{});
        zeroLeftOpen = ::fcntl(0, F_GETFD) != -1;
    }
    QCOMPARE(reply, Reply::Shown);
    QVERIFY(!zeroLeftOpen);
    QCOMPARE(other.requestsAnswered(), 1);
}

// An instance whose queue of connections is full: the start does not wait on the connection for
// ever, but gives up on it as on one that runs and does not answer.
void TestShowRequest::fullQueueDoesNotHoldTheStart()
{
    const QByteArray path = inFolder("socket");
    // Room for one waiting connection, taken by this one.
    const int server = listeningAt(path, 0);
    QVERIFY(server >= 0);
    const Client first(path);
    QVERIFY(first.connected);

    std::atomic<bool> done = false;
    Reply reply = Reply::Shown;
    std::thread later([&] {
        reply = askToShow(
            path, [] { return ::getpid(); },
            Patience{std::chrono::milliseconds(100), std::chrono::milliseconds(200)});
        done = true;
    });
    const auto finish = qScopeGuard([&] {
        // A start that still waits is let in, so that it ends.
        while (!done) {
            const int taken = ::accept4(server, nullptr, nullptr, SOCK_NONBLOCK);
            if (taken >= 0)
                ::close(taken);
            ::usleep(10000);
        }
        later.join();
        ::close(server);
    });
    QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
    QCOMPARE(reply, Reply::Unanswered);
}

void TestShowRequest::lockHolderIsWaitedForWhileNobodyListens_data()
{
    QTest::addColumn<ProcessOfKind::Kind>("holder");
    QTest::addColumn<Reply>("reply");
    QTest::newRow("the lock is free") << ProcessOfKind::NoPid << Reply::NoOne;
    QTest::newRow("its holder has ended") << ProcessOfKind::Reaped << Reply::NoOne;
    QTest::newRow("its holder is stopped") << ProcessOfKind::Stopped << Reply::NotRunning;
    // Waited for as long as the patience for one that cannot be looked at, then taken for hung.
    QTest::newRow("its holder cannot be told") << ProcessOfKind::NegativePid << Reply::NotRunning;
    QTest::newRow("its holder runs and never listens") << ProcessOfKind::Self << Reply::Unanswered;
}

// A later start finds no socket to ask: what it makes of the lock's holder decides.
void TestShowRequest::lockHolderIsWaitedForWhileNobodyListens()
{
    QFETCH(ProcessOfKind::Kind, holder);
    QFETCH(Reply, reply);
    const ProcessOfKind process(holder);
    QVERIFY(process.ready());
    const QByteArray path = inFolder("socket");
    int asked = 0;
    const Patience patience{std::chrono::milliseconds(150), std::chrono::milliseconds(300)};
    QCOMPARE(askToShow(
                 path,
                 [&] {
                     ++asked;
                     return process.pid();
                 },
                 patience),
             reply);
    QVERIFY(asked >= 1);
    // Looked at again now and then, not in a busy loop.
    QVERIFY2(asked < 100, qPrintable(QStringLiteral("asked %1 times").arg(asked)));
}

void TestShowRequest::failureToListenSaysWhyAndKeepsNothing()
{
    const int descriptors = openDescriptors();
    {
        ShowRequestListener listener;
        // A folder that is not there: the socket cannot be bound.
        const QString failure = listener.listen(inFolder("gone/socket"));
        QCOMPARE(failure, QStringLiteral("bind: ") + QString::fromLocal8Bit(std::strerror(ENOENT)));
        QCOMPARE(openDescriptors(), descriptors);
    }
    QCOMPARE(openDescriptors(), descriptors);
}

// With every descriptor taken, the connections held for requests still to come are given up for
// the one waiting to be accepted, which is answered at once.
void TestShowRequest::heldConnectionsGiveWayWhenDescriptorsRunOut()
{
    const QByteArray path = inFolder("socket");
    ShowRequestListener listener;
    QCOMPARE(listener.listen(path), QString());
    listener.startAnswering();
    QSignalSpy shown(&listener, &ShowRequestListener::showRequested);

    const int descriptors = openDescriptors();
    std::vector<std::unique_ptr<Client>> silent;
    for (int i = 0; i < 3; ++i) {
        silent.push_back(std::make_unique<Client>(path));
        QVERIFY(silent.back()->connected);
    }
    // Taken in: each one's end and the listener's.
    QTRY_COMPARE(openDescriptors(), descriptors + 2 * int(silent.size()));

    rlimit saved;
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit lowered = saved;
    lowered.rlim_cur = rlim_t(openDescriptors() + 8);
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    // Every descriptor but one taken, and that one by the requesting start's end.
    std::vector<int> fillers;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
        fillers.push_back(fd);
    const bool exhausted = errno == EMFILE && !fillers.empty();
    if (!fillers.empty()) {
        ::close(fillers.back());
        fillers.pop_back();
    }
    {
        const Client asking(path);
        const bool sent = asking.connected && asking.sendRequest();
        bool othersLetGo = false;
        if (exhausted && sent) {
            QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, 10000);
            othersLetGo = std::all_of(silent.begin(), silent.end(),
                                      [](const auto &client) { return client->hungUp(); });
        }
        for (const int fd : fillers)
            ::close(fd);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &saved), 0);
        QVERIFY(exhausted);
        QVERIFY(sent);
        // Given up as the descriptors ran out, not later for their silence.
        QVERIFY(othersLetGo);
        QTRY_COMPARE(asking.received(), bytes(ShowRequest::answer));
    }
}

QTEST_GUILESS_MAIN(TestShowRequest)
#include "tst_showrequest.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowsSingleInstance.h"

#include "ShowRequest.h"

#include <QWinEventNotifier>

#include <sddl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// As long as a running instance may take to answer, as elsewhere.
constexpr auto Patience = std::chrono::seconds(5);
constexpr auto SilenceLimit = std::chrono::seconds(2);

std::wstring userSid()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> user(size);
    std::wstring sid;
    LPWSTR text = nullptr;
    if (size && GetTokenInformation(token, TokenUser, user.data(), size, &size) &&
        ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER *>(user.data())->User.Sid, &text)) {
        sid = text;
        LocalFree(text);
    }
    CloseHandle(token);
    return sid;
}

std::wstring pipePath(const std::wstring &name)
{
    return L"\\\\.\\pipe\\" + name;
}

// Only the user may open what is made with this: no other account, not even an administrator's
// process without taking ownership first.
struct OwnerOnly {
    explicit OwnerOnly(const std::wstring &sid)
    {
        const std::wstring sddl = L"D:P(A;;GA;;;" + sid + L")";
        if (ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                                 &descriptor, nullptr))
            attributes = {sizeof attributes, descriptor, FALSE};
    }
    ~OwnerOnly() { LocalFree(descriptor); }
    SECURITY_ATTRIBUTES *get() { return descriptor ? &attributes : nullptr; }

    PSECURITY_DESCRIPTOR descriptor = nullptr;
    SECURITY_ATTRIBUTES attributes = {};
};

// Asks the running instance to show its window; true once it answered that it did.
bool askToShow(const std::wstring &pipe)
{
    const auto giveUp = Clock::now() + Patience;
    while (Clock::now() < giveUp) {
        // Identification only: a server in the pipe's place cannot act as this user.
        const HANDLE connection =
            CreateFileW(pipe.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                        SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
        if (connection == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_PIPE_BUSY)
                WaitNamedPipeW(pipe.c_str(), 100);
            else
                Sleep(50);
            continue;
        }
        // The running instance may bring its window to the front only with this start's leave.
        ULONG server = 0;
        if (GetNamedPipeServerProcessId(connection, &server))
            AllowSetForegroundWindow(server);
        DWORD count = 0;
        std::string answer;
        if (WriteFile(connection, ShowRequest::request.data(), DWORD(ShowRequest::request.size()),
                      &count, nullptr)) {
            // Read only what is there, so that a silent instance cannot hold this start.
            while (answer.size() < ShowRequest::answer.size() && Clock::now() < giveUp) {
                DWORD available = 0;
                if (!PeekNamedPipe(connection, nullptr, 0, nullptr, &available, nullptr))
                    break;
                if (available == 0) {
                    Sleep(10);
                    continue;
                }
                char buffer[32];
                if (!ReadFile(connection, buffer, std::min<DWORD>(available, sizeof buffer), &count,
                              nullptr))
                    break;
                answer.append(buffer, count);
            }
        }
        CloseHandle(connection);
        if (answer == ShowRequest::answer)
            return true;
        Sleep(50);
    }
    return false;
}

} // namespace

WindowsSingleInstance::WindowsSingleInstance(QObject *parent) : QObject(parent)
{
    m_silence.setSingleShot(true);
    m_silence.setInterval(SilenceLimit);
    connect(&m_silence, &QTimer::timeout, this, &WindowsSingleInstance::dropClient);
}

WindowsSingleInstance::~WindowsSingleInstance()
{
    delete m_notifier;
    if (m_pipe != INVALID_HANDLE_VALUE) {
        cancelPending();
        CloseHandle(m_pipe);
    }
    if (m_event)
        CloseHandle(m_event);
    if (m_mutex)
        CloseHandle(m_mutex);
}

bool WindowsSingleInstance::claim()
{
    const std::wstring sid = userSid();
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    if (sid.empty()) {
        std::fprintf(stderr, "quendra: the user's identity cannot be read; later starts cannot "
                             "reach this one\n");
        return true;
    }
    m_name = L"Quendra-" + sid + L"-" + std::to_wstring(session);
    OwnerOnly ownerOnly(sid);
    m_mutex = CreateMutexW(ownerOnly.get(), FALSE, (L"Local\\" + m_name).c_str());
    const DWORD error = GetLastError();
    if (!m_mutex) {
        std::fprintf(stderr,
                     "quendra: the instance mutex cannot be made (error %lu); later "
                     "starts cannot reach this one\n",
                     error);
        return true;
    }
    if (error == ERROR_ALREADY_EXISTS) {
        if (askToShow(pipePath(m_name)))
            return false;
        std::fprintf(stderr, "quendra: the running instance does not answer; starting anyway\n");
        return true;
    }
    if (!listen(ownerOnly.get()))
        std::fprintf(stderr,
                     "quendra: the instance pipe cannot be made (error %lu); later "
                     "starts cannot reach this one\n",
                     GetLastError());
    return true;
}

bool WindowsSingleInstance::listen(SECURITY_ATTRIBUTES *ownerOnly)
{
    if (!ownerOnly)
        return false;
    m_pipe = CreateNamedPipeW(
        pipePath(m_name).c_str(),
        PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
        PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 64, 64, 0,
        ownerOnly);
    if (m_pipe == INVALID_HANDLE_VALUE)
        return false;
    m_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!m_event)
        return false;
    m_notifier = new QWinEventNotifier(m_event);
    connect(m_notifier, &QWinEventNotifier::activated, this, &WindowsSingleInstance::completed);
    waitForClient();
    return true;
}

void WindowsSingleInstance::arm()
{
    ResetEvent(m_event);
    m_overlapped = {};
    m_overlapped.hEvent = m_event;
}

void WindowsSingleInstance::waitForClient()
{
    m_connected = false;
    m_received.clear();
    arm();
    if (ConnectNamedPipe(m_pipe, &m_overlapped)) {
        m_pending = true;
        return;
    }
    switch (GetLastError()) {
    case ERROR_IO_PENDING:
        m_pending = true;
        break;
    case ERROR_PIPE_CONNECTED:
        // A client came between the last disconnect and now; nothing is pending.
        startReading();
        break;
    default:
        // A client that went at once; listen again a little later.
        DisconnectNamedPipe(m_pipe);
        QTimer::singleShot(100, this, &WindowsSingleInstance::waitForClient);
    }
}

void WindowsSingleInstance::startReading()
{
    m_connected = true;
    m_silence.start();
    readNext();
}

void WindowsSingleInstance::readNext()
{
    arm();
    // A read that fails at once, as when the client has already closed its end, leaves nothing
    // pending to wait for.
    if (ReadFile(m_pipe, m_buffer, sizeof m_buffer, nullptr, &m_overlapped) ||
        GetLastError() == ERROR_IO_PENDING)
        m_pending = true;
    else
        dropClient();
}

void WindowsSingleInstance::completed()
{
    if (!m_pending)
        return;
    DWORD count = 0;
    const bool done = GetOverlappedResult(m_pipe, &m_overlapped, &count, FALSE);
    // A wake-up left over from an operation already replaced.
    if (!done && GetLastError() == ERROR_IO_INCOMPLETE)
        return;
    m_pending = false;
    if (!m_connected)
        return done ? startReading() : dropClient();
    if (!done)
        return dropClient();
    m_received.append(m_buffer, count);
    switch (ShowRequest::read(m_received)) {
    case ShowRequest::Verdict::Waiting:
        return readNext();
    case ShowRequest::Verdict::Rejected:
        return dropClient();
    case ShowRequest::Verdict::Complete:
        break;
    }
    // The answer fits the pipe's buffer, so the write ends at once. The client is let go only
    // once it has read it and closed its end: a disconnect would throw the answer away.
    OVERLAPPED write = {};
    write.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (write.hEvent) {
        if (WriteFile(m_pipe, ShowRequest::answer.data(), DWORD(ShowRequest::answer.size()),
                      nullptr, &write) ||
            GetLastError() == ERROR_IO_PENDING)
            GetOverlappedResult(m_pipe, &write, &count, TRUE);
        CloseHandle(write.hEvent);
    }
    m_received.clear();
    emit showRequested();
    readNext();
}

void WindowsSingleInstance::cancelPending()
{
    if (!m_pending)
        return;
    CancelIo(m_pipe);
    DWORD count = 0;
    GetOverlappedResult(m_pipe, &m_overlapped, &count, TRUE);
    m_pending = false;
}

void WindowsSingleInstance::dropClient()
{
    m_silence.stop();
    cancelPending();
    DisconnectNamedPipe(m_pipe);
    waitForClient();
}

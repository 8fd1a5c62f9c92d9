// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ShowRequestClient.h"
#include "ShowRequestListener.h"

#include <QObject>
#include <QStringList>

#include <memory>

// One running instance per user. The first start holds a lock and listens on a private local
// socket; a later start finds the lock taken and asks the running instance to show its window.
// The lock is an advisory lock on an open file, so it ends with the process that holds it, however
// that ends, and whatever the file holds. All of it is plain system calls until the requests are
// to be delivered, so that a later start decides before any application object exists.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // The folders to try in turn; each must be a folder that only the user can enter. The last
    // one is the program's own and is made when missing; the others are used only as they are.
    explicit SingleInstance(const QStringList &folders, const Patience &patience = {});
    ~SingleInstance() override;

    // The user's runtime folder, then a folder of the user's own in the temporary folder. Where
    // the runtime folder ($XDG_RUNTIME_DIR) cannot be used, says why, leaves it out and points
    // $XDG_RUNTIME_DIR at the folder of the user's own, made when missing, so that the rest of
    // the process uses that folder too: Qt would make a missing runtime folder itself, or one of
    // its own in the temporary folder. So it is called before the application object exists.
    static QStringList defaultFolders();

    enum class Claim {
        Run,               // this start is to run: it holds the lock and listens, or says why not
        AnotherShown,      // a running instance took the request to show its window
        AnotherUnanswered, // a running instance was waited for in vain; said on standard error
    };
    // Needs no application object. The lock and the socket are removed when the instance goes,
    // and also when the process ends through exit() while it lives. A running instance is
    // waited for however slow it is; one that is stopped or gone is taken over.
    Claim claim();
    // Delivers the requests that arrived since the claim and those that come later as
    // showRequested, through the event loop of the application object, which must exist by then.
    void startAnswering();

signals:
    void showRequested();

private:
    enum class Outcome { Listening, AnotherShown, AnotherUnanswered, Unusable };
    Outcome claimIn(const QString &folder, bool own);
    Outcome unanswered(const QByteArray &socketPath) const;
    void registerReleaseAtExit();
    static void releaseAtExit();
    bool takeLock(const QByteArray &path, QString *failure);
    void releaseLock();
    bool listen(const QByteArray &path, QString *failure);

    QStringList m_folders;
    Patience m_patience;
    int m_lockFd = -1;
    QByteArray m_lockPath;
    std::unique_ptr<ShowRequestListener> m_listener;
};

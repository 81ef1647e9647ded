#pragma once

#include "WindowMessages.h"

#include <QObject>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <sys/types.h>

class QSocketNotifier;

// Lets other programs of the same user drive the data windows, in place of window messages from
// other processes: a Unix-domain socket $XDG_RUNTIME_DIR/velmora-<pid>.sock of mode 0600 that
// refuses peers of other users. Without XDG_RUNTIME_DIR (root, a virtual display) the socket goes
// into the user's own folder /tmp/velmora-<uid> (see PrivateFolder). One request per line, one
// status line per request:
//   LIST                                  -> "WINDOW <id> <caption>" per data window, then "END"
//   POST <id> <message> <wParam> <lParam> -> "OK" once queued, or "ERROR <reason>"
// <message> is "WM_APP+n" or its number; only WM_APP+18, +40, +44, +75 and +76 are accepted.
// The answer of a window to +75 or +76 comes back on the asking connection, delivered when the
// window handles the message: "TEXT <length>" and a line feed, the 8-bit text, a line feed; or
// "ERROR <reason>" when the window refuses the request, gives no answer or has closed. A line
// longer than kMaxLine is refused and its connection closed. Sockets of this user's earlier
// clients whose processes no longer run are removed at start.
class AutomationSocket : public QObject
{
    Q_OBJECT
public:
    // fallbackBase: where the private folder goes without XDG_RUNTIME_DIR.
    explicit AutomationSocket(std::string fallbackBase = "/tmp");
    // Closes the connections and removes the socket file.
    ~AutomationSocket() override;

    // Listens; false (and no socket, with a record of why) when the socket cannot be made.
    bool Start();
    void Stop();
    const std::string& Path() const { return mPath; }
    static AutomationSocket* Instance();

    // The windows that other programs may address.
    void RegisterWindow(HWND window) { mWindows.insert(window); }
    void UnregisterWindow(HWND window) { mWindows.erase(window); }

    // Called by a window while it handles WM_APP+75 or +76 posted through this socket: the text
    // goes back to the connection that asked. false when the message came from elsewhere.
    static bool Reply(const std::string& text);
    // The same for a refused request: "ERROR <reason>".
    static bool ReplyError(const std::string& reason);

    // Whether the peer of a connected Unix socket runs as the user.
    static bool PeerHasUid(int descriptor, uid_t uid);
    // <base>/velmora-<uid>, made 0700 when missing; used only when it is a real folder (not a
    // link) of this user with mode 0700, as then no other user can put or replace anything in it.
    // Empty, with the reason in why, otherwise.
    static std::string PrivateFolder(const std::string& base, std::string& why);
    // The status line for one request line (LIST output included); empty when the line was a
    // post that was queued with its own "OK".
    std::string HandleLine(int connection, const std::string& line);

    static constexpr std::size_t kMaxLine = 1024;
    static constexpr std::size_t kMaxConnections = 16;

private:
    struct Connection;
    void Accept();
    void Read(int descriptor);
    void Close(int descriptor);
    void Send(int descriptor, const std::string& data);
    void Deliver(std::uint64_t request);

    // Posted requests wait in the window message queue as messages to this relay, so that they
    // keep their order with the other posted messages.
    class Relay;
    struct Request
    {
        int connection;
        HWND window;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    std::string mFallbackBase;
    int mListen = -1;
    std::string mPath;
    std::unique_ptr<QSocketNotifier> mListenNotifier;
    std::map<int, std::unique_ptr<Connection>> mConnections;
    std::set<HWND> mWindows;
    std::unique_ptr<Relay> mRelay;
    std::map<std::uint64_t, Request> mRequests;
    std::uint64_t mNextRequest = 1;
    int mReplyTo = -1;
    bool mReplied = false;
};

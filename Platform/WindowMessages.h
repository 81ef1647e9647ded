#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Window messages between the parts of the client: windows are addressed by small integer ids
// issued here, SendMessage calls the target's handler at once, PostMessage queues the message.
// The window toolkit plugs in through two hooks: one that schedules the delivery of posted
// messages from its own event queue, one that processes its pending messages.

using HWND = std::uint32_t; // window id issued by this layer; 0 is no window
using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

constexpr UINT WM_APP = 0x8000;

// A window as the message layer sees it: something that handles messages and has a text.
class MessageWindow
{
public:
    virtual ~MessageWindow() = default;
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // The window's caption.
    virtual std::string GetWindowText() const { return std::string(); }
};

// Registration of windows and the queue of posted messages. Ids are never reused, so a message
// posted to a window that is gone meanwhile is dropped instead of reaching another window.
class WindowRegistry
{
public:
    // Registers a window (not owned) and returns its new id.
    static HWND Register(MessageWindow* window);
    // Forgets the window; messages still queued for it are dropped at delivery.
    static void Unregister(HWND window);
    static MessageWindow* Find(HWND window);

    // Delivers every queued message, also those posted meanwhile, in posting order. Returns the
    // number of messages handed to a window.
    static std::size_t DispatchPostedMessages();
    static std::size_t PendingPostedMessages();
    // Drops every queued message (used when the toolkit shuts down and by tests).
    static void DiscardPostedMessages();

    // Called after every PostMessage, so that the toolkit can schedule DispatchPostedMessages
    // from its event queue. Without one, messages wait for ProcessMessages.
    using PostHook = std::function<void()>;
    static void SetPostHook(PostHook hook);

    // The toolkit's processing of its pending messages (the Windows-message event calls it on
    // every pass of the session's pump). Without one, ProcessMessages delivers the queue.
    using ProcessMessagesHook = std::function<void()>;
    static void SetProcessMessagesHook(ProcessMessagesHook hook);
};

// Synchronous call of the target's handler; 0 when the window is not registered.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Queues the message for the target; false when the window is not registered.
bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
bool IsWindow(HWND window);
// Copies at most maxCount - 1 characters of the window's text and a terminator into buffer;
// returns the number of characters copied (0 for an unknown window).
int GetWindowText(HWND window, char* buffer, int maxCount);
// Lets the toolkit process its pending messages (the toolkit's ProcessMessages).
void ProcessMessages();

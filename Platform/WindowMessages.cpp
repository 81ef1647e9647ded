/*
 * Keeps one process-wide table of windows by id and one queue of posted messages, both guarded by
 * the same mutex. SendMessage looks the target up and calls its handler directly, while
 * PostMessage appends to the queue and DispatchPostedMessages later takes messages out one by one.
 * The mutex is released before a handler or hook runs, so these may call back into this layer.
 */
#include "WindowMessages.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>

namespace
{
// The parameters are kept as plain numbers: whatever an lParam points to must live until delivery,
// and nothing here frees it when the message is dropped.
struct PostedMessage
{
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

struct WindowState
{
    std::map<HWND, MessageWindow*> windows;
    HWND lastId = 0;
    WindowRegistry::PostHook postHook;
    WindowRegistry::ProcessMessagesHook processHook;
    // Posting may happen from another thread, as with the system's own PostMessage; the lock is
    // never held while a handler runs.
    std::mutex mutex;
    std::deque<PostedMessage> queue;
};

// Never destroyed: a window with static storage duration may unregister at exit.
WindowState& State()
{
    static auto* state = new WindowState;
    return *state;
}
} // namespace

HWND WindowRegistry::Register(MessageWindow* window)
{
    WindowState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Ids are not reused; after a wrap-around skip 0 and ids still in use.
    do
    {
        ++state.lastId;
    } while (state.lastId == 0 || state.windows.count(state.lastId) != 0);
    state.windows[state.lastId] = window;
    return state.lastId;
}

void WindowRegistry::Unregister(HWND window)
{
    WindowState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.windows.erase(window);
}

// The pointer is used after the lock is released, so the window has to stay alive until its caller
// is done with it.
MessageWindow* WindowRegistry::Find(HWND window)
{
    WindowState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    auto it = state.windows.find(window);
    return it == state.windows.end() ? nullptr : it->second;
}

// The queue is looked at afresh each round, so the loop ends only when handlers stop posting. With
// three messages queued, one of them for an unregistered window, the result is 2.
std::size_t WindowRegistry::DispatchPostedMessages()
{
    WindowState& state = State();
    std::size_t delivered = 0;
    for (;;)
    {
        PostedMessage posted;
        {
            // This scope must end before Find, which takes the same non-recursive mutex.
            std::lock_guard<std::mutex> lock(state.mutex);
            if (state.queue.empty())
                break;
            posted = state.queue.front();
            state.queue.pop_front();
        }
        // The handler runs without the lock: it may post or send further messages.
        if (MessageWindow* target = Find(posted.window))
        {
            target->HandleMessage(posted.message, posted.wParam, posted.lParam);
            ++delivered;
        }
    }
    return delivered;
}

std::size_t WindowRegistry::PendingPostedMessages()
{
    WindowState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.queue.size();
}

void WindowRegistry::DiscardPostedMessages()
{
    WindowState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.queue.clear();
}

void WindowRegistry::SetPostHook(PostHook hook)
{
    State().postHook = std::move(hook);
}

void WindowRegistry::SetProcessMessagesHook(ProcessMessagesHook hook)
{
    State().processHook = std::move(hook);
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MessageWindow* target = WindowRegistry::Find(window);
    return target ? target->HandleMessage(message, wParam, lParam) : 0;
}

bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowState& state = State();
    {
        // The check and the push share one lock, so no Unregister can come between them.
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.windows.count(window) == 0)
            return false;
        state.queue.push_back(PostedMessage{window, message, wParam, lParam});
    }
    if (state.postHook)
        state.postHook();
    return true;
}

bool IsWindow(HWND window)
{
    return WindowRegistry::Find(window) != nullptr;
}

int GetWindowText(HWND window, char* buffer, int maxCount)
{
    if (buffer == nullptr || maxCount <= 0)
        return 0;
    // Terminated before the lookup, so an unknown window leaves an empty string.
    buffer[0] = '\0';
    MessageWindow* target = WindowRegistry::Find(window);
    if (target == nullptr)
        return 0;
    const std::string text = target->GetWindowText();
    // With maxCount 5 and the text "Window", min(6, 4) copies "Wind", and the terminator goes to
    // index 4.
    const std::size_t count = std::min(text.size(), static_cast<std::size_t>(maxCount - 1));
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}

void ProcessMessages()
{
    WindowState& state = State();
    // A hook replaces the delivery below, so queued messages then wait until something calls
    // DispatchPostedMessages.
    if (state.processHook)
        state.processHook();
    else
        WindowRegistry::DispatchPostedMessages();
}

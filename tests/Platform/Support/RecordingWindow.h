#pragma once

#include "WindowMessages.h"

#include <functional>
#include <string>
#include <vector>

// A window for tests: registered while it lives, it records every message it handles and may
// run a handler on each.
class RecordingWindow : public MessageWindow
{
public:
    struct Message
    {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool operator==(const Message&) const = default;
    };

    explicit RecordingWindow(std::string caption = std::string());
    ~RecordingWindow() override;
    RecordingWindow(const RecordingWindow&) = delete;
    RecordingWindow& operator=(const RecordingWindow&) = delete;

    HWND Id() const { return mId; }
    void SetCaption(std::string caption) { mCaption = std::move(caption); }
    // Runs after the message was recorded; its result is the message's result.
    void SetHandler(std::function<LRESULT(const Message&)> handler) { mHandler = std::move(handler); }

    const std::vector<Message>& Received() const { return mReceived; }
    void Clear() { mReceived.clear(); }

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    std::string GetWindowText() const override { return mCaption; }

private:
    std::string mCaption;
    std::function<LRESULT(const Message&)> mHandler;
    std::vector<Message> mReceived;
    HWND mId;
};

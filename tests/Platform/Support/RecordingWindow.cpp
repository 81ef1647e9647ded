/*
 * Keeps a test window registered from construction to destruction and logs each message before the
 * optional handler gives its result.
 */
#include "RecordingWindow.h"

RecordingWindow::RecordingWindow(std::string caption)
    : mCaption(std::move(caption)), mId(WindowRegistry::Register(this))
{
}

RecordingWindow::~RecordingWindow()
{
    WindowRegistry::Unregister(mId);
}

LRESULT RecordingWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    mReceived.push_back(Message{message, wParam, lParam});
    return mHandler ? mHandler(mReceived.back()) : 0;
}

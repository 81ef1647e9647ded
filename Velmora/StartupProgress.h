#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The start-up progress window shown while the initial download runs up to its target
// sequence number. The window toolkit gives the session a factory for it; without one the
// session shows nothing.
class StartupProgress
{
public:
    virtual ~StartupProgress() = default;
    // Refreshes the window after a message of the download.
    virtual void Update() = 0;
    // Finishes the progress and closes the window.
    virtual void CloseAfterStartup() = 0;
    // Shows the session's state, such as a lost connection being re-established.
    virtual void SetStateText(const std::string& /*text*/) {}
};

using StartupProgressFactory = std::function<std::unique_ptr<StartupProgress>(int32_t targetSequenceNumber)>;

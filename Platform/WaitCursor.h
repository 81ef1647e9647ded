#pragma once

#include <functional>

// Shows the hourglass cursor while it lives; the cursor shown before comes back when it ends.
// The window toolkit installs the hook that changes the cursor (true: show the hourglass,
// false: restore the saved cursor); without one nothing is shown.
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    using Hook = std::function<void(bool busy)>;
    static void SetHook(Hook hook);
};

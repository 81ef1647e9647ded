/*
 * Calls one shared hook with true on construction and false on destruction, so nested objects each
 * call it.
 */
#include "WaitCursor.h"

#include <utility>

namespace
{
WaitCursor::Hook& CursorHook()
{
    static WaitCursor::Hook hook;
    return hook;
}
} // namespace

WaitCursor::WaitCursor()
{
    if (CursorHook())
        CursorHook()(true);
}

WaitCursor::~WaitCursor()
{
    if (CursorHook())
        CursorHook()(false);
}

void WaitCursor::SetHook(Hook hook)
{
    CursorHook() = std::move(hook);
}

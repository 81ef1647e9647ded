#pragma once

#include <QByteArray>

#include <chrono>

class QMimeData;

// Hands a long clipboard text over to another X11 program in small steps between the window
// thread's events. Qt's X11 clipboard writes each step of such a hand-over (INCR) as one request as
// large as the server takes, 16 MB, and waits on the window thread while the server reads it: a
// paste of a 100 MB text froze the windows for a quarter to a half second at a time. Here each step
// is 256 kB, sent when the pasting program has taken the one before; several hand-overs, to one
// window too, run side by side. A hand-over ends, and lets its text go, when the pasting program's
// window goes away or no step is taken for kIdleLimit. STRING and TEXT are Latin-1 (as STRING) at
// every length. Requests for other forms than plain text (the list of forms among them) stay with
// Qt. Does nothing off X11.
namespace ClipboardHandOver
{
// The clipboard now holds data, whose plain text is bytes (UTF-8).
void Offer(const QMimeData* data, const QByteArray& bytes);
// The bytes of one step.
inline constexpr qsizetype kStepBytes = 256 * 1024;
// A hand-over whose pasting program takes no step for this long is dropped with its bytes.
inline constexpr std::chrono::milliseconds kIdleLimit = std::chrono::seconds(30);
// Sets the idle limit (tests shorten it).
void SetIdleLimit(std::chrono::milliseconds limit);
// The hand-overs in progress, and those started since the program began.
int Transfers();
int Started();
} // namespace ClipboardHandOver

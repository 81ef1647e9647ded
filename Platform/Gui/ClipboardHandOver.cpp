#include "ClipboardHandOver.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

// A hand-over in progress: the property of the pasting program's window that takes each step.
struct Transfer
{
    xcb_window_t requestor = 0;
    xcb_atom_t property = 0;
    xcb_atom_t type = 0;
    bool latin1 = false;
    QByteArray bytes;
    qsizetype offset = 0;
    Clock::time_point last;
};

// Latin-1 of the UTF-8 bytes given, which came from Latin-1: every character beyond ASCII is two
// bytes; any other byte is kept.
void ToLatin1(const char* from, qsizetype size, std::vector<char>& out)
{
    out.resize(static_cast<std::size_t>(size));
    std::size_t n = 0;
    for (qsizetype i = 0; i < size; ++i)
    {
        const auto byte = static_cast<unsigned char>(from[i]);
        if ((byte & 0xE0) == 0xC0 && i + 1 < size)
        {
            out[n++] = static_cast<char>(((byte & 0x1F) << 6) | (from[++i] & 0x3F));
            continue;
        }
        out[n++] = static_cast<char>(byte);
    }
    out.resize(n);
}

class HandOver : public QAbstractNativeEventFilter
{
public:
    explicit HandOver(xcb_connection_t* connection) : mConnection(connection)
    {
        mClipboard = Atom("CLIPBOARD");
        mUtf8 = Atom("UTF8_STRING");
        mTextPlain = Atom("text/plain");
        mTextPlainUtf8 = Atom("text/plain;charset=utf-8");
        mText = Atom("TEXT");
        mIncr = Atom("INCR");
        mIdleTimer.setSingleShot(true);
        QObject::connect(&mIdleTimer, &QTimer::timeout, [this] { DropIdle(); });
    }

    void Offer(const QMimeData* data, const QByteArray& bytes)
    {
        mData = data;
        mBytes = bytes;
    }
    // The clipboard changed: the bytes go with the data they belong to. Hand-overs already
    // running finish with the text they started with.
    void Changed()
    {
        if (mData != nullptr && QGuiApplication::clipboard()->mimeData() != mData)
        {
            mData = nullptr;
            mBytes = QByteArray();
        }
    }
    void SetIdleLimit(std::chrono::milliseconds limit)
    {
        mIdleLimit = limit;
        mIdleTimer.stop();
        ScheduleIdleCheck();
    }
    int Count() const { return static_cast<int>(mTransfers.size()); }
    int Started() const { return mStarted; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & ~0x80)
        {
        case 0:
            return Failed(*reinterpret_cast<const xcb_generic_error_t*>(event));
        case XCB_SELECTION_REQUEST:
            return Request(*reinterpret_cast<const xcb_selection_request_event_t*>(event));
        case XCB_PROPERTY_NOTIFY:
            return Taken(*reinterpret_cast<const xcb_property_notify_event_t*>(event));
        case XCB_DESTROY_NOTIFY:
            return Destroyed(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
        default:
            return false;
        }
    }

private:
    xcb_atom_t Atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            mConnection, xcb_intern_atom(mConnection, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = reply != nullptr ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    void Notify(const xcb_selection_request_event_t& request, xcb_atom_t property)
    {
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = property;
        xcb_send_event(mConnection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&notify));
        xcb_flush(mConnection);
    }

    bool Request(const xcb_selection_request_event_t& request)
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (request.selection != mClipboard || mData == nullptr || clipboard->mimeData() != mData ||
            !clipboard->ownsClipboard())
            return false;
        Transfer transfer;
        if (request.target == mUtf8 || request.target == mTextPlain || request.target == mTextPlainUtf8)
            transfer.type = request.target;
        else if (request.target == XCB_ATOM_STRING || request.target == mText)
        {
            // Latin-1, as ICCCM says STRING is, and TEXT answered as STRING, whatever the length.
            transfer.type = XCB_ATOM_STRING;
            transfer.latin1 = true;
        }
        else
            return false; // the list of forms and the others: Qt's
        transfer.requestor = request.requestor;
        transfer.property = request.property != XCB_ATOM_NONE ? request.property : request.target;
        if (mBytes.size() <= ClipboardHandOver::kStepBytes)
        {
            if (!transfer.latin1)
                return false; // Qt's, the same bytes in one piece
            ToLatin1(mBytes.constData(), mBytes.size(), mLatin1);
            xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, transfer.requestor, transfer.property,
                                transfer.type, 8, static_cast<uint32_t>(mLatin1.size()), mLatin1.data());
            Notify(request, transfer.property);
            return true;
        }
        transfer.bytes = mBytes;
        transfer.last = Clock::now();
        // A new request into the same property replaces the one before.
        Drop([&transfer](const Transfer& t)
             { return t.requestor == transfer.requestor && t.property == transfer.property; });
        // The window's deletes of the property take each step; its end drops the hand-over at once.
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(mConnection, transfer.requestor, XCB_CW_EVENT_MASK, &events);
        // The size announced is a lower bound, as INCR asks: Latin-1 takes at most two bytes fewer.
        const uint32_t size = static_cast<uint32_t>(
            std::min<qsizetype>(transfer.latin1 ? mBytes.size() / 2 : mBytes.size(), 0x7FFFFFFF));
        xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, transfer.requestor, transfer.property, mIncr,
                            32, 1, &size);
        mTransfers.push_back(std::move(transfer));
        ++mStarted;
        Notify(request, mTransfers.back().property);
        ScheduleIdleCheck();
        return true;
    }

    bool Taken(const xcb_property_notify_event_t& event)
    {
        if (event.state != XCB_PROPERTY_DELETE)
            return false;
        const auto it = std::find_if(mTransfers.begin(), mTransfers.end(),
                                     [&event](const Transfer& t)
                                     { return t.requestor == event.window && t.property == event.atom; });
        if (it == mTransfers.end())
            return false;
        Transfer& transfer = *it;
        transfer.last = Clock::now();
        const qsizetype left = transfer.bytes.size() - transfer.offset;
        const char* from = transfer.bytes.constData() + transfer.offset;
        if (left == 0)
        {
            // The empty step ends the hand-over.
            xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, transfer.requestor, transfer.property,
                                transfer.type, 8, 0, nullptr);
            const xcb_window_t requestor = transfer.requestor;
            mTransfers.erase(it);
            Release(requestor);
            xcb_flush(mConnection);
            ScheduleIdleCheck();
            return true;
        }
        qsizetype step = std::min(left, ClipboardHandOver::kStepBytes);
        if (!transfer.latin1)
        {
            xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, transfer.requestor, transfer.property,
                                transfer.type, 8, static_cast<uint32_t>(step), from);
        }
        else
        {
            // A character beyond ASCII is never cut between two steps.
            if (step < left && (static_cast<unsigned char>(from[step - 1]) & 0xE0) == 0xC0)
                --step;
            ToLatin1(from, step, mLatin1);
            xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, transfer.requestor, transfer.property,
                                transfer.type, 8, static_cast<uint32_t>(mLatin1.size()), mLatin1.data());
        }
        transfer.offset += step;
        xcb_flush(mConnection);
        return true;
    }

    // The pasting program's window went away: its hand-overs end with it.
    bool Destroyed(xcb_window_t window)
    {
        const bool ours = std::any_of(mTransfers.begin(), mTransfers.end(),
                                      [window](const Transfer& t) { return t.requestor == window; });
        if (ours)
            Drop([window](const Transfer& t) { return t.requestor == window; }, true);
        return ours;
    }

    // A request to a pasting program's window failed because the window is gone (the program
    // ended before its request was read, or while a step was on its way): its hand-overs end.
    // The errors of requests still on their way to a window already let go are not reported.
    bool Failed(const xcb_generic_error_t& error)
    {
        if (error.error_code != XCB_WINDOW)
            return false;
        const xcb_window_t window = error.resource_id;
        if (Destroyed(window))
            return true;
        return std::find(mGone.begin(), mGone.end(), window) != mGone.end();
    }

    // Ends the hand-overs that match; their bytes go unless another holds them.
    template <typename Match> void Drop(Match match, bool windowGone = false)
    {
        std::vector<xcb_window_t> windows;
        std::erase_if(mTransfers,
                      [&](const Transfer& t)
                      {
                          if (!match(t))
                              return false;
                          windows.push_back(t.requestor);
                          return true;
                      });
        for (const xcb_window_t window : windows)
        {
            if (windowGone)
            {
                mGone.push_back(window);
                if (mGone.size() > 16)
                    mGone.pop_front();
            }
            else
                Release(window);
        }
        xcb_flush(mConnection);
        ScheduleIdleCheck();
    }

    // Stops taking the events of a pasting program's window once no hand-over to it runs. The
    // window may be gone meanwhile: the request's error is let go unseen.
    void Release(xcb_window_t window)
    {
        if (std::any_of(mTransfers.begin(), mTransfers.end(),
                        [window](const Transfer& t) { return t.requestor == window; }))
            return;
        const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
        xcb_discard_reply(
            mConnection,
            xcb_change_window_attributes_checked(mConnection, window, XCB_CW_EVENT_MASK, &none).sequence);
    }

    // A hand-over whose pasting program took no step within the idle limit is dropped: the
    // program stopped reading, or went without its window's end being seen.
    void DropIdle()
    {
        const Clock::time_point now = Clock::now();
        Drop([this, now](const Transfer& t) { return now - t.last >= mIdleLimit; });
    }

    // The idle check runs when the oldest step is due; not at all without a hand-over.
    void ScheduleIdleCheck()
    {
        if (mTransfers.empty())
        {
            mIdleTimer.stop();
            return;
        }
        const auto oldest =
            std::min_element(mTransfers.begin(), mTransfers.end(),
                             [](const Transfer& a, const Transfer& b) { return a.last < b.last; });
        const auto due =
            std::chrono::ceil<std::chrono::milliseconds>(oldest->last + mIdleLimit - Clock::now());
        const int ms =
            static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(due.count(), 0, 0x7FFFFFFF));
        if (!mIdleTimer.isActive() || mIdleTimer.remainingTime() > ms)
            mIdleTimer.start(ms);
    }

    xcb_connection_t* mConnection;
    xcb_atom_t mClipboard = 0;
    xcb_atom_t mUtf8 = 0;
    xcb_atom_t mTextPlain = 0;
    xcb_atom_t mTextPlainUtf8 = 0;
    xcb_atom_t mText = 0;
    xcb_atom_t mIncr = 0;
    const QMimeData* mData = nullptr;
    QByteArray mBytes;
    std::vector<Transfer> mTransfers;
    int mStarted = 0;
    std::deque<xcb_window_t> mGone;
    std::vector<char> mLatin1;
    std::chrono::milliseconds mIdleLimit = ClipboardHandOver::kIdleLimit;
    QTimer mIdleTimer;
};

HandOver* Instance()
{
    static HandOver* handOver = []() -> HandOver*
    {
        auto* x11 =
            qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (x11 == nullptr || x11->connection() == nullptr)
            return nullptr;
        auto* filter = new HandOver(x11->connection());
        QCoreApplication::instance()->installNativeEventFilter(filter);
        QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged,
                         [filter] { filter->Changed(); });
        return filter;
    }();
    return handOver;
}
} // namespace

void ClipboardHandOver::Offer(const QMimeData* data, const QByteArray& bytes)
{
    if (HandOver* handOver = Instance())
        handOver->Offer(data, bytes);
}

void ClipboardHandOver::SetIdleLimit(std::chrono::milliseconds limit)
{
    if (HandOver* handOver = Instance())
        handOver->SetIdleLimit(limit);
}

int ClipboardHandOver::Transfers()
{
    HandOver* handOver = Instance();
    return handOver != nullptr ? handOver->Count() : 0;
}

int ClipboardHandOver::Started()
{
    HandOver* handOver = Instance();
    return handOver != nullptr ? handOver->Started() : 0;
}

#include "ClipboardHandOver.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include <algorithm>
#include <chrono>
#include <cstring>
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
    }

    void Offer(const QMimeData* data, const QByteArray& bytes)
    {
        mData = data;
        mBytes = bytes;
    }
    // The clipboard changed: the bytes go with the data they belong to.
    void Changed()
    {
        if (mData != nullptr && QGuiApplication::clipboard()->mimeData() != mData)
        {
            mData = nullptr;
            mBytes = QByteArray();
        }
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & ~0x80)
        {
        case XCB_SELECTION_REQUEST:
            return Request(*reinterpret_cast<const xcb_selection_request_event_t*>(event));
        case XCB_PROPERTY_NOTIFY:
            return Taken(*reinterpret_cast<const xcb_property_notify_event_t*>(event));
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

    bool Request(const xcb_selection_request_event_t& request)
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (request.selection != mClipboard || mData == nullptr ||
            mBytes.size() <= ClipboardHandOver::kStepBytes || clipboard->mimeData() != mData ||
            !clipboard->ownsClipboard())
            return false;
        Transfer transfer;
        if (request.target == mUtf8 || request.target == mTextPlain || request.target == mTextPlainUtf8)
            transfer.type = request.target;
        else if (request.target == XCB_ATOM_STRING || request.target == mText)
        {
            transfer.type = XCB_ATOM_STRING;
            transfer.latin1 = true;
        }
        else
            return false; // the list of forms and the others: Qt's
        transfer.requestor = request.requestor;
        transfer.property = request.property != XCB_ATOM_NONE ? request.property : request.target;
        transfer.bytes = mBytes;
        transfer.last = Clock::now();
        // A hand-over whose program went away is dropped after a minute without a step.
        std::erase_if(mTransfers,
                      [&transfer](const Transfer& t)
                      {
                          return (t.requestor == transfer.requestor && t.property == transfer.property) ||
                                 transfer.last - t.last > std::chrono::minutes(1);
                      });
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(mConnection, transfer.requestor, XCB_CW_EVENT_MASK, &events);
        // The size announced is a lower bound, as INCR asks: Latin-1 takes at most two bytes fewer.
        const uint32_t size = static_cast<uint32_t>(
            std::min<qsizetype>(transfer.latin1 ? mBytes.size() / 2 : mBytes.size(), 0x7FFFFFFF));
        xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, transfer.requestor, transfer.property, mIncr,
                            32, 1, &size);
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = transfer.property;
        xcb_send_event(mConnection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&notify));
        xcb_flush(mConnection);
        mTransfers.push_back(std::move(transfer));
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
            const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
            xcb_change_window_attributes(mConnection, transfer.requestor, XCB_CW_EVENT_MASK, &none);
            mTransfers.erase(it);
            xcb_flush(mConnection);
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
            // The text came from Latin-1: every character beyond ASCII is two bytes, never cut.
            if (step < left && (static_cast<unsigned char>(from[step - 1]) & 0xE0) == 0xC0)
                --step;
            mLatin1.resize(static_cast<std::size_t>(step));
            std::size_t n = 0;
            for (qsizetype i = 0; i < step; ++i)
            {
                const auto byte = static_cast<unsigned char>(from[i]);
                if ((byte & 0xE0) == 0xC0 && i + 1 < step)
                {
                    mLatin1[n++] = static_cast<char>(((byte & 0x1F) << 6) | (from[++i] & 0x3F));
                    continue;
                }
                mLatin1[n++] = static_cast<char>(byte);
            }
            xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, transfer.requestor, transfer.property,
                                transfer.type, 8, static_cast<uint32_t>(n), mLatin1.data());
        }
        transfer.offset += step;
        xcb_flush(mConnection);
        return true;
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
    std::vector<char> mLatin1;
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

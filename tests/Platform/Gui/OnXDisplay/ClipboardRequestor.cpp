// A pasting program for the clipboard tests: asks the X11 clipboard's owner for its text, as
// another program pastes, and takes a long text step by step (INCR). It can stop reading or exit
// midway, or run two transfers into one window at once.
//   clipboard_requestor TARGET OUT [--second TARGET OUT] [--stop-after N | --exit-after N | --exit-at-once]
// Prints "step N" after each step of the first transfer, then the type of each transfer's text
// ("type STRING") and "done" once every transfer is whole;
// exits 3 when nothing came for 20 s, 4 when the owner refused.
#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
struct Transfer
{
    Transfer(std::string target_, std::string out_) : target(std::move(target_)), out(std::move(out_)) {}
    std::string target;
    std::string out;
    xcb_atom_t property = 0;
    bool incr = false;
    bool done = false;
    xcb_atom_t type = 0;
    std::string bytes;
};

xcb_connection_t* connection = nullptr;

xcb_atom_t Atom(const std::string& name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.c_str()),
        nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : 0;
    std::free(reply);
    return atom;
}

// Reads the property and deletes it (which asks the owner for the next step); its type and bytes.
bool Take(xcb_window_t window, xcb_atom_t property, xcb_atom_t& type, std::string& bytes)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0x1FFFFFFF), nullptr);
    if (reply == nullptr)
        return false;
    type = reply->type;
    const int length = xcb_get_property_value_length(reply);
    bytes.assign(static_cast<const char*>(xcb_get_property_value(reply)), static_cast<std::size_t>(length));
    std::free(reply);
    xcb_flush(connection);
    return true;
}

void Ask(xcb_window_t window, xcb_atom_t clipboard, Transfer& transfer)
{
    xcb_convert_selection(connection, window, clipboard, Atom(transfer.target), transfer.property,
                          XCB_CURRENT_TIME);
    xcb_flush(connection);
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<Transfer> transfers;
    int stopAfter = -1;
    int exitAfter = -1;
    bool exitAtOnce = false;
    if (argc < 3)
        return 2;
    transfers.emplace_back(argv[1], argv[2]);
    for (int i = 3; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--second" && i + 2 < argc)
        {
            transfers.emplace_back(argv[i + 1], argv[i + 2]);
            i += 2;
        }
        else if (arg == "--stop-after" && i + 1 < argc)
            stopAfter = std::atoi(argv[++i]);
        else if (arg == "--exit-after" && i + 1 < argc)
            exitAfter = std::atoi(argv[++i]);
        else if (arg == "--exit-at-once")
            exitAtOnce = true;
        else
            return 2;
    }
    connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 2;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    const xcb_atom_t clipboard = Atom("CLIPBOARD");
    const xcb_atom_t incr = Atom("INCR");
    for (std::size_t i = 0; i < transfers.size(); ++i)
        transfers[i].property = Atom("VELMORA_PASTE_" + std::to_string(i));
    Ask(window, clipboard, transfers[0]);
    if (exitAtOnce)
    {
        // The window goes, and the server has handled the request before it: a closed connection
        // alone may be seen by the server before the request it still holds.
        xcb_destroy_window(connection, window);
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        xcb_disconnect(connection);
        return 0;
    }
    // The second transfer starts once the first has taken a step, so the two end at different times.
    bool secondAsked = transfers.size() < 2;
    int steps = 0;
    pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
    for (;;)
    {
        xcb_generic_event_t* event = xcb_poll_for_event(connection);
        if (event == nullptr)
        {
            if (xcb_connection_has_error(connection))
                return 2;
            if (::poll(&fd, 1, 20000) == 0)
            {
                std::printf("stalled after step %d\n", steps);
                return 3;
            }
            continue;
        }
        const int type = event->response_type & ~0x80;
        xcb_atom_t property = 0;
        bool notify = false;
        if (type == XCB_SELECTION_NOTIFY)
        {
            property = reinterpret_cast<xcb_selection_notify_event_t*>(event)->property;
            notify = true;
            if (property == XCB_ATOM_NONE)
            {
                std::printf("refused\n");
                return 4;
            }
        }
        else if (type == XCB_PROPERTY_NOTIFY)
        {
            const auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
            if (change->state == XCB_PROPERTY_NEW_VALUE)
                property = change->atom;
        }
        std::free(event);
        Transfer* transfer = nullptr;
        for (Transfer& t : transfers)
            if (t.property == property && !t.done)
                transfer = &t;
        if (transfer == nullptr || (!notify && !transfer->incr))
            continue;
        xcb_atom_t valueType = 0;
        std::string bytes;
        if (!Take(window, transfer->property, valueType, bytes))
            return 2;
        if (notify && valueType == incr)
        {
            transfer->incr = true;
            continue;
        }
        if (transfer->type == 0)
            transfer->type = valueType;
        if (bytes.empty() || !transfer->incr)
        {
            transfer->bytes += bytes;
            transfer->done = true;
        }
        else
        {
            transfer->bytes += bytes;
            if (transfer == &transfers[0])
            {
                std::printf("step %d\n", ++steps);
                std::fflush(stdout);
                if (steps == exitAfter)
                    return 0;
                if (steps == stopAfter)
                    for (;;)
                        ::pause();
            }
        }
        if (!secondAsked)
        {
            secondAsked = true;
            Ask(window, clipboard, transfers[1]);
        }
        bool all = true;
        for (const Transfer& t : transfers)
            all = all && t.done;
        if (all)
            break;
    }
    for (const Transfer& t : transfers)
    {
        std::ofstream(t.out, std::ios::binary) << t.bytes;
        xcb_get_atom_name_reply_t* name =
            xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, t.type), nullptr);
        std::printf("type %.*s\n", name != nullptr ? xcb_get_atom_name_name_length(name) : 0,
                    name != nullptr ? xcb_get_atom_name_name(name) : "");
        std::free(name);
    }
    std::printf("done\n");
    return 0;
}

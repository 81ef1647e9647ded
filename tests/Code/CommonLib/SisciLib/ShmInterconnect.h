/*
 * Carries out the SISCI calls within the process, so that code written for the interconnect can
 * run without the hardware. An owner creates a segment, maps it and sets it available; a peer then
 * connects by node and id, maps the same memory and exchanges data through it. Handles are plain
 * pointers to Segment, Remote and Map objects, valid until the matching remove, disconnect or
 * unmap call. The objects find each other through two static maps that take no lock, so calls that
 * change them must come one at a time. Callbacks run inside the call that causes them, on the
 * caller's thread.
 */
#pragma once
// An interconnect for tests over POSIX shared memory: each object is one node; segments are
// shared-memory objects with unique names, unlinked when removed; connecting and
// disconnecting deliver the callback events to both sides at once.

#include "Sisci.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <map>
#include <string>
#include <utility>

class ShmInterconnect : public SisciInterface
{
public:
    // A segment as its owner sees it, created by CreateSegment and deleted by RemoveSegment. Peers
    // can connect only while mAvailable is true.
    struct Segment
    {
        uint32_t mNode;
        uint32_t mId;
        std::string mName;
        size_t mSize;
        int mFd;
        sci_cb_local_segment_t mCallback;
        void* mArg;
        bool mAvailable = false;
    };
    // One connection to a segment. mSegment becomes null when the owner removes the segment first,
    // so the connection can outlive it until DisconnectSegment.
    struct Remote
    {
        Segment* mSegment;
        uint32_t mFromNode;
        sci_cb_remote_segment_t mCallback;
        void* mArg;
    };
    // Keeps the length beside the address because munmap needs both.
    struct Map
    {
        void* mAddress;
        size_t mSize;
    };

    explicit ShmInterconnect(uint32_t node) : mNode(node) {}

    void Open(sci_desc_t* sd, uint32_t, sci_error_t* error) override
    {
        *sd = reinterpret_cast<sci_desc_t>(this);
        *error = SCI_ERR_OK;
    }
    void Close(sci_desc_t, uint32_t, sci_error_t* error) override { *error = SCI_ERR_OK; }
    void CreateSegment(sci_desc_t, sci_local_segment_t* segment, uint32_t id, size_t size,
                       sci_cb_local_segment_t callback, void* arg, uint32_t, sci_error_t* error) override
    {
        // The process id separates test processes running at once, and the counter separates
        // segments within one process. O_EXCL makes a name that is already taken an error instead
        // of sharing old memory.
        static std::atomic<int> counter{0};
        auto* created = new Segment{
            mNode, id, "/velmora-sci-" + std::to_string(::getpid()) + "-" + std::to_string(counter++),
            size,  -1, callback,
            arg};
        created->mFd = ::shm_open(created->mName.c_str(), O_CREAT | O_EXCL | O_RDWR, 0600);
        // A new shared-memory object has length 0, so it must be given its size before anyone
        // touches mapped pages.
        if (created->mFd < 0 || ::ftruncate(created->mFd, off_t(size)) != 0)
        {
            delete created;
            *error = 0x40000919;
            return;
        }
        // Peers look a segment up by node and id, so an id has to be unique within its node.
        Registry()[{mNode, id}] = created;
        *segment = reinterpret_cast<sci_local_segment_t>(created);
        *error = SCI_ERR_OK;
    }
    void PrepareSegment(sci_local_segment_t, uint32_t, uint32_t, sci_error_t* error) override
    {
        *error = SCI_ERR_OK;
    }
    volatile void* MapLocalSegment(sci_local_segment_t segment, sci_map_t* map, size_t, size_t size, void*,
                                   uint32_t, sci_error_t* error) override
    {
        return MapFd(reinterpret_cast<Segment*>(segment)->mFd, size, map, error);
    }
    void SetSegmentAvailable(sci_local_segment_t segment, uint32_t, uint32_t, sci_error_t* error) override
    {
        reinterpret_cast<Segment*>(segment)->mAvailable = true;
        *error = SCI_ERR_OK;
    }
    void SetSegmentUnavailable(sci_local_segment_t segment, uint32_t, uint32_t, sci_error_t* error) override
    {
        Segment* own = reinterpret_cast<Segment*>(segment);
        // Cleared before the callbacks, so a peer that tries to connect again from its callback
        // gets SCI_ERR_NO_SUCH_SEGMENT. Existing connections and mappings stay in place.
        own->mAvailable = false;
        for (auto& [remote, unused] : Remotes())
            if (remote->mSegment == own)
                remote->mCallback(remote->mArg, reinterpret_cast<sci_remote_segment_t>(remote), 2,
                                  SCI_ERR_OK);
        *error = SCI_ERR_OK;
    }
    void UnmapSegment(sci_map_t map, uint32_t, sci_error_t* error) override
    {
        Map* mapped = reinterpret_cast<Map*>(map);
        // A null map is accepted and counts as success.
        if (mapped != nullptr)
        {
            ::munmap(mapped->mAddress, mapped->mSize);
            delete mapped;
        }
        *error = SCI_ERR_OK;
    }
    void RemoveSegment(sci_local_segment_t segment, uint32_t, sci_error_t* error) override
    {
        Segment* own = reinterpret_cast<Segment*>(segment);
        // Connections are detached before the segment is deleted, so a later DisconnectSegment or
        // size query sees null instead of a freed object. Peers' existing mappings remain usable,
        // since unlinking removes just the name.
        for (auto& [remote, unused] : Remotes())
            if (remote->mSegment == own)
                remote->mSegment = nullptr;
        Registry().erase({own->mNode, own->mId});
        ::shm_unlink(own->mName.c_str());
        ::close(own->mFd);
        delete own;
        *error = SCI_ERR_OK;
    }
    void ConnectSegment(sci_desc_t, sci_remote_segment_t* segment, uint32_t nodeId, uint32_t id, uint32_t,
                        sci_cb_remote_segment_t callback, void* arg, uint32_t, uint32_t,
                        sci_error_t* error) override
    {
        // The forced error comes before the lookup, so it applies whether or not the segment
        // exists.
        if (mConnectError != SCI_ERR_OK)
        {
            *error = mConnectError;
            return;
        }
        auto found = Registry().find({nodeId, id});
        // A segment that exists but is not available looks the same to the peer as one that was
        // never created.
        if (found == Registry().end() || !found->second->mAvailable)
        {
            *error = SCI_ERR_NO_SUCH_SEGMENT;
            return;
        }
        auto* remote = new Remote{found->second, mNode, callback, arg};
        Remotes()[remote] = true;
        *segment = reinterpret_cast<sci_remote_segment_t>(remote);
        *error = SCI_ERR_OK;
        // The handle and the result are stored first, so the callback can already use them. The
        // connecting side is told before the owner: when node 1 connects to a segment of node 2,
        // node 1's callback runs, then node 2's with 1 as the source node.
        callback(arg, *segment, 1, SCI_ERR_OK);
        found->second->mCallback(found->second->mArg, nullptr, 1, mNode, 0, SCI_ERR_OK);
    }
    void DisconnectSegment(sci_remote_segment_t segment, uint32_t, sci_error_t* error) override
    {
        Remote* remote = reinterpret_cast<Remote*>(segment);
        // The owner is told only while its segment exists. The side that disconnects gets no
        // callback of its own.
        if (remote->mSegment != nullptr)
            remote->mSegment->mCallback(remote->mSegment->mArg, nullptr, 2, mNode, 0, SCI_ERR_OK);
        Remotes().erase(remote);
        delete remote;
        *error = SCI_ERR_OK;
    }
    size_t GetRemoteSegmentSize(sci_remote_segment_t segment) override
    {
        // Gives 0 once the owner has removed the segment. A nonzero mRemoteSizeOverride replaces
        // the real size, which lets a test present a peer whose segment has an unexpected length.
        Remote* remote = reinterpret_cast<Remote*>(segment);
        return remote->mSegment != nullptr
                   ? (mRemoteSizeOverride ? mRemoteSizeOverride : remote->mSegment->mSize)
                   : 0;
    }
    volatile void* MapRemoteSegment(sci_remote_segment_t segment, sci_map_t* map, size_t, size_t size, void*,
                                    uint32_t, sci_error_t* error) override
    {
        Remote* remote = reinterpret_cast<Remote*>(segment);
        // Opened by name, as a separate process would do it. The descriptor can be closed right
        // after mapping because the mapping keeps the memory alive. The segment must still exist,
        // as its name is read from it.
        const int fd = ::shm_open(remote->mSegment->mName.c_str(), O_RDWR, 0600);
        volatile void* address = MapFd(fd, size, map, error);
        ::close(fd);
        return address;
    }
    // Interrupts have no state here: the handle is this object, and the callback is not kept.
    // TriggerInterrupt just counts.
    void CreateInterrupt(sci_desc_t, sci_local_interrupt_t* interrupt, uint32_t, uint32_t*,
                         sci_cb_interrupt_t, void*, uint32_t, sci_error_t* error) override
    {
        *interrupt = reinterpret_cast<sci_local_interrupt_t>(this);
        *error = SCI_ERR_OK;
    }
    void RemoveInterrupt(sci_local_interrupt_t, uint32_t, sci_error_t* error) override
    {
        *error = SCI_ERR_OK;
    }
    void ConnectInterrupt(sci_desc_t, sci_remote_interrupt_t* interrupt, uint32_t, uint32_t, uint32_t,
                          uint32_t, uint32_t, sci_error_t* error) override
    {
        *interrupt = reinterpret_cast<sci_remote_interrupt_t>(this);
        *error = SCI_ERR_OK;
    }
    void DisconnectInterrupt(sci_remote_interrupt_t, uint32_t, sci_error_t* error) override
    {
        *error = SCI_ERR_OK;
    }
    void TriggerInterrupt(sci_remote_interrupt_t, uint32_t, sci_error_t* error) override
    {
        ++mTriggers;
        *error = SCI_ERR_OK;
    }
    void MemCpy(void* destination, const volatile void* source, size_t size, uint32_t,
                sci_error_t* error) override
    {
        // The bytes are copied even when mFailCopies is set; only the reported result changes. A
        // test can therefore check that the caller heeds the error and not the data.
        std::memcpy(destination, const_cast<const void*>(source), size);
        *error = mFailCopies ? 0x40000A06 : SCI_ERR_OK;
    }
    void Flush(uint32_t) override { std::atomic_thread_fence(std::memory_order_seq_cst); }

    // An event of this node's own segments, as the interconnect reports it to their owner.
    void SignalOwnSegments(sci_segment_cb_reason_t reason, uint32_t fromNode)
    {
        // The registry holds the segments of all nodes, so those of other nodes are skipped.
        for (auto& [key, segment] : Registry())
            if (segment->mNode == mNode)
                segment->mCallback(segment->mArg, nullptr, reason, fromNode, 0, SCI_ERR_OK);
    }

    int mTriggers = 0;
    bool mFailCopies = false;
    // When set, every connection to a peer's segment fails with it.
    sci_error_t mConnectError = SCI_ERR_OK;
    size_t mRemoteSizeOverride = 0;

private:
    static volatile void* MapFd(int fd, size_t size, sci_map_t* map, sci_error_t* error)
    {
        // MAP_SHARED is what makes a write through one side's mapping visible through the other's.
        // The offset is 0 whatever offset the caller gave.
        void* address = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (address == MAP_FAILED)
        {
            *error = 0x40000919;
            return nullptr;
        }
        *map = reinterpret_cast<sci_map_t>(new Map{address, size});
        *error = SCI_ERR_OK;
        return address;
    }
    // Static, so that one node's object finds segments created by another's.
    static std::map<std::pair<uint32_t, uint32_t>, Segment*>& Registry()
    {
        static std::map<std::pair<uint32_t, uint32_t>, Segment*> registry;
        return registry;
    }
    // Used as a set of open connections; the bool carries no meaning.
    static std::map<Remote*, bool>& Remotes()
    {
        static std::map<Remote*, bool> remotes;
        return remotes;
    }

    uint32_t mNode;
};

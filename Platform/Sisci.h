/*
 * Declares two layers over the same calls: plain C functions, and a class of virtual methods for
 * the part of them that the link needs. A user works through a SisciInterface reference, which it
 * can take from Stub(), while a test derives from the class and overrides the calls it wants to
 * answer. Handles are opaque pointers that the open, create, connect and map calls hand out
 * through pointer parameters and that later calls take by value. Most outcomes travel through the
 * error pointer, so it has to be checked before a handle or number is used.
 */
#pragma once
// The shared-memory cluster interconnect interface that the shared-memory link talks to. This
// build carries no interconnect: the functions below are a stub in which every call fails
// (the error out-parameter, always the last argument, becomes 0xDEAD) or answers a neutral
// value. The link reaches them through SisciInterface, which tests can replace.

#include <cstddef>
#include <cstdint>

using sci_error_t = uint32_t;
using sci_segment_cb_reason_t = int32_t;
using sci_callback_action_t = int32_t;

// The stub functions never write this value, so code that waits for it gets nowhere unless an
// override supplies it.
constexpr sci_error_t SCI_ERR_OK = 0;
// Written by Fail() in Sisci.cpp for each failing call. It says nothing about the cause, so
// callers cannot tell a bad argument from an absent interconnect.
constexpr sci_error_t SCI_ERR_STUB = 0xDEAD;
// Not produced by the stub functions; an override can report it to take the link through its
// handling of this error.
constexpr sci_error_t SCI_ERR_NO_SUCH_SEGMENT = 0x4000090C;
// This and the next value are what the three callback types below return. The stub functions never
// run a callback, so the answer matters only with an interface that does.
constexpr sci_callback_action_t SCI_CALLBACK_CANCEL = 1;
constexpr sci_callback_action_t SCI_CALLBACK_CONTINUE = 2;

// Declared but not defined here, so code can hold and pass pointers to these types but cannot look
// inside them or create one. Separate types also make the compiler reject, say, a map handle given
// where a segment is expected.
struct sci_desc;
struct sci_local_segment;
struct sci_remote_segment;
struct sci_map;
struct sci_local_interrupt;
struct sci_remote_interrupt;
struct sci_sequence;
using sci_desc_t = sci_desc*;
using sci_local_segment_t = sci_local_segment*;
using sci_remote_segment_t = sci_remote_segment*;
using sci_map_t = sci_map*;
using sci_local_interrupt_t = sci_local_interrupt*;
using sci_remote_interrupt_t = sci_remote_interrupt*;
using sci_sequence_t = sci_sequence*;

using sci_cb_local_segment_t = sci_callback_action_t (*)(void* arg, sci_local_segment_t segment,
                                                         sci_segment_cb_reason_t reason, uint32_t nodeId,
                                                         uint32_t adapterNo, sci_error_t status);
using sci_cb_remote_segment_t = sci_callback_action_t (*)(void* arg, sci_remote_segment_t segment,
                                                          sci_segment_cb_reason_t reason, sci_error_t status);
using sci_cb_interrupt_t = sci_callback_action_t (*)(void* arg, sci_local_interrupt_t interrupt,
                                                     sci_error_t status);

// The calls the shared-memory link makes. The default object forwards to the stub functions.
class SisciInterface
{
public:
    // Virtual, so that a derived object deleted through a SisciInterface pointer runs its own
    // destructor.
    virtual ~SisciInterface() = default;

    // The methods are virtual but not pure: a test may override only a few, and the rest keep
    // failing with SCI_ERR_STUB.
    virtual void Open(sci_desc_t* sd, uint32_t flags, sci_error_t* error);
    // Takes the handle by value, so the caller's variable still holds the old pointer afterwards
    // and must be cleared by the caller if it is tested later.
    virtual void Close(sci_desc_t sd, uint32_t flags, sci_error_t* error);
    // Unlike Close it takes no descriptor and reports no error, so it concerns the interface as a
    // whole.
    virtual void Terminate();
    // An override has to write both nodeId and error, as callers read the number only when the
    // error allows it.
    virtual void GetLocalNodeId(uint32_t adapterNo, uint32_t* nodeId, uint32_t flags, sci_error_t* error);
    // arg is handed back as the first parameter of the callback, so what it points to must live as
    // long as callbacks can arrive.
    virtual void CreateSegment(sci_desc_t sd, sci_local_segment_t* segment, uint32_t segmentId, size_t size,
                               sci_cb_local_segment_t callback, void* arg, uint32_t flags,
                               sci_error_t* error);
    // Needs the handle that CreateSegment gives out, so that call has to come first and succeed.
    virtual void PrepareSegment(sci_local_segment_t segment, uint32_t adapterNo, uint32_t flags,
                                sci_error_t* error);
    // Gives two results: the address to work with, and the map handle that UnmapSegment wants
    // later. Both must be kept, as the address cannot be used to unmap.
    virtual volatile void* MapLocalSegment(sci_local_segment_t segment, sci_map_t* map, size_t offset,
                                           size_t size, void* address, uint32_t flags, sci_error_t* error);
    // Works for one adapter at a time; a segment offered on two adapters takes two calls.
    virtual void SetSegmentAvailable(sci_local_segment_t segment, uint32_t adapterNo, uint32_t flags,
                                     sci_error_t* error);
    // The counterpart of SetSegmentAvailable, with the same adapter number to name what is
    // withdrawn.
    virtual void SetSegmentUnavailable(sci_local_segment_t segment, uint32_t adapterNo, uint32_t flags,
                                       sci_error_t* error);
    // Takes the map handle, not the segment, and serves both local and remote mappings. Addresses
    // from the mapping must not be used after it succeeds.
    virtual void UnmapSegment(sci_map_t map, uint32_t flags, sci_error_t* error);
    // For segments from CreateSegment only; a connected remote segment has another handle type and
    // goes to DisconnectSegment.
    virtual void RemoveSegment(sci_local_segment_t segment, uint32_t flags, sci_error_t* error);
    // nodeId, segmentId and adapterNo are all uint32_t, so swapped arguments compile without a
    // warning. The order is node, segment, adapter.
    virtual void ConnectSegment(sci_desc_t sd, sci_remote_segment_t* segment, uint32_t nodeId,
                                uint32_t segmentId, uint32_t adapterNo, sci_cb_remote_segment_t callback,
                                void* arg, uint32_t timeout, uint32_t flags, sci_error_t* error);
    virtual void DisconnectSegment(sci_remote_segment_t segment, uint32_t flags, sci_error_t* error);
    // Has no error parameter, so an override that wants to show failure can only return a size
    // such as the stub's 0.
    virtual size_t GetRemoteSegmentSize(sci_remote_segment_t segment);
    // offset comes before size and both are size_t: a 256-byte view that starts at byte 4096 is
    // passed as 4096, 256.
    virtual volatile void* MapRemoteSegment(sci_remote_segment_t segment, sci_map_t* map, size_t offset,
                                            size_t size, void* address, uint32_t flags, sci_error_t* error);
    // interruptNo is a pointer here but a plain value in ConnectInterrupt: the number that belongs
    // to the local interrupt is what the other side needs to connect.
    virtual void CreateInterrupt(sci_desc_t sd, sci_local_interrupt_t* interrupt, uint32_t adapterNo,
                                 uint32_t* interruptNo, sci_cb_interrupt_t callback, void* arg,
                                 uint32_t flags, sci_error_t* error);
    virtual void RemoveInterrupt(sci_local_interrupt_t interrupt, uint32_t flags, sci_error_t* error);
    // Five uint32_t values stand in a row, in the order node, adapter, interrupt, timeout, flags.
    // The compiler cannot catch a swap, so check each call against this list.
    virtual void ConnectInterrupt(sci_desc_t sd, sci_remote_interrupt_t* interrupt, uint32_t nodeId,
                                  uint32_t adapterNo, uint32_t interruptNo, uint32_t timeout, uint32_t flags,
                                  sci_error_t* error);
    virtual void DisconnectInterrupt(sci_remote_interrupt_t interrupt, uint32_t flags, sci_error_t* error);
    // Carries no data besides the flags, so anything the receiver is to read has to reach it by
    // another way, such as a mapped segment.
    virtual void TriggerInterrupt(sci_remote_interrupt_t interrupt, uint32_t flags, sci_error_t* error);
    // Copies size bytes between a mapped segment and local memory.
    virtual void MemCpy(void* destination, const volatile void* source, size_t size, uint32_t flags,
                        sci_error_t* error);
    // Takes no error pointer, so a caller cannot see from it whether the flush had an effect.
    virtual void Flush(uint32_t flags);

    // The stub, shared by every user that installs nothing else.
    static SisciInterface& Stub();
};

// The stub functions under the interface's link names.
extern "C"
{
    // Not part of SisciInterface, so an override cannot stand before it; code that calls it
    // directly gets the failing function.
    void _SISCI_PUBLIC_FUNC_MT_SCIInitialize(uint32_t flags, sci_error_t* error);
    void _SISCI_PUBLIC_FUNC_MT_SCITerminate(void);
    void _SISCI_PUBLIC_FUNC_MT_SCIOpen(sci_desc_t* sd, uint32_t flags, sci_error_t* error);
    void _SISCI_PUBLIC_FUNC_MT_SCIClose(sci_desc_t sd, uint32_t flags, sci_error_t* error);
    void _SISCI_PUBLIC_FUNC_MT_SCIConnectSegment(sci_desc_t sd, sci_remote_segment_t* segment,
                                                 uint32_t nodeId, uint32_t segmentId, uint32_t adapterNo,
                                                 sci_cb_remote_segment_t callback, void* arg,
                                                 uint32_t timeout, uint32_t flags, sci_error_t* error);
    void _SISCI_PUBLIC_FUNC_MT_SCIDisconnectSegment(sci_remote_segment_t segment, uint32_t flags,
                                                    sci_error_t* error);
    // The size is the whole result, so a caller cannot tell an empty segment from a failed call.
    size_t _SISCI_PUBLIC_FUNC_MT_SCIGetRemoteSegmentSize(sci_remote_segment_t segment);
    // Has two sci_error_t pointers: status is meant for the event, error for the call itself. Only
    // error is set by the definition in Sisci.cpp.
    sci_segment_cb_reason_t
    _SISCI_PUBLIC_FUNC_MT_SCIWaitForRemoteSegmentEvent(sci_remote_segment_t segment, sci_error_t* status,
                                                       uint32_t timeout, uint32_t flags, sci_error_t* error);
    volatile void* _SISCI_PUBLIC_FUNC_MT_SCIMapRemoteSegment(sci_remote_segment_t segment, sci_map_t* map,
                                                             size_t offset, size_t size, void* address,
                                                             uint32_t flags, sci_error_t* error);
    volatile void* _SISCI_PUBLIC_FUNC_MT_SCIMapLocalSegment(sci_local_segment_t segment, sci_map_t* map,
                                                            size_t offset, size_t size, void* address,
                                                            uint32_t flags, sci_error_t* error);
    void _SISCI_PUBLIC_FUNC_MT_SCIUnmapSegment(sci_map_t map, uint32_t flags, sci_error_t* error);
    void _SISCI_PUBLIC_FUNC_MT_SCICreateSegment(sci_desc_t sd, sci_local_segment_t* segment,
                                                uint32_t segmentId, size_t size,
                                                sci_cb_local_segment_t callback, void* arg, uint32_t flags,
                                                sci_error_t* error);
    // nodeId, adapterNo and error are pointers to the same type, since sci_error_t is an alias of
    // uint32_t. Passing them in the wrong order compiles.
    sci_segment_cb_reason_t
    _SISCI_PUBLIC_FUNC_MT_SCIWaitForLocalSegmentEvent(sci_local_segment_t segment, uint32_t* nodeId,
                                                      uint32_t* adapterNo, uint32_t timeout, uint32_t flags,
                                                      sci_error_t* error);
    void _SISCI_PUBLIC_FUNC_MT_SCIPrepareSegment(sci_local_segment_t segment, uint32_t adapterNo,
                                                 uint32_t flags, sci_error_t* error);
    void _SISCI_PUBLIC_FUNC_MT_SCIRemoveSegment(sci_local_segment_t segment, uint32_t flags,
                                                sci_error_t* error);
    void _SISCI_PUBLIC_FUNC_MT_SCISetSegmentAvailable(sci_local_segment_t segment, uint32_t adapterNo,
                                                      uint32_t flags, sci_error_t* error);
    void _SISCI_PUBLIC_FUNC_MT_SCISetSegmentUnavailable(sci_local_segment_t segment, uint32_t adapterNo,
                                                        uint32_t flags, sci_error_t* error);
    // The sequence belongs to a map, not to a segment, so a mapping has to exist before it can be
    // made.
    void _SISCI_PUBLIC_FUNC_MT_SCICreateMapSequence(sci_map_t map, sci_sequence_t* sequence, uint32_t flags,
                                                    sci_error_t* error);
    void _SISCI_PUBLIC_FUNC_MT_SCIRemoveSequence(sci_sequence_t sequence, uint32_t flags, sci_error_t* error);
    // Returns a status number of its own besides the error pointer, and the definition sets only
    // the status. Callers therefore have to look at the returned value.
    int32_t _SISCI_PUBLIC_FUNC_MT_SCIStartSequence(sci_sequence_t sequence, uint32_t flags,
                                                   sci_error_t* error);
    int32_t _SISCI_PUBLIC_FUNC_MT_SCICheckSequence(sci_sequence_t sequence, uint32_t flags,
                                                   sci_error_t* error);
    // Like SCIFlush it returns nothing and has no error pointer, so failure cannot be reported
    // through it.
    void _SISCI_PUBLIC_FUNC_MT_SCIStoreBarrier(sci_sequence_t sequence, uint32_t flags);
    // Adapter comes before node here, while the connect calls put the node first. Both are
    // uint32_t, so copying the order from those calls compiles but asks about the wrong node.
    int32_t _SISCI_PUBLIC_FUNC_MT_SCIProbeNode(sci_desc_t sd, uint32_t adapterNo, uint32_t nodeId,
                                               uint32_t flags, sci_error_t* error);
    // data is untyped and no size is passed, so the compiler cannot check that the block fits the
    // command.
    void _SISCI_PUBLIC_FUNC_MT_SCIQuery(uint32_t command, void* data, uint32_t flags, sci_error_t* error);
    void _SISCI_PUBLIC_FUNC_MT_SCIGetLocalNodeId(uint32_t adapterNo, uint32_t* nodeId, uint32_t flags,
                                                 sci_error_t* error);
    void _SISCI_PUBLIC_FUNC_MT_SCIGetNodeIdByAdapterName(const char* name, uint32_t* nodeId,
                                                         uint32_t* adapterNo, uint32_t flags,
                                                         sci_error_t* error);
    // Names the remote side by segment and offset, not by address, which is why
    // SisciInterface::MemCpy cannot pass its two pointers on.
    void _SISCI_PUBLIC_FUNC_MT_SCIMemCpy(sci_sequence_t sequence, void* memory, sci_remote_segment_t segment,
                                         size_t offset, size_t size, uint32_t flags, sci_error_t* error);
    void _SISCI_PUBLIC_FUNC_MT_SCIFlush(sci_sequence_t sequence, uint32_t flags);
    void _SISCI_PUBLIC_FUNC_MT_SCICreateInterrupt(sci_desc_t sd, sci_local_interrupt_t* interrupt,
                                                  uint32_t adapterNo, uint32_t* interruptNo,
                                                  sci_cb_interrupt_t callback, void* arg, uint32_t flags,
                                                  sci_error_t* error);
    void _SISCI_PUBLIC_FUNC_MT_SCIRemoveInterrupt(sci_local_interrupt_t interrupt, uint32_t flags,
                                                  sci_error_t* error);
    void _SISCI_PUBLIC_FUNC_MT_SCIConnectInterrupt(sci_desc_t sd, sci_remote_interrupt_t* interrupt,
                                                   uint32_t nodeId, uint32_t adapterNo, uint32_t interruptNo,
                                                   uint32_t timeout, uint32_t flags, sci_error_t* error);
    void _SISCI_PUBLIC_FUNC_MT_SCIDisconnectInterrupt(sci_remote_interrupt_t interrupt, uint32_t flags,
                                                      sci_error_t* error);
    void _SISCI_PUBLIC_FUNC_MT_SCITriggerInterrupt(sci_remote_interrupt_t interrupt, uint32_t flags,
                                                   sci_error_t* error);
    // size stands between the two offsets, all three being size_t: 64 bytes from local offset 0 to
    // remote offset 128 are passed as 0, 64, 128.
    void _SISCI_PUBLIC_FUNC_MT_SCIStartDmaTransfer(sci_desc_t sd, sci_local_segment_t local,
                                                   sci_remote_segment_t remote, size_t localOffset,
                                                   size_t size, size_t remoteOffset, void* callback,
                                                   void* arg, uint32_t flags, sci_error_t* error);
    // vector, callback and arg are all void*, so the compiler accepts them in any order; count
    // comes just before the vector it belongs to.
    void _SISCI_PUBLIC_FUNC_MT_SCIStartDmaTransferVec(sci_desc_t sd, sci_local_segment_t local,
                                                      sci_remote_segment_t remote, size_t count, void* vector,
                                                      void* callback, void* arg, uint32_t flags,
                                                      sci_error_t* error);
    void _SISCI_PUBLIC_FUNC_MT_DISStartDmaTransfer(sci_desc_t sd, sci_local_segment_t local,
                                                   sci_remote_segment_t remote, size_t localOffset,
                                                   size_t size, size_t remoteOffset, void* callback,
                                                   void* arg, uint32_t flags, sci_error_t* error);
    void _SISCI_PUBLIC_FUNC_MT_DISStartDmaTransferVec(sci_desc_t sd, sci_local_segment_t local,
                                                      sci_remote_segment_t remote, size_t count, void* vector,
                                                      void* callback, void* arg, uint32_t flags,
                                                      sci_error_t* error);
    // bus, device and function come as three separate numbers, not packed into one, and no flags
    // parameter follows them.
    void _SISCI_PUBLIC_FUNC_MT_SCIRegisterPCIeRequester(sci_desc_t sd, uint32_t adapterNo, uint32_t bus,
                                                        uint32_t device, uint32_t function,
                                                        sci_error_t* error);
    // Takes the same list as the registering call, so a caller has to keep the adapter, bus,
    // device and function numbers to undo it.
    void _SISCI_PUBLIC_FUNC_MT_SCIUnregisterPCIeRequester(sci_desc_t sd, uint32_t adapterNo, uint32_t bus,
                                                          uint32_t device, uint32_t function,
                                                          sci_error_t* error);
}

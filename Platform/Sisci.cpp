/*
 * Implements the interconnect calls as functions that do no work, and gives the link an object
 * whose methods call them. A call goes from a virtual method to the matching C function, which as
 * a rule writes SCI_ERR_STUB through the error pointer and returns at once. Nothing is remembered
 * between calls, so no order is required: a close without an open gives the same result as one
 * after it. Handle, map and data out-parameters stay as the caller set them, and callbacks passed
 * in are not invoked.
 */
#include "Sisci.h"

namespace
{
// The shared failure path of the C functions. A null error pointer is accepted and skipped, so a
// caller that passes none has only the return value, where there is one, to go by.
inline void Fail(sci_error_t* error)
{
    if (error != nullptr)
        *error = SCI_ERR_STUB;
}
} // namespace

// C linkage rules out overloads, so a parameter list changed here but not in the header is a
// compile error instead of a second function with the same name.
extern "C"
{
    // The flags parameter is unnamed because no flag value changes the outcome.
    void _SISCI_PUBLIC_FUNC_MT_SCIInitialize(uint32_t, sci_error_t* error)
    {
        Fail(error);
    }
    // Has no error pointer and nothing to release, so it may be called twice in a row or after a
    // failed open.
    void _SISCI_PUBLIC_FUNC_MT_SCITerminate(void) {}
    // The descriptor behind the first pointer is not written. A caller that tests the handle later
    // must set it to null before the call; the error value alone tells that the open failed.
    void _SISCI_PUBLIC_FUNC_MT_SCIOpen(sci_desc_t*, uint32_t, sci_error_t* error)
    {
        Fail(error);
    }
    // The descriptor is not looked at, so a null or never opened one gives the same error as any
    // other.
    void _SISCI_PUBLIC_FUNC_MT_SCIClose(sci_desc_t, uint32_t, sci_error_t* error)
    {
        Fail(error);
    }
    // Fails at once instead of waiting for the timeout, and the callback never runs. Code that
    // waits for the callback to report a connection must check the error first, or it waits for
    // nothing.
    void _SISCI_PUBLIC_FUNC_MT_SCIConnectSegment(sci_desc_t, sci_remote_segment_t*, uint32_t, uint32_t,
                                                 uint32_t, sci_cb_remote_segment_t, void*, uint32_t, uint32_t,
                                                 sci_error_t* error)
    {
        Fail(error);
    }
    void _SISCI_PUBLIC_FUNC_MT_SCIDisconnectSegment(sci_remote_segment_t, uint32_t, sci_error_t* error)
    {
        Fail(error);
    }
    // There is no error pointer in this call, so the zero size is the only sign that no segment is
    // there.
    size_t _SISCI_PUBLIC_FUNC_MT_SCIGetRemoteSegmentSize(sci_remote_segment_t)
    {
        return 0;
    }
    // Returns without blocking, whatever the timeout. Of the two sci_error_t pointers only the
    // last is written; the earlier one keeps the caller's value.
    sci_segment_cb_reason_t _SISCI_PUBLIC_FUNC_MT_SCIWaitForRemoteSegmentEvent(sci_remote_segment_t,
                                                                               sci_error_t*, uint32_t,
                                                                               uint32_t, sci_error_t* error)
    {
        Fail(error);
        // Some reason has to be returned although no event took place, so callers must test the
        // error before they act on this number.
        return 7;
    }
    // The null address and the error go together. The map handle is left as it was, so it must not
    // be taken for a new mapping after this call.
    volatile void* _SISCI_PUBLIC_FUNC_MT_SCIMapRemoteSegment(sci_remote_segment_t, sci_map_t*, size_t, size_t,
                                                             void*, uint32_t, sci_error_t* error)
    {
        Fail(error);
        return nullptr;
    }
    // Behaves as the remote mapping does, so a caller gets no memory here even for a segment on
    // its own node.
    volatile void* _SISCI_PUBLIC_FUNC_MT_SCIMapLocalSegment(sci_local_segment_t, sci_map_t*, size_t, size_t,
                                                            void*, uint32_t, sci_error_t* error)
    {
        Fail(error);
        return nullptr;
    }
    void _SISCI_PUBLIC_FUNC_MT_SCIUnmapSegment(sci_map_t, uint32_t, sci_error_t* error)
    {
        Fail(error);
    }
    // No memory is reserved for the requested size, and the segment handle keeps its former value.
    // The callback and its argument are dropped.
    void _SISCI_PUBLIC_FUNC_MT_SCICreateSegment(sci_desc_t, sci_local_segment_t*, uint32_t, size_t,
                                                sci_cb_local_segment_t, void*, uint32_t, sci_error_t* error)
    {
        Fail(error);
    }
    // The node and adapter numbers are not filled in, so they hold whatever the caller put there.
    // As with the remote wait, the returned reason means nothing while the error is set.
    sci_segment_cb_reason_t _SISCI_PUBLIC_FUNC_MT_SCIWaitForLocalSegmentEvent(sci_local_segment_t, uint32_t*,
                                                                              uint32_t*, uint32_t, uint32_t,
                                                                              sci_error_t* error)
    {
        Fail(error);
        return 7;
    }
    void _SISCI_PUBLIC_FUNC_MT_SCIPrepareSegment(sci_local_segment_t, uint32_t, uint32_t, sci_error_t* error)
    {
        Fail(error);
    }
    void _SISCI_PUBLIC_FUNC_MT_SCIRemoveSegment(sci_local_segment_t, uint32_t, sci_error_t* error)
    {
        Fail(error);
    }
    void _SISCI_PUBLIC_FUNC_MT_SCISetSegmentAvailable(sci_local_segment_t, uint32_t, uint32_t,
                                                      sci_error_t* error)
    {
        Fail(error);
    }
    void _SISCI_PUBLIC_FUNC_MT_SCISetSegmentUnavailable(sci_local_segment_t, uint32_t, uint32_t,
                                                        sci_error_t* error)
    {
        Fail(error);
    }
    // Leaves the sequence handle unwritten, so a later start or check gets the caller's own
    // initial value and ignores it.
    void _SISCI_PUBLIC_FUNC_MT_SCICreateMapSequence(sci_map_t, sci_sequence_t*, uint32_t, sci_error_t* error)
    {
        Fail(error);
    }
    void _SISCI_PUBLIC_FUNC_MT_SCIRemoveSequence(sci_sequence_t, uint32_t, sci_error_t* error)
    {
        Fail(error);
    }
    // Reports through its result alone, as the error parameter is unnamed and untouched. If the
    // caller preset it to SCI_ERR_OK, it still reads 0 afterwards, so the returned 2 has to be
    // tested.
    int32_t _SISCI_PUBLIC_FUNC_MT_SCIStartSequence(sci_sequence_t, uint32_t, sci_error_t*)
    {
        return 2;
    }
    // Gives the same answer as the start call and likewise leaves the error alone, so a loop that
    // repeats until the result changes would not end.
    int32_t _SISCI_PUBLIC_FUNC_MT_SCICheckSequence(sci_sequence_t, uint32_t, sci_error_t*)
    {
        return 2;
    }
    // Empty, with neither result nor error: a caller cannot learn from it whether earlier stores
    // arrived.
    void _SISCI_PUBLIC_FUNC_MT_SCIStoreBarrier(sci_sequence_t, uint32_t) {}
    // Sets the error and also returns 0 for each node number, so both ways of testing the call
    // agree.
    int32_t _SISCI_PUBLIC_FUNC_MT_SCIProbeNode(sci_desc_t, uint32_t, uint32_t, uint32_t, sci_error_t* error)
    {
        Fail(error);
        return 0;
    }
    // The data block is not touched, whatever the command, so its fields are valid only as far as
    // the caller filled them in.
    void _SISCI_PUBLIC_FUNC_MT_SCIQuery(uint32_t, void*, uint32_t, sci_error_t* error)
    {
        Fail(error);
    }
    // The node number is not written; a caller that reads it without checking the error sees its
    // own initial value.
    void _SISCI_PUBLIC_FUNC_MT_SCIGetLocalNodeId(uint32_t, uint32_t*, uint32_t, sci_error_t* error)
    {
        Fail(error);
    }
    // The name is not read, so a null or unknown one makes no difference to the result.
    void _SISCI_PUBLIC_FUNC_MT_SCIGetNodeIdByAdapterName(const char*, uint32_t*, uint32_t*, uint32_t,
                                                         sci_error_t* error)
    {
        Fail(error);
    }
    // Moves no bytes: the memory and the segment are ignored, and a size of 0 fails just as a size
    // of 4096 does.
    void _SISCI_PUBLIC_FUNC_MT_SCIMemCpy(sci_sequence_t, void*, sci_remote_segment_t, size_t, size_t,
                                         uint32_t, sci_error_t* error)
    {
        Fail(error);
    }
    void _SISCI_PUBLIC_FUNC_MT_SCIFlush(sci_sequence_t, uint32_t) {}
    // Neither the interrupt handle nor the number behind the uint32_t pointer is written, so there
    // is no number to hand to a peer.
    void _SISCI_PUBLIC_FUNC_MT_SCICreateInterrupt(sci_desc_t, sci_local_interrupt_t*, uint32_t, uint32_t*,
                                                  sci_cb_interrupt_t, void*, uint32_t, sci_error_t* error)
    {
        Fail(error);
    }
    void _SISCI_PUBLIC_FUNC_MT_SCIRemoveInterrupt(sci_local_interrupt_t, uint32_t, sci_error_t* error)
    {
        Fail(error);
    }
    // Does not wait for the timeout, so a caller that retries in a loop needs a pause of its own.
    void _SISCI_PUBLIC_FUNC_MT_SCIConnectInterrupt(sci_desc_t, sci_remote_interrupt_t*, uint32_t, uint32_t,
                                                   uint32_t, uint32_t, uint32_t, sci_error_t* error)
    {
        Fail(error);
    }
    void _SISCI_PUBLIC_FUNC_MT_SCIDisconnectInterrupt(sci_remote_interrupt_t, uint32_t, sci_error_t* error)
    {
        Fail(error);
    }
    void _SISCI_PUBLIC_FUNC_MT_SCITriggerInterrupt(sci_remote_interrupt_t, uint32_t, sci_error_t* error)
    {
        Fail(error);
    }
    // No transfer is queued and the completion callback is not called; the error is the only
    // report of the outcome.
    void _SISCI_PUBLIC_FUNC_MT_SCIStartDmaTransfer(sci_desc_t, sci_local_segment_t, sci_remote_segment_t,
                                                   size_t, size_t, size_t, void*, void*, uint32_t,
                                                   sci_error_t* error)
    {
        Fail(error);
    }
    // The vector is not read, so its entry count is not checked against anything.
    void _SISCI_PUBLIC_FUNC_MT_SCIStartDmaTransferVec(sci_desc_t, sci_local_segment_t, sci_remote_segment_t,
                                                      size_t, void*, void*, void*, uint32_t,
                                                      sci_error_t* error)
    {
        Fail(error);
    }
    void _SISCI_PUBLIC_FUNC_MT_DISStartDmaTransfer(sci_desc_t, sci_local_segment_t, sci_remote_segment_t,
                                                   size_t, size_t, size_t, void*, void*, uint32_t,
                                                   sci_error_t* error)
    {
        Fail(error);
    }
    void _SISCI_PUBLIC_FUNC_MT_DISStartDmaTransferVec(sci_desc_t, sci_local_segment_t, sci_remote_segment_t,
                                                      size_t, void*, void*, void*, uint32_t,
                                                      sci_error_t* error)
    {
        Fail(error);
    }
    // Takes no flags: the last number before the error pointer belongs to the requester's address.
    void _SISCI_PUBLIC_FUNC_MT_SCIRegisterPCIeRequester(sci_desc_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                                        sci_error_t* error)
    {
        Fail(error);
    }
    void _SISCI_PUBLIC_FUNC_MT_SCIUnregisterPCIeRequester(sci_desc_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                                          sci_error_t* error)
    {
        Fail(error);
    }
}

// This and the following methods pass their arguments on in order and add no checks or state, so
// null pointers reach the C functions as they are.
void SisciInterface::Open(sci_desc_t* sd, uint32_t flags, sci_error_t* error)
{
    _SISCI_PUBLIC_FUNC_MT_SCIOpen(sd, flags, error);
}
void SisciInterface::Close(sci_desc_t sd, uint32_t flags, sci_error_t* error)
{
    _SISCI_PUBLIC_FUNC_MT_SCIClose(sd, flags, error);
}
// Nothing comes back from this call, so an override in a test is the only way to notice that it
// was made.
void SisciInterface::Terminate()
{
    _SISCI_PUBLIC_FUNC_MT_SCITerminate();
}
// Since nodeId is left unwritten below this call, the error must be checked before the number is
// used.
void SisciInterface::GetLocalNodeId(uint32_t adapterNo, uint32_t* nodeId, uint32_t flags, sci_error_t* error)
{
    _SISCI_PUBLIC_FUNC_MT_SCIGetLocalNodeId(adapterNo, nodeId, flags, error);
}
void SisciInterface::CreateSegment(sci_desc_t sd, sci_local_segment_t* segment, uint32_t segmentId,
                                   size_t size, sci_cb_local_segment_t callback, void* arg, uint32_t flags,
                                   sci_error_t* error)
{
    _SISCI_PUBLIC_FUNC_MT_SCICreateSegment(sd, segment, segmentId, size, callback, arg, flags, error);
}
void SisciInterface::PrepareSegment(sci_local_segment_t segment, uint32_t adapterNo, uint32_t flags,
                                    sci_error_t* error)
{
    _SISCI_PUBLIC_FUNC_MT_SCIPrepareSegment(segment, adapterNo, flags, error);
}
// The result is passed on as volatile, so that reads and writes of mapped memory are not dropped
// or merged by the compiler.
volatile void* SisciInterface::MapLocalSegment(sci_local_segment_t segment, sci_map_t* map, size_t offset,
                                               size_t size, void* address, uint32_t flags, sci_error_t* error)
{
    return _SISCI_PUBLIC_FUNC_MT_SCIMapLocalSegment(segment, map, offset, size, address, flags, error);
}
void SisciInterface::SetSegmentAvailable(sci_local_segment_t segment, uint32_t adapterNo, uint32_t flags,
                                         sci_error_t* error)
{
    _SISCI_PUBLIC_FUNC_MT_SCISetSegmentAvailable(segment, adapterNo, flags, error);
}
void SisciInterface::SetSegmentUnavailable(sci_local_segment_t segment, uint32_t adapterNo, uint32_t flags,
                                           sci_error_t* error)
{
    _SISCI_PUBLIC_FUNC_MT_SCISetSegmentUnavailable(segment, adapterNo, flags, error);
}
void SisciInterface::UnmapSegment(sci_map_t map, uint32_t flags, sci_error_t* error)
{
    _SISCI_PUBLIC_FUNC_MT_SCIUnmapSegment(map, flags, error);
}
void SisciInterface::RemoveSegment(sci_local_segment_t segment, uint32_t flags, sci_error_t* error)
{
    _SISCI_PUBLIC_FUNC_MT_SCIRemoveSegment(segment, flags, error);
}
void SisciInterface::ConnectSegment(sci_desc_t sd, sci_remote_segment_t* segment, uint32_t nodeId,
                                    uint32_t segmentId, uint32_t adapterNo, sci_cb_remote_segment_t callback,
                                    void* arg, uint32_t timeout, uint32_t flags, sci_error_t* error)
{
    _SISCI_PUBLIC_FUNC_MT_SCIConnectSegment(sd, segment, nodeId, segmentId, adapterNo, callback, arg, timeout,
                                            flags, error);
}
void SisciInterface::DisconnectSegment(sci_remote_segment_t segment, uint32_t flags, sci_error_t* error)
{
    _SISCI_PUBLIC_FUNC_MT_SCIDisconnectSegment(segment, flags, error);
}
// Zero comes back here without an error value, so a caller should compare the size with what it
// needs before it maps the segment.
size_t SisciInterface::GetRemoteSegmentSize(sci_remote_segment_t segment)
{
    return _SISCI_PUBLIC_FUNC_MT_SCIGetRemoteSegmentSize(segment);
}
volatile void* SisciInterface::MapRemoteSegment(sci_remote_segment_t segment, sci_map_t* map, size_t offset,
                                                size_t size, void* address, uint32_t flags,
                                                sci_error_t* error)
{
    return _SISCI_PUBLIC_FUNC_MT_SCIMapRemoteSegment(segment, map, offset, size, address, flags, error);
}
void SisciInterface::CreateInterrupt(sci_desc_t sd, sci_local_interrupt_t* interrupt, uint32_t adapterNo,
                                     uint32_t* interruptNo, sci_cb_interrupt_t callback, void* arg,
                                     uint32_t flags, sci_error_t* error)
{
    _SISCI_PUBLIC_FUNC_MT_SCICreateInterrupt(sd, interrupt, adapterNo, interruptNo, callback, arg, flags,
                                             error);
}
void SisciInterface::RemoveInterrupt(sci_local_interrupt_t interrupt, uint32_t flags, sci_error_t* error)
{
    _SISCI_PUBLIC_FUNC_MT_SCIRemoveInterrupt(interrupt, flags, error);
}
void SisciInterface::ConnectInterrupt(sci_desc_t sd, sci_remote_interrupt_t* interrupt, uint32_t nodeId,
                                      uint32_t adapterNo, uint32_t interruptNo, uint32_t timeout,
                                      uint32_t flags, sci_error_t* error)
{
    _SISCI_PUBLIC_FUNC_MT_SCIConnectInterrupt(sd, interrupt, nodeId, adapterNo, interruptNo, timeout, flags,
                                              error);
}
void SisciInterface::DisconnectInterrupt(sci_remote_interrupt_t interrupt, uint32_t flags, sci_error_t* error)
{
    _SISCI_PUBLIC_FUNC_MT_SCIDisconnectInterrupt(interrupt, flags, error);
}
void SisciInterface::TriggerInterrupt(sci_remote_interrupt_t interrupt, uint32_t flags, sci_error_t* error)
{
    _SISCI_PUBLIC_FUNC_MT_SCITriggerInterrupt(interrupt, flags, error);
}
// The pointers are unnamed because they have no counterpart in the C function, which wants a
// sequence, a segment and an offset instead of two addresses.
void SisciInterface::MemCpy(void*, const volatile void*, size_t size, uint32_t flags, sci_error_t* error)
{
    // Only size, flags and error carry the caller's values. The three nulls and the zero offset
    // are harmless because the function ignores them, but one that did copy would need real
    // handles here.
    _SISCI_PUBLIC_FUNC_MT_SCIMemCpy(nullptr, nullptr, nullptr, 0, size, flags, error);
}
// The interface has no sequence parameter, so null is passed for it; the C function does nothing
// with either argument.
void SisciInterface::Flush(uint32_t flags)
{
    _SISCI_PUBLIC_FUNC_MT_SCIFlush(nullptr, flags);
}

// The object is made on the first call, and C++ guarantees that this happens once even if several
// threads arrive together. It has no data members, so sharing it passes no state between users.
SisciInterface& SisciInterface::Stub()
{
    // Never destroyed: links may outlive static destruction order.
    static SisciInterface* stub = new SisciInterface;
    return *stub;
}

/*
 * Puts a time gate in front of the connection attempts of the TCP event and leaves the rest to it.
 * The polls of the base class call the virtual TryToReconnect, so the override here catches
 * attempts from both the input and the output side.
 */
#include "MEventActiveTcpSocketWithTime.h"

// The TCP base is built before the time part. That works because its constructor makes no
// connection attempt and so never needs the delay.
MEventActiveTcpSocketWithTime::MEventActiveTcpSocketWithTime(int32_t id, MEventMediator* mediator,
                                                             MSocketBufferingIn* in, MSocketBufferingOut* out,
                                                             MEventSocketSelect* selector,
                                                             const MSocketAddressList& addresses,
                                                             MTimeDuration* delay, bool addAsOutput,
                                                             bool addAsInput)
    : MEventActiveTcpSocket(id, mediator, in, out, selector, addresses, addAsOutput, addAsInput),
      MEventTimePart(delay, false)
{
}

MEventActiveTcpSocketWithTime::MEventActiveTcpSocketWithTime(int32_t id, MEventMediator* mediator,
                                                             MSocketBufferingIn* in, MSocketBufferingOut* out,
                                                             MEventSocketSelect* selector,
                                                             MSocketAddress* address, MTimeDuration* delay,
                                                             MSocketAddressList::Attempts attempts,
                                                             bool addAsOutput, bool addAsInput)
    : MEventActiveTcpSocket(id, mediator, in, out, selector, address, attempts, addAsOutput, addAsInput),
      MEventTimePart(delay, false)
{
}

void MEventActiveTcpSocketWithTime::TryToReconnect(bool wait)
{
    // A refused call does nothing at all: the output buffering is not cleared, no address is used
    // up, and the poll goes on as still disconnected.
    if (CanDoEvent(wait))
        MEventActiveTcpSocket::TryToReconnect(wait);
}

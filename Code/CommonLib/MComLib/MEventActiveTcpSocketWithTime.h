#pragma once
// Active TCP connection whose connection attempts are spaced by a delay (2 seconds by default),
// however often it is polled.

#include "MEventActiveTcpSocket.h"
#include "MEventTimePart.h"

class MTimeDuration;

class MEventActiveTcpSocketWithTime : public MEventActiveTcpSocket, public MEventTimePart
{
public:
    MEventActiveTcpSocketWithTime(int32_t id, MEventMediator* mediator, MSocketBufferingIn* in,
                                  MSocketBufferingOut* out, MEventSocketSelect* selector,
                                  const MSocketAddressList& addresses, MTimeDuration* delay, bool addAsOutput,
                                  bool addAsInput);
    MEventActiveTcpSocketWithTime(int32_t id, MEventMediator* mediator, MSocketBufferingIn* in,
                                  MSocketBufferingOut* out, MEventSocketSelect* selector,
                                  MSocketAddress* address, MTimeDuration* delay,
                                  MSocketAddressList::Attempts attempts, bool addAsOutput, bool addAsInput);
    ~MEventActiveTcpSocketWithTime() override = default;

    bool Disconnect() override { return MEventActiveTcpSocket::Disconnect(); }
    bool IsTechnicalMessageWaiting() const override
    {
        return MEventActiveTcpSocket::IsTechnicalMessageWaiting();
    }
    // One attempt of the base when the delay has passed since the last allowed one.
    void TryToReconnect(bool wait) override;
    void ResetReportErrors() override { MEventActiveTcpSocket::ResetReportErrors(); }
};

#pragma once
// Sending one monitor message from any control.

#include "MMsgFormat.h"
#include "MonitorControl.h"
#include "MonitorFunnel.h"

// Writes one message with the shared monitor writer and hands it to the funnel.
template <class Msg> void MonitorWriteAndSend(Msg& message)
{
    MMsgWriter& writer = MonitorControl::GetMsgWriter();
    writer.Clear();
    message.ObjectIterator(writer);
    MonitorFunnel::Send(writer.GetBuffer(), writer.GetBufferLen());
}

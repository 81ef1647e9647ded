#pragma once
// The data stream of a master to one slave, shared by the socket and shared-memory links: the
// slave's queued messages from its position on, as many as the link's buffer takes.

#include "MComVectorMessageBase.h"
#include "MError.h"
#include "MSocketBufferingOut.h"
#include "MSourcePath.h"
#include "MasterSlaveLinkMessages.h"

// Link: the link's output buffer, with FailStream() (Error 2, then closing).
template <class Link>
int BulkLinkMessages(MComVectorMessageBase* queue, MSocketBufferingOut& out, MEventLog* log, int32_t id)
{
    auto& link = static_cast<Link&>(out);
    int count = 0;
    while (queue->GetPos() < queue->GetNbElement())
    {
        const size_t position = queue->GetPos();
        size_t length = 0;
        const char* data = queue->GetMsg(length, position);
        if (data == nullptr)
        {
            // The ring no longer holds the slave's next message: it can never resume from here.
            link.FailStream();
            break;
        }
        if (length > MasterSlaveLink::kMaxMessage)
        {
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL,
                   "MSocketBufferOut Try to write message len greater then 64K was trunk to 64k");
            link.FailStream();
            break;
        }
        if (out.FreeSpace() < out.FrameSize(length))
        {
            MSocketBufferingOutDontWait();
            break;
        }
        link.MSocketBufferOut::WriteMessage(data, length);
        queue->SetNextPos();
        if (log != nullptr)
            MSocketBufferingOutLog(log, id, data, length);
        ++count;
    }
    MSocketBufferingOutCountSent(out, count);
    return count;
}

/*
 * Gives the monitor records their field tags and fills and compares connection statistics. Each
 * GetTag maps a field's position in its record to a tag text. A socket's live counters pass
 * through SetData into a message's statistics part, and that step also starts a new response-time
 * period in the live record. The macros at the end define the record walks from the field lists in
 * the header.
 */
#include "MonitorMsg.h"

// The index is not checked: i must be below the number of fields, and the tags must stand in the
// order of the field list.
const char* MonitorMsgHeader::GetTag(uint64_t i)
{
    static const char* const tags[] = {"35", "6304", "6305"};
    return tags[i];
}

const char* MonitorMsgNbConnectionToServer::GetTag(uint64_t i)
{
    static const char* const tags[] = {"35", "6304", "6305", "6316", "60"};
    return tags[i];
}

const char* MonitorMsgConnectionNew::GetTag(uint64_t i)
{
    static const char* const tags[] = {"35", "6300", "6301", "6302", "6303", "6304", "6305", "6311", "6312"};
    return tags[i];
}

const char* MonitorMsgConnectionStateUpdate::GetTag(uint64_t i)
{
    static const char* const tags[] = {"35",   "6304", "6305", "6306", "6307", "6308",
                                       "6309", "6310", "6343", "6311", "6312"};
    return tags[i];
}

const char* MonitorMsgConnectionClose::GetTag(uint64_t i)
{
    static const char* const tags[] = {"35", "6304", "6305", "6312"};
    return tags[i];
}

const char* ConnectionStatMsgPart::GetTag(uint64_t i)
{
    static const char* const tags[] = {"60",   "6322", "9119", "9117", "9116",
                                       "9126", "6319", "6317", "6320", "6318"};
    return tags[i];
}

bool ConnectionStat::SameStatistics(const ConnectionStat& other) const
{
    // AccRespTime and the two byte remainders are left out, so a change in them alone does not
    // count as a change.
    return TimeStamp.GetValue() == other.TimeStamp.GetValue() &&
           LastReceivedMessageId == other.LastReceivedMessageId && NbRespTimeMsg == other.NbRespTimeMsg &&
           MinRespTime == other.MinRespTime && MaxRespTime == other.MaxRespTime &&
           AvgRespTime == other.AvgRespTime && NbSentMsg == other.NbSentMsg &&
           NbSentMegaByte == other.NbSentMegaByte && NbReceivedMsg == other.NbReceivedMsg &&
           NbReceivedMegaByte == other.NbReceivedMegaByte;
}

MonitorMsgConnectionStat::MonitorMsgConnectionStat()
{
    mHeader.Type.Set('U');
    mStat.TimeStamp.SetNow();
}

void MonitorMsgConnectionStat::SetData(ConnectionStat& live)
{
    mStat.TimeStamp = live.TimeStamp;
    mStat.LastReceivedMessageId = live.LastReceivedMessageId;
    mStat.NbRespTimeMsg = live.NbRespTimeMsg;
    mStat.MinRespTime = live.MinRespTime;
    mStat.MaxRespTime = live.MaxRespTime;
    mStat.NbSentMsg = live.NbSentMsg;
    mStat.NbSentMegaByte = live.NbSentMegaByte;
    mStat.NbReceivedMsg = live.NbReceivedMsg;
    mStat.NbReceivedMegaByte = live.NbReceivedMegaByte;
    // The average is a whole-number quotient and must be taken before the resets below. An
    // accumulated 10 over 3 responses gives 3, and no responses give 0 instead of a division by
    // zero.
    mStat.AvgRespTime = live.NbRespTimeMsg != 0 ? live.AccRespTime / live.NbRespTimeMsg : 0u;
    live.AccRespTime = 0;
    live.MaxRespTime = 0;
    live.NbRespTimeMsg = 0;
    live.MinRespTime = 0;
    // The message carries the moment it was filled, not the live record's time point.
    mStat.TimeStamp.SetNow();
}

M_RECORD_DEFINE_WALKS(MonitorMsgHeader, MONITOR_MSG_HEADER_FIELDS)
M_RECORD_DEFINE_WALKS(MonitorMsgNbConnectionToServer, MONITOR_MSG_NB_CONNECTION_FIELDS)
M_RECORD_DEFINE_WALKS(MonitorMsgConnectionNew, MONITOR_MSG_CONNECTION_NEW_FIELDS)
M_RECORD_DEFINE_WALKS(MonitorMsgConnectionStateUpdate, MONITOR_MSG_STATE_UPDATE_FIELDS)
M_RECORD_DEFINE_WALKS(MonitorMsgConnectionClose, MONITOR_MSG_CLOSE_FIELDS)
M_RECORD_DEFINE_WALKS(ConnectionStatMsgPart, CONNECTION_STAT_PART_FIELDS)

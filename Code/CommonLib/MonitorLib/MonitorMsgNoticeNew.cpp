/*
 * Supplies the notice record's tag table, looked up by position, and expands its field walks.
 */
#include "MonitorMsgNoticeNew.h"

#include "MMsgFormat.h"

const char* MonitorMsgNoticeNew::GetTag(uint64_t i)
{
    static const char* const tags[] = {"35",   "6300", "6301", "6302", "6303", "6304", "60",   "6331", "6332",
                                       "6333", "6334", "6330", "6335", "6336", "6337", "6338", "6339"};
    // i must be 0 to 16.
    return tags[i];
}

M_RECORD_DEFINE_WALKS(MonitorMsgNoticeNew, MONITOR_MSG_NOTICE_FIELDS)

/*
 * Puts names to the interconnect's error codes, asks the installed interface for the local node id
 * and shuts the library down when the manager goes. A failed node id call is reported with its
 * code and the name found for it. The table of names is fixed at compile time, so the name lookup
 * needs no manager object and no initialised library.
 */
#include "SisciMgr.h"

#include "MError.h"
#include "MSourcePath.h"

namespace
{
struct ErrorName
{
    uint32_t mCode;
    const char* mName;
};

// Searched from the top for an exact match. The codes have gaps (0x40000903 is not listed), so a
// code cannot serve as an index.
constexpr ErrorName kErrorNames[] = {
    {0x40000900, "SCI_ERR_BUSY"},
    {0x40000901, "SCI_ERR_FLAG_NOT_IMPLEMENTED"},
    {0x40000902, "SCI_ERR_ILLEGAL_FLAG"},
    {0x40000904, "SCI_ERR_NOSPC"},
    {0x40000905, "SCI_ERR_API_NOSPC"},
    {0x40000906, "SCI_ERR_HW_NOSPC"},
    {0x40000907, "SCI_ERR_NOT_IMPLEMENTED"},
    {0x40000908, "SCI_ERR_ILLEGAL_ADAPTERNO"},
    {0x40000909, "SCI_ERR_NO_SUCH_ADAPTERNO"},
    {0x4000090A, "SCI_ERR_TIMEOUT"},
    {0x4000090B, "SCI_ERR_OUT_OF_RANGE"},
    {0x4000090C, "SCI_ERR_NO_SUCH_SEGMENT"},
    {0x4000090D, "SCI_ERR_ILLEGAL_NODEID"},
    {0x4000090E, "SCI_ERR_CONNECTION_REFUSED"},
    {0x4000090F, "SCI_ERR_SEGMENT_NOT_CONNECTED"},
    {0x40000910, "SCI_ERR_SIZE_ALIGNMENT"},
    {0x40000911, "SCI_ERR_OFFSET_ALIGNMENT"},
    {0x40000912, "SCI_ERR_ILLEGAL_PARAMETER"},
    {0x40000913, "SCI_ERR_MAX_ENTRIES"},
    {0x40000914, "SCI_ERR_SEGMENT_NOT_PREPARED"},
    {0x40000915, "SCI_ERR_ILLEGAL_ADDRESS"},
    {0x40000916, "SCI_ERR_ILLEGAL_OPERATION"},
    {0x40000917, "SCI_ERR_ILLEGAL_QUERY"},
    {0x40000918, "SCI_ERR_SEGMENTID_USED"},
    {0x40000919, "SCI_ERR_SYSTEM"},
    {0x4000091A, "SCI_ERR_CANCELLED"},
    {0x4000091B, "SCI_ERR_NOT_CONNECTED"},
    {0x4000091C, "SCI_ERR_NOT_AVAILABLE"},
    {0x4000091D, "SCI_ERR_INCONSISTENT_VERSIONS"},
    {0x4000091E, "SCI_ERR_COND_INT_RACE_PROBLEM"},
    {0x4000091F, "SCI_ERR_OVERFLOW"},
    {0x40000920, "SCI_ERR_NOT_INITIALIZED"},
    {0x40000921, "SCI_ERR_ACCESS"},
    {0x40000922, "SCI_ERR_NOT_SUPPORTED"},
    {0x40000923, "SCI_ERR_DEPRECATED"},
    {0x40000A00, "SCI_ERR_NO_SUCH_NODEID"},
    {0x40000A02, "SCI_ERR_NODE_NOT_RESPONDING"},
    {0x40000A04, "SCI_ERR_NO_REMOTE_LINK_ACCESS"},
    {0x40000A05, "SCI_ERR_NO_LINK_ACCESS"},
    {0x40000A06, "SCI_ERR_TRANSFER_FAILED"},
    {0x40000B00, "SCI_ERR_EWOULD_BLOCK"},
    {0x40000B01, "SCI_ERR_SEMAPHORE_COUNT_EXCEEDED"},
    {0x40000B02, "SCI_ERR_IRQL_ILLEGAL"},
    {0x40000B03, "SCI_ERR_LOCAL_BUSY"},
    {0x40000B04, "SCI_ERR_ALL_BUSY"},
};
// Adding or removing a name stops the build until this count is changed with it.
static_assert(sizeof(kErrorNames) / sizeof(kErrorNames[0]) == 45);
} // namespace

SisciMgr::~SisciMgr()
{
    // Terminate goes to the interface installed at this moment, through a plain pointer: an
    // interface given to SetInterface must outlive the manager.
    if (mInitialized)
        mInterface->Terminate();
}

uint32_t SisciMgr::GetLocalNodeId(uint32_t adapterNo) const
{
    uint32_t nodeId = 0;
    // Starts as success, so a call that leaves it untouched counts as one that worked.
    sci_error_t error = SCI_ERR_OK;
    mInterface->GetLocalNodeId(adapterNo, &nodeId, 0, &error);
    if (error != SCI_ERR_OK)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "GetLocalNodeId error %x-%s", unsigned(error),
               GetSisciErrorStr(error));
        // Whatever the failed call left in nodeId is dropped.
        return 0;
    }
    return nodeId;
}

const char* SisciMgr::GetSisciErrorStr(uint64_t code)
{
    // These two results have no row in the table and are answered first. The texts returned here
    // are literals: they stay valid and are not to be freed.
    if (code == SCI_ERR_OK)
        return "SCI_ERR_OK";
    if (code == SCI_ERR_STUB)
        return "Invalid call - Stub SISCI library";
    for (const ErrorName& entry : kErrorNames)
    {
        if (entry.mCode == code)
            return entry.mName;
    }
    return "SCI Unknown error";
}

#pragma once
// Front-end gateway: name, description, input and output services, schedule and opening days.
// The two services own their buffers; copies are member-wise.

#include "MString.h"
#include "MTTimePoint.h"
#include "MZString.h"
#include "TrdBaseBusiness.h"
#include "TrdBaseObject.h"

// A service (port number or name) of any length.
using TrdIpService = MString<10, 10, MValAccept>;

class TrdFeGateway : public TrdBaseObject
{
public:
#define TRDFEGATEWAY_FIELDS(X)                                                                               \
    X((MZString<64, MValAccept>), Name, "6227")                                                              \
    X((MZString<256, MValAccept>), Description, "10003")                                                     \
    X((TrdIpService), InputPort, "6228")                                                                     \
    X((TrdIpService), OutputPort, "6229")                                                                    \
    X((MTime), ScheduleStartTime, "9155")                                                                    \
    X((MTime), ScheduleEndTime, "123")                                                                       \
    X((TypeTrdOpeningDaysSet), OpeningDaysSet, "2330")
    // A default service is "0".
    TrdFeGateway() : InputPort("0"), OutputPort("0") {}
    M_TRD_RECORD_WITH_LENGTHS(TrdFeGateway, TRDFEGATEWAY_FIELDS, MTObjectClassFunctionWithLength,
                              {4, 11, 9, 10, 17, 15, 14})
#undef TRDFEGATEWAY_FIELDS
};

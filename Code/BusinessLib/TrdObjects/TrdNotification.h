/*
 * Declares a record on top of TrdBaseObject whose attributes come from a single list macro. The
 * list exists only inside the class: it is defined there, handed to M_TRD_RECORD together with the
 * class name and the class descriptor function, and undefined again. A changed attribute is
 * therefore edited in one place.
 */
#pragma once
// A market notification: the group and instrument concerned, severity, type, sub-type and
// state, the notification, gateway and participant, a coded and a free-text description, the
// trader and firm, and a comment.

#include "MLPString.h"
#include "MRPString.h"
#include "MZString.h"
#include "TrdBaseBusiness.h"
#include "TrdBaseObject.h"
#include "TrdFirmName.h"
#include "TrdReferenceTypes.h"

class TrdNotification : public TrdBaseObject
{
public:
// Each entry is (type, name, tag). The type stands in its own parentheses because the commas in a
// template argument list such as MLPString<6, ' ', MValAccept> would otherwise split it into
// several macro arguments. No tag may occur twice; 6004, 6176 and 68 are the same tags the
// instrument record uses for its group, ISIN and description code.
#define TRDNOTIFICATION_FIELDS(X)                                                                            \
    X((TypeGroup), Group, "6004")                                                                            \
    X((TypeIsin), Instrument, "6176")                                                                        \
    X((TypeTrdNotificationLevel), Level, "268")                                                              \
    X((TypeTrdNotificationType), Type, "1125")                                                               \
    X((TypeTrdNotificationSubType), SubType, "5827")                                                         \
    X((TypeTrdNotificationState), State, "6328")                                                             \
    X((MLPString<6, ' ', MValAccept>), NotificationId, "6657")                                               \
    X((MZString<64, MValAccept>), GatewayId, "6227")                                                         \
    X((MRPString<11, ' ', MValAccept>), ParticipantId, "89")                                                 \
    X((TypeTrdNotificationDescCode), DescriptionCode, "68")                                                  \
    X((MRPString<200, ' ', MValAccept>), Description, "67")                                                  \
    X((TrdTraderName), TraderId, "76")                                                                       \
    X((TrdFirmName), FirmId, "109")                                                                          \
    X((MZString<1000, MValAccept>), Comment, "1175")
    // Asked for explicitly, as not every record has one: TrdInstrument goes without.
    M_TRD_DEFAULT_CONSTRUCTOR(TrdNotification)
    M_TRD_RECORD(TrdNotification, TRDNOTIFICATION_FIELDS, MTObjectClassFunctionWithLength)
#undef TRDNOTIFICATION_FIELDS
};
